#pragma once
#include <QString>
#include <QVariant>

class Database;
class DocumentWindow;

// The goods documents the on-screen tests type into.

// The goods, warehouse and customer of the documents, and 17 of A1 in stock (an other receipt).
void addStockedGoods(Database& db);
// The value of `field` on line `row` of the document window, as its lines hold it.
QVariant lineValue(DocumentWindow* w, int row, const QString& field);
// Two documents of `kind` (DJ2026120001 and DJ2026120002) made by the operator logged in, and how
// many of the kind are stored.
void addDocuments(Database& db, const QString& kind);
int documents(Database& db, const QString& kind);
// A new goods document in `w` (a 销售出库单 or 其他出库单) with one line of A1 (2 at 5), to the
// customer and warehouse of addStockedGoods (or to `partner`); when `stored`, saved and open in
// 修改. False when a message came up or the save failed.
bool enterGoodsLine(DocumentWindow* w, bool stored, const QString& partner = QStringLiteral("客户甲"));
// A 销售出库单 stored with one line of A1 (2 at 5) and open in 修改 (the goods of
// addStockedGoods); nullptr when it could not be stored.
DocumentWindow* storedDeliveryInEdit();

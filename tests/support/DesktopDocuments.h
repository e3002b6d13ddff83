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

#pragma once
#include "Database.h"
#include "DocumentWindow.h"
#include "Query.h"
#include "Stock.h"
#include "WindowRegistry.h"

#include <QTest>

// Master records, stock and typing helpers of the stock tests.
namespace StockFixture {

// Two warehouses, a department, an employee and three goods (刹车片 with a minimum stock of 2 and
// a maximum of 50), in two categories.
inline void addMasters(Database& db)
{
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库'), ('C2', '二号库')");
    db.exec("insert into bmda (bh, mc) values ('B1', '仓储部')");
    db.exec("insert into zyda (bh, xm) values ('E1', '王库管')");
    db.exec("insert into spfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '油品'), ('02', '02', '0', '配件')");
    db.exec("insert into spda (bh, spmc, gg, dw, bdw, bbz, maxkc, minkc, lxbm, lxmc) values"
            " ('A1', '机油', '5L', '桶', '箱', 4, 0, 0, '01', '油品'), ('A2', '滤芯', 'W712', '个', '', 0, 0, 0, '02', '配件'),"
            " ('A3', '刹车片', '前轮', '套', '', 0, 50, 2, '02', '配件')");
}

// Stock put into a warehouse by an other receipt stored directly.
inline void addStock(Database& db, const QString& warehouse, const QString& code, int quantity, double price = 10)
{
    static int counter = 0;
    const QString dh = QStringLiteral("QI20261100%1").arg(++counter, 2, 10, QLatin1Char('0'));
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values (:dh, '14', '2026-11-01', :ck, '')", {{"dh", dh}, {"ck", warehouse}});
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values (:dh, '14', :bh, :bh, :sl, :dj, :je)",
            {{"dh", dh}, {"bh", code}, {"sl", quantity}, {"dj", price}, {"je", quantity * price}});
}

inline DocumentWindow* window(const QString& className)
{
    return qobject_cast<DocumentWindow*>(WindowRegistry::window(className));
}

// A new document with its warehouse(s) typed by name.
inline void begin(DocumentWindow& w, const QString& warehouse = QStringLiteral("一号库"), const QString& receiving = {})
{
    w.ToolButton1Click();
    w.commitField(QStringLiteral("ck"), warehouse);
    if (!receiving.isEmpty())
        w.commitField(QStringLiteral("ck1"), receiving);
}

// A goods line typed into the grid: a new line, the code and Enter, then quantity and price.
inline void typeLine(DocumentWindow& w, const QString& code, int quantity, double price = 10,
                     const QString& quantityField = QStringLiteral("sl"))
{
    Query* lines = w.config().lines;
    w.N1Click();
    const int row = lines->row();
    lines->setValue(QStringLiteral("bh"), code);
    w.lineCodeTyped(QString());
    w.lineEnterPressed();
    lines->setRow(row);  // Enter may have gone on to a new line
    w.lineCellEdited(QStringLiteral("dj"), QString::number(price));
    w.lineCellEdited(quantityField, QString::number(quantity));
}

inline int count(Database& db, const QString& sql, const QVariantMap& params = {})
{
    return db.scalar(sql, params).toInt();
}

inline int stock(const QString& code, const QString& warehouse)
{
    return CurrentStock(QStringLiteral("bh"), code, warehouse);
}

} // namespace StockFixture

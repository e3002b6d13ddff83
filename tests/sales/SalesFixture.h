#pragma once
#include "Database.h"
#include "DocumentWindow.h"
#include "Query.h"

#include <QTest>

// Master records, stock and typing helpers of the sales tests.
namespace SalesFixture {

// Customers (one with a quote in its name), a supplier, two warehouses, a department, an employee,
// two accounts and three goods (刹车片 with a minimum stock of 2, 滤芯 with a maximum of 100).
inline void addMasters(Database& db)
{
    db.exec("insert into wldw (bh, mc, sx) values ('K1', '客户甲', '客户'), ('K2', 'O''Neil 车行', '客户'),"
            " ('G1', '供货公司', '供应商')");
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库'), ('C2', '二号库')");
    db.exec("insert into bmda (bh, mc) values ('B1', '销售部')");
    db.exec("insert into zyda (bh, xm) values ('E1', '王销售')");
    db.exec("insert into yhzh (bh, mc) values ('01', '现金'), ('02', '工商银行')");
    db.exec("insert into spda (bh, spmc, gg, dw, bdw, bbz, maxkc, minkc) values"
            " ('A1', '机油', '5L', '桶', '箱', 4, 0, 0), ('A2', '滤芯', 'W712', '个', '', 0, 100, 0),"
            " ('A3', '刹车片', '前轮', '套', '', 0, 0, 2)");
}

// Goods received into a warehouse by a stored purchase receipt.
inline void addStock(Database& db, const QString& warehouse, const QString& code, int quantity)
{
    static int n = 0;
    const QString number = QStringLiteral("CG20261100%1").arg(++n, 2, 10, QLatin1Char('0'));
    db.exec("insert into ywhz (dh, djlx, rq, wlid, ckid) values (:dh, '06', '2026-11-01', 'G1', :ck)",
            {{"dh", number}, {"ck", warehouse}});
    db.exec("insert into ywmx (dh, djlx, bh, sl) values (:dh, '06', :bh, :sl)", {{"dh", number}, {"bh", code}, {"sl", quantity}});
}

// The header of a new document as an operator types it: customer and warehouse by name.
inline void typeHeader(DocumentWindow& w, const QString& customer, const QString& warehouse = QStringLiteral("一号库"))
{
    w.commitField(QStringLiteral("wldw"), customer);
    if (w.editorOf(QStringLiteral("ck")))
        w.commitField(QStringLiteral("ck"), warehouse);
}

// A goods line typed into the grid: a new line, the code and Enter, then quantity and price.
inline void typeLine(DocumentWindow& w, const QString& code, int quantity, double price = 10)
{
    w.N1Click();
    w.config().lines->setValue(QStringLiteral("bh"), code);
    w.lineCodeTyped(QString());
    w.lineEnterPressed();
    w.lineCellEdited(QStringLiteral("sl"), QString::number(quantity));
    w.lineCellEdited(QStringLiteral("dj"), QString::number(price));
}

inline int count(Database& db, const QString& sql, const QVariantMap& params = {})
{
    return db.scalar(sql, params).toInt();
}

// Delivered quantity and closed flag of a sales-order line, as "dhsl/gb".
inline QString progress(Database& db, const QString& orderNo, const QString& code)
{
    return db.scalar("select dhsl || '/' || gb from ywmx where djlx = '09' and dh = :dh and bh = :bh",
                     {{"dh", orderNo}, {"bh", code}})
        .toString();
}

} // namespace SalesFixture

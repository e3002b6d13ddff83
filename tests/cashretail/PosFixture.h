#pragma once
#include "Database.h"
#include "PosSession.h"
#include "Query.h"

#include <QStringList>
#include <tuple>

// Masters, stock and the counter's settings of the retail tests.
namespace PosFixture {

// A warehouse, a walk-in customer, a cash account and goods: A1 机油 (barcode 6901, 50.00),
// A2 滤芯 (6902, 12.50), A3 雨刮 whose barcode is A1's code, A4 without a retail price; 10 of A1,
// 5 of A2 and 5 of A4 in stock, none of A3. The counter's defaults are that customer, warehouse and account, with
// every change allowed.
inline void addMasters(Database& db)
{
    db.exec("insert into ckda (bh, mc) values ('C1', '门市库')");
    db.exec("insert into wldw (bh, mc, lxr, dz, tel) values ('K1', '零售客户', '张三', '长江路1号', '5551234')");
    db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
    db.exec("insert into spda (bh, spmc, gg, dw, txm, xsdj, lxbm, lxmc) values"
            " ('A1', '机油', '5L', '桶', '6901', 50, '01', '油品'), ('A2', '滤芯', 'W712', '个', '6902', 12.5, '02', '配件'),"
            " ('A3', '雨刮', '24寸', '副', 'A1', 30, '02', '配件'), ('A4', '赠品', '', '个', '6904', 0, '02', '配件')");
    for (auto [dh, bh, txm, sl] : {std::tuple{"QI202611010001", "A1", "6901", 10}, std::tuple{"QI202611010002", "A2", "6902", 5},
                                   std::tuple{"QI202611010003", "A4", "6904", 5}}) {
        db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values (:dh, '14', '2026-11-01', 'C1', '门市库')", {{"dh", dh}});
        db.exec("insert into ywmx (dh, djlx, bh, mc, txm, sl, dj, je) values (:dh, '14', :bh, :bh, :txm, :sl, 10, :je)",
                {{"dh", dh}, {"bh", bh}, {"txm", txm}, {"sl", sl}, {"je", sl * 10}});
    }
    PosSettings s;
    s.customerId = "K1";
    s.customerName = "零售客户";
    s.warehouseId = "C1";
    s.warehouseName = "门市库";
    s.accountId = "01";
    s.accountName = "现金";
    s.allowCustomerChange = s.allowWarehouseChange = s.allowAccountChange = true;
    s.allowQtyChange = s.allowDiscountChange = s.allowPriceChange = s.allowReturn = true;
    PosSettings::save(db, s);
}

// Stored retail rows: "dh kind gb je" per header and "dh bh sl dj zk je" per line, in id order.
inline QStringList storedHeaders(Database& db)
{
    Query q(&db);
    q.open("select dh, djlx, gb, je from ywhz where djlx in ('13', '23') order by id");
    QStringList rows;
    for (bool more = q.first(); more; more = q.next())
        rows << QStringLiteral("%1 %2 %3 %4").arg(q.str("dh"), q.str("djlx")).arg(q.field("gb").asInteger()).arg(q.field("je").asFloat());
    return rows;
}

inline QStringList storedLines(Database& db)
{
    Query q(&db);
    q.open("select dh, bh, sl, dj, zk, je from ywmx where djlx in ('13', '23') order by id");
    QStringList rows;
    for (bool more = q.first(); more; more = q.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(q.str("dh"), q.str("bh"))
                    .arg(q.field("sl").asInteger())
                    .arg(q.field("dj").asFloat())
                    .arg(q.field("zk").asInteger())
                    .arg(q.field("je").asFloat());
    return rows;
}

} // namespace PosFixture

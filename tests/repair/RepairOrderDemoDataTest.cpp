/*
 * Runs the demo data filler on new account sets holding different amounts of master data, then
 * reads the stored orders and documents back with SQL. With only catalogues and vehicles the first
 * orders and their lines are checked, with stock, staff and an account the whole chain of
 * documents, and without vehicles that no order appears. The expected amounts follow from the
 * catalogue prices inserted by each test, so changing a price there changes the results.
 */
#include "RepairOrderDemoData.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>

namespace {
// Returns only the first column of each result row, so callers join several fields into one text
// with '|'. The lists are compared in sequence, so the queries need an order by.
QStringList rows(Database& db, const QString& sql)
{
    QStringList list;
    QSqlQuery q = db.run(sql);
    while (q.next())
        list << q.value(0).toString();
    return list;
}
} // namespace

class RepairOrderDemoDataTest : public QObject {
    Q_OBJECT
private slots:
    // Amounts are labour plus material plus fee. The first order is 1 × 60 + 45 + 100 = 205; the
    // second is 2 × 80 + 2 × 120 + 100 = 500, which fits a material quantity of two.
    void ordersForTheFirstVehicles()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响'), ('GZ02', '刹车异响')");
        db.exec("insert into wxxm (bh, mc, gs, gsdj) values ('XM01', '更换机油', 1, 60), ('XM02', '更换刹车片', 2, 80)");
        db.exec("insert into spda (bh, spmc, xsdj) values ('SP01', '机油', 45), ('SP02', '刹车片', 120)");
        db.exec("insert into qtfy (bh, mc, je) values ('FY01', '拖车费', 100)");
        // Here dh holds the owner's telephone, which must arrive in the order's tel; in wxhz dh is
        // the order number.
        db.exec("insert into clda (bh, cph, wldw, dh, lc) values ('CL01', '粤A11111', '顺达物流', '13800000000', 52000), "
                "('CL02', '粤B22222', '张三', '13900000000', 8000)");
        RepairOrderDemoData::fill(db);
        // The first two orders; the next ones take the vehicles again in turn.
        QCOMPARE(rows(db, "select dh || '|' || zt || '|' || cph || '|' || tel || '|' || cast(je as integer) from wxhz "
                          "where dh <= 'QX2026120002' order by dh"),
                 QStringList({"QX2026120001|待修|粤A11111|13800000000|205",
                              "QX2026120002|在修|粤B22222|13900000000|500"}));
        // The column is left open because ywmx keeps the order number in wxdh and the other three
        // tables in dh. Comparing the numbers as text works because they have equal length. The
        // total of 8 fits one line per table for each of the two orders.
        const QString first = " where %1 <= 'QX2026120002'";
        QCOMPARE(db.scalar("select count(*) from wxgzmx" + first.arg("dh")).toInt()
                     + db.scalar("select count(*) from wxxmmx" + first.arg("dh")).toInt()
                     + db.scalar("select count(*) from ywmx" + first.arg("wxdh") + " and wxdjlx = '99'").toInt()
                     + db.scalar("select count(*) from wxfymx" + first.arg("dh")).toInt(),
                 8);
    }

    // With a warehouse holding the goods, an account and staff, the orders go through their life:
    // waiting, in the workshop, finished with materials drawn and one returned, settled, gone, and
    // reworked; each settled order has one receipt of its amount.
    void ordersThroughTheirLife()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响')");
        db.exec("insert into wxxm (bh, mc, gs, gsdj) values ('XM01', '更换机油', 1, 60)");
        db.exec("insert into spda (bh, spmc, xsdj) values ('SP01', '机油', 45)");
        db.exec("insert into qtfy (bh, mc, je) values ('FY01', '拖车费', 100)");
        db.exec("insert into clda (bh, cph, wldw, dh, lc) values ('CL01', '粤A11111', '顺达物流', '13800000000', 52000)");
        db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
        db.exec("insert into bmda (bh, mc) values ('B1', '机修组')");
        db.exec("insert into zyda (bh, xm) values ('E1', '王师傅')");
        db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
        // Head and line of the stock document share dh and djlx; it brings in 20 pieces at 30, 600
        // in all.
        db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI2026110001', '14', '2026-11-01', 'C1', '一号库')");
        db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('QI2026110001', '14', 'SP01', '机油', 20, 30, 600)");
        RepairOrderDemoData::fill(db);
        // With one item per catalogue, the amounts are 60 + n × 45 + 100 with n running 1, 2, 3
        // and again 1, 2, 3. The last order is back in the workshop with fx 1 and keeps its
        // amount.
        QCOMPARE(rows(db, "select zt || '|' || fx || '|' || cast(je as integer) from wxhz order by dh"),
                 QStringList({"待修|0|205", "在修|0|250", "已完工|0|295", "已结算|0|205", "已出厂|0|250", "在修|1|295"}));
        // Receipts name their order in pjh. The reworked order, QX2026120006, still has its single
        // receipt although its state is 在修 again.
        QCOMPARE(rows(db, "select h.pjh || '|' || cast(h.je as integer) from ywhz h where h.djlx = '26' order by h.pjh"),
                 QStringList({"QX2026120004|205", "QX2026120005|250", "QX2026120006|295"}));
        // Four orders have got past their first stay in the workshop, matching the four documents
        // of kind 24; the one return matches the single 25.
        QCOMPARE(rows(db, "select djlx || '|' || count(*) from ywhz where djlx in ('24', '25') group by djlx order by djlx"),
                 QStringList({"24|4", "25|1"}));
        // Material lines with no document number of their own, null or empty alike. Two fits the
        // first two orders, still waiting and in the workshop.
        QCOMPARE(db.scalar("select count(*) from ywmx where wxdjlx = '99' and coalesce(dh, '') = ''").toInt(), 2);
    }

    // Faults and labour are present, so the missing vehicles alone must keep the filler from
    // storing an order.
    void nothingWithoutVehicles()
    {
        TestAccountSet set;
        set.db().exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响')");
        set.db().exec("insert into wxxm (bh, mc, gs, gsdj) values ('XM01', '更换机油', 1, 60)");
        RepairOrderDemoData::fill(set.db());
        QCOMPARE(set.db().scalar("select count(*) from wxhz").toInt(), 0);
    }
};

LC_TEST(RepairOrderDemoDataTest)
#include "RepairOrderDemoDataTest.moc"

/*
 * Checks the shipped demo books against themselves, with no sales made by the test. Each test
 * closes the database of a fresh account set and opens the demo SQLite file under the set's home
 * in its place. The first test asks for counts of documents that break a rule and expects zero.
 * The second builds the retail margin report and walks its rows in step with a direct query of the
 * same document lines, working out each cost a second time.
 */
#include "Costing.h"
#include "Database.h"
#include "GlobalState.h"
#include "GrossMargin.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>

// The demo account set's retail day: sales paid at the counter, a return, one sale suspended,
// the headers' totals from their lines, and no warehouse giving more goods than it holds.
class RetailDemoTest : public QObject {
    Q_OBJECT
private slots:
    void demoDayIsConsistent()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.close();
        db.openSqliteFile(set.home() + "/data/quarn_qxqp");
        QVERIFY(db.scalar("select count(*) from ywhz where djlx = '13' and gb = 0").toInt() >= 3);
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '13' and gb = 1").toInt(), 1);
        QVERIFY(db.scalar("select count(*) from ywmx m join ywhz h on h.dh = m.dh and h.djlx = m.djlx"
                          " where h.djlx = '13' and h.gb = 1").toInt() >= 1);
        // Half a cent of slack absorbs floating-point sums. A header with no lines has a null sum,
        // and a comparison with null is not counted, so only headers with lines are held to this.
        QCOMPARE(db.scalar("select count(*) from ywhz h where djlx in ('13', '23') and abs(je - (select sum(je)"
                           " from ywmx m where m.dh = h.dh and m.djlx = h.djlx)) > 0.005").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from pospz where wlid <> '' and ckid <> '' and yhzhid <> ''").toInt(), 1);
        // Every goods in every warehouse, under the rule the counter checks with.
        const QString below = "select count(*) from (select m.bh, h.ckid, sum(case"
                              " when h.djlx in ('01', '06', '11', '14', '18', '23', '25') then m.sl"
                              " when h.djlx in ('07', '10', '13', '15', '16', '19', '24') then -m.sl else 0 end) as q"
                              " from ywmx m join ywhz h on h.dh = m.dh and h.djlx = m.djlx group by m.bh, h.ckid) s"
                              " where q < 0";
        // The stock query takes lines of type '16' off the header's ckid, so the check for
        // negative stock runs only when the books hold no such header.
        QSqlQuery transfersIn = db.run("select count(*) from ywhz where djlx = '16'");
        transfersIn.next();
        if (transfersIn.value(0).toInt() == 0)
            QCOMPARE(db.scalar(below).toInt(), 0);
    }

    // The retail margin of the demo day: each line's margin is its amount less the cost of the
    // costing routines for the line, rounded to cents, under both methods; the total row adds them.
    void demoDayMargin_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("monthly") << CostMethodMonthly;
        QTest::newRow("moving") << CostMethodMoving;
    }
    void demoDayMargin()
    {
        QFETCH(QString, method);
        TestAccountSet set;
        Database& db = set.db();
        db.close();
        db.openSqliteFile(set.home() + "/data/quarn_qxqp");
        const QString previous = G.CostMethod;
        G.CostMethod = method;
        // The first and last day of any sale or return, cut to the ten characters of the date, so
        // the report's range takes in every line the query below reads.
        const QString from = db.scalar("select min(rq) from ywhz where djlx in ('13', '23')").toString().left(10);
        const QString to = db.scalar("select max(rq) from ywhz where djlx in ('13', '23')").toString().left(10);
        Query result(&db);
        result.open(RetailMarginColumns());
        BuildRetailMargin(&result, from, to, {}, {}, {}, {});
        // The order matters: rows are compared one by one with the report, which must list its
        // lines by date, header id and line id too.
        QSqlQuery lines = db.run("select h.djlx, h.rq, h.id, m.bh, m.sl, m.je from ywmx m join ywhz h"
                                 " on h.dh = m.dh and h.djlx = m.djlx where h.djlx in ('13', '23')"
                                 " order by h.rq, h.id, m.id");
        double je = 0, cost = 0;
        int count = 0;
        result.first();
        while (lines.next()) {
            QVERIFY(!result.eof());
            const double sign = lines.value(0).toString() == "23" ? -1 : 1;
            const QString goods = lines.value(3).toString();
            const double unit = method == CostMethodMonthly
                                    ? MonthlyAverageCost(from, to, goods, {})
                                    : MovingAverageCost(dm->ado_xscbdj, from, lines.value(1).toString().left(10),
                                                        lines.value(2).toLongLong(), {}, goods);
            // Rounded per line, before adding up, with returns negative: 2 returned at a unit cost
            // of 2.346 give -4.692, so -469 cents and -4.69.
            const double lineCost = qRound64(sign * lines.value(4).toDouble() * unit * 100) / 100.0;
            const double amount = sign * lines.value(5).toDouble();
            QCOMPARE(result.str("bh"), goods);
            QCOMPARE(result.field("xscb").asFloat(), lineCost);
            // Compared as whole cents, since a difference of two doubles can be off in its last
            // bits.
            QCOMPARE(qRound64(result.field("xsml").asFloat() * 100), qRound64((amount - lineCost) * 100));
            je += amount;
            cost += lineCost;
            ++count;
            result.next();
        }
        G.CostMethod = previous;
        // Keeps the test from passing on a loop that compared next to nothing. The report now
        // stands one row past the last line, on its total row.
        QVERIFY(count >= 5);
        QCOMPARE(result.str("dh"), QString("合计"));
        QCOMPARE(qRound64(result.field("je").asFloat() * 100), qRound64(je * 100));
        QCOMPARE(qRound64(result.field("xscb").asFloat() * 100), qRound64(cost * 100));
    }
};

LC_TEST(RetailDemoTest)
#include "RetailDemoTest.moc"

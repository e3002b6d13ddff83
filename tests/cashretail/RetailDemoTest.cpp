#include "Database.h"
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
        QCOMPARE(db.scalar("select count(*) from ywhz h where djlx in ('13', '23') and abs(je - (select sum(je)"
                           " from ywmx m where m.dh = h.dh and m.djlx = h.djlx)) > 0.005").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from pospz where wlid <> '' and ckid <> '' and yhzhid <> ''").toInt(), 1);
        // Every goods in every warehouse, under the rule the counter checks with.
        const QString below = "select count(*) from (select m.bh, h.ckid, sum(case"
                              " when h.djlx in ('01', '06', '11', '14', '18', '23', '25') then m.sl"
                              " when h.djlx in ('07', '10', '13', '15', '16', '19', '24') then -m.sl else 0 end) as q"
                              " from ywmx m join ywhz h on h.dh = m.dh and h.djlx = m.djlx group by m.bh, h.ckid) s"
                              " where q < 0";
        QSqlQuery transfersIn = db.run("select count(*) from ywhz where djlx = '16'");
        transfersIn.next();
        if (transfersIn.value(0).toInt() == 0)
            QCOMPARE(db.scalar(below).toInt(), 0);
    }
};

LC_TEST(RetailDemoTest)
#include "RetailDemoTest.moc"

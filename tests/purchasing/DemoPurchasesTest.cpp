#include "Database.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>

namespace {
QStringList column(Database& db, const QString& sql)
{
    QStringList values;
    QSqlQuery rows = db.run(sql);
    while (rows.next())
        values << rows.value(0).toString();
    return values;
}
} // namespace

// The purchase documents of the demo account set are what the windows store: numbered in their
// month, totals from their lines, order progress in step with the receipts that name the orders,
// no stock below zero.
class DemoPurchasesTest : public QObject {
    Q_OBJECT
private slots:
    void demoDocumentsAreConsistent()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.close();
        db.openSqliteFile(set.home() + "/data/quarn_qxqp");

        for (const char* kind : {"03", "05", "06", "07", "08", "27"})
            QVERIFY2(db.scalar("select count(*) from ywhz where djlx = :k", {{"k", QString::fromLatin1(kind)}}).toInt() >= 1, kind);
        QVERIFY(db.scalar("select count(*) from ywmx where djlx = '06' and cgddh <> ''").toInt() >= 2);

        const QStringList violations{
            // numbers: the kind's prefix and the year and month of the date (opening payables lie before)
            "select dh from ywhz where djlx in ('05', '06', '07', '08', '27') and substr(dh, 3, 6) <> substr(rq, 1, 4) || substr(rq, 6, 2)",
            "select dh from ywhz h where djlx = '03' and rq >= (select kzrq from xtpz)",
            // header amount: the tax-inclusive sum of the lines; paid so far: the amount paid with it
            // and what the payments settle on it
            "select dh from ywhz h where djlx in ('05', '06', '07') and abs(je - (select sum(hsje) from ywmx m"
            " where m.dh = h.dh and m.djlx = h.djlx)) > 0.005",
            "select dh from ywhz h where djlx in ('06', '07') and abs(fkje2 - fkje - coalesce((select sum(abs(m.fkje))"
            " from ywmx m where m.djlx = '08' and m.cgdh = h.dh), 0)) > 0.005",
            // a payment: its total made of its three amounts, and allocated in full
            "select dh from ywhz h where djlx = '08' and (abs(je - fkje - yfcd - cgzr) > 0.005 or abs(je - (select"
            " sum(m.fkje) from ywmx m where m.dh = h.dh and m.djlx = '08')) > 0.005)",
            // every line stamped with its document (a work order's material line with its order until a
            // requisition issues it); the purchase goods lines with a quantity
            "select m.id from ywmx m where (coalesce(m.djlx, '') <> '' and (not exists (select 1 from ywhz h"
            " where h.dh = m.dh and h.djlx = m.djlx) or m.djlxmc is null))"
            " or (m.wxdjlx = '99' and not exists (select 1 from wxhz w where w.dh = m.wxdh))"
            " or (coalesce(m.djlx, '') = '' and coalesce(m.wxdjlx, '') <> '99')"
            " or (m.djlx in ('05', '06', '07') and m.sl < 1)",
            // order lines: received = the receipt lines naming them, closed when all arrived
            "select o.id from ywmx o where o.djlx = '05' and (o.dhsl <> coalesce((select sum(r.sl) from ywmx r"
            " where r.djlx = '06' and r.cgddh = o.dh || o.id), 0) or o.gb <> case when o.dhsl >= o.sl then 1 else 0 end)",
            // no warehouse gives more than it received
            "select bh || ckid from (select m.bh, h.ckid, sum(case when h.djlx = '07' then -m.sl else m.sl end) as q"
            " from ywmx m join ywhz h on h.dh = m.dh and h.djlx = m.djlx where h.djlx in ('06', '07')"
            " group by m.bh, h.ckid) s where q < 0",
        };
        for (const QString& sql : violations)
            QVERIFY2(column(db, sql).isEmpty(), qPrintable(sql + " → " + column(db, sql).join(", ")));
        // One order is still partly open, so the order pick has something to offer.
        QVERIFY(db.scalar("select count(*) from ywmx where djlx = '05' and gb = 0").toInt() >= 1);
    }
};

LC_TEST(DemoPurchasesTest)
#include "DemoPurchasesTest.moc"

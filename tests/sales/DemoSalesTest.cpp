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

// The sales documents of the demo account set are what the windows store: numbered in their
// month, totals from their lines, order progress in step with the deliveries that name the
// orders, and no warehouse giving more goods than it holds.
class DemoSalesTest : public QObject {
    Q_OBJECT
private slots:
    void demoDocumentsAreConsistent()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.close();
        db.openSqliteFile(set.home() + "/data/quarn_qxqp");

        for (const char* kind : {"02", "09", "10", "11", "12", "26"})
            QVERIFY2(db.scalar("select count(*) from ywhz where djlx = :k", {{"k", QString::fromLatin1(kind)}}).toInt() >= 1, kind);
        QVERIFY(db.scalar("select count(*) from ywmx where djlx = '10' and xsddh <> ''").toInt() >= 2);

        const QStringList violations{
            "select dh from ywhz where djlx in ('09', '10', '11', '12', '26') and substr(dh, 3, 6) <> substr(rq, 1, 4) || substr(rq, 6, 2)",
            "select dh from ywhz h where djlx = '02' and rq >= (select kzrq from xtpz)",
            "select dh from ywhz h where djlx in ('09', '10', '11') and abs(je - (select sum(hsje) from ywmx m"
            " where m.dh = h.dh and m.djlx = h.djlx)) > 0.005",
            // settled: what was collected with the document and what the collections give it
            "select dh from ywhz h where djlx in ('10', '11') and abs(skje2 - skje - coalesce((select sum(abs(m.skje))"
            " from ywmx m where m.djlx = '12' and m.xsdh = h.dh), 0)) > 0.005",
            // a collection's total is what its lines settle
            "select dh from ywhz h where djlx = '12' and abs(je - (select sum(skje) from ywmx m where m.dh = h.dh"
            " and m.djlx = '12')) > 0.005",
            "select m.id from ywmx m where m.djlx in ('09', '10', '11') and (m.djlxmc is null or m.sl < 1)",
            // order lines: delivered = the delivery lines naming them, closed when all went out
            "select o.id from ywmx o where o.djlx = '09' and (o.dhsl <> coalesce((select sum(r.sl) from ywmx r"
            " where r.djlx = '10' and r.xsddh = o.dh || o.id), 0) or o.gb <> case when o.dhsl >= o.sl then 1 else 0 end)",
            // no goods below zero in any warehouse
            "select bh || ckid from (select m.bh, h.ckid, sum(case when h.djlx in ('06', '11', '01', '14') then m.sl"
            " when h.djlx in ('07', '10', '15') then -m.sl else 0 end) as q"
            " from ywmx m join ywhz h on h.dh = m.dh and h.djlx = m.djlx group by m.bh, h.ckid) s where q < 0",
        };
        for (const QString& sql : violations)
            QVERIFY2(column(db, sql).isEmpty(), qPrintable(sql + " → " + column(db, sql).join(", ")));
    }
};

LC_TEST(DemoSalesTest)
#include "DemoSalesTest.moc"

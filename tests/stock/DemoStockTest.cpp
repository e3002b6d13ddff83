#include "Database.h"
#include "TestRegistry.h"
#include "TestSupport.h"

namespace {
QStringList column(Database& db, const QString& sql)
{
    QStringList values;
    QSqlQuery q = db.run(sql);
    while (q.next())
        values << q.value(0).toString();
    return values;
}
} // namespace

// The stock documents of the demo account set are what the windows store: every kind present,
// amounts the sums of their lines, the stock-taking sheet processed into its gain and loss
// documents, and no goods below zero in any warehouse.
class DemoStockTest : public QObject {
    Q_OBJECT
private slots:
    void demoStockIsConsistent()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.close();
        db.openSqliteFile(set.home() + "/data/quarn_qxqp");

        for (const char* kind : {"01", "14", "15", "16", "17", "18", "19"})
            QVERIFY2(db.scalar("select count(*) from ywhz where djlx = :k", {{"k", QString::fromLatin1(kind)}}).toInt() >= 1, kind);
        const QStringList violations{
            // opening stock lies before the opening date
            "select dh from ywhz where djlx = '01' and rq >= (select kzrq from xtpz)",
            // header amount: the sum of the lines
            "select dh from ywhz h where djlx in ('01', '14', '15', '16', '17', '18', '19') and abs(je - (select sum(je)"
            " from ywmx m where m.dh = h.dh and m.djlx = h.djlx)) > 0.005",
            // the gain and loss documents name a processed sheet, and each processed sheet has them
            "select dh from ywhz h where djlx in ('18', '19') and not exists (select 1 from ywhz s where s.djlx = '17'"
            " and s.dh = h.sppddh and s.gb = 1)",
            "select dh from ywhz s where djlx = '17' and gb = 1 and not exists (select 1 from ywhz h where h.sppddh = s.dh)",
            // no warehouse gives more than it holds
            "select bh || '@' || ckid from (select bh, ckid, sum(q) as q from ("
            " select m.bh, h.ckid, case when h.djlx in ('01', '06', '11', '14', '18', '23', '25') then m.sl"
            " when h.djlx in ('07', '10', '13', '15', '16', '19', '24') then -m.sl else 0 end as q"
            " from ywmx m join ywhz h on h.dh = m.dh and h.djlx = m.djlx"
            " union all select m.bh, h.ckid1, m.sl from ywmx m join ywhz h on h.dh = m.dh and h.djlx = m.djlx"
            " where h.djlx = '16') t group by bh, ckid) s where q < 0",
        };
        for (const QString& sql : violations)
            QVERIFY2(column(db, sql).isEmpty(), qPrintable(sql + " → " + column(db, sql).join(", ")));
    }
};

LC_TEST(DemoStockTest)
#include "DemoStockTest.moc"

/*
 * Switches the test account set to the demo SQLite file and checks it in two passes. SQL comes
 * first: minimum row counts, then queries that select rows breaking a rule, so an empty result is
 * a pass. The goods and partner windows are then opened on the same data, and their record counts
 * are compared with counts taken directly from the tables.
 */
#include "GlobalState.h"
#include "Grid.h"
#include "MasterFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spda.h"
#include "Tfrm_wldwzl.h"

#include <QDir>
#include <QTreeWidget>

using namespace MasterFixture;

// The master data of the demo account set follows the rules of the master windows, and the goods
// and partner windows show it. With LANCHUAN_SCREENSHOT_DIR set, the two windows are saved there
// as goods.png and partners.png.
class DemoMastersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void demoMastersFollowTheRules()
    {
        TestAccountSet set;
        if (TestAccountSet::onPostgres())
            QSKIP("the demo set is a SQLite file");
        Database& db = set.db();
        // The set's own database is closed first; from here on every count, rule query and window
        // reads the demo file.
        db.close();
        db.openSqliteFile(set.home() + "/data/quarn_qxqp");

        QVERIFY(db.scalar("select count(*) from spda").toInt() >= 20);
        QVERIFY(db.scalar("select count(*) from wldw where sx = '供应商'").toInt() >= 3);
        QVERIFY(db.scalar("select count(*) from wldw where sx = '客户'").toInt() >= 3);
        // A table name cannot be a bound parameter, so it is put into the text from this fixed
        // list; a failure message names the table.
        for (const char* table : {"ckda", "bmda", "zyda", "yhzh", "dxfl", "dw"})
            QVERIFY2(db.scalar(QString("select count(*) from %1").arg(table)).toInt() >= 3, table);

        // Each query returns the codes of offending rows. In the tree tables a top-level row has
        // sjbm '0' and bm equal to bjbm, without the '0' in front; below that, sjbm '01' with bjbm
        // '02' requires bm '0102'.
        const QStringList violations{
            // full codes extend their parent's code
            "select bm from spfl where not (sjbm = '0' and bm = bjbm or bm = sjbm || bjbm)",
            "select bm from wlfl where not (sjbm = '0' and bm = bjbm or bm = sjbm || bjbm)",
            "select bm from dxfl where not (sjbm = '0' and bm = bjbm or bm = sjbm || bjbm)",
            // goods: a leaf category with its name, known units, pack counts with their units
            "select bh from spda s where not exists (select 1 from spfl f where f.bm = s.lxbm and f.flmc = s.lxmc)"
            " or exists (select 1 from spfl f where f.sjbm = s.lxbm)",
            "select bh from spda s where not exists (select 1 from dw where mc = s.dw)"
            " or (s.sdw <> '' and (s.sbz < 1 or s.sdw = s.dw or s.sdw = s.bdw)) or (s.bdw <> '' and (s.bbz < 1 or s.bdw = s.dw))",
            // partners: leaf category and region, handler and kind
            "select bh from wldw w where not exists (select 1 from wlfl f where f.bm = w.lxbm and f.flmc = w.lxmc)"
            " or exists (select 1 from wlfl f where f.sjbm = w.lxbm)",
            "select bh from wldw w where not exists (select 1 from dxfl f where f.bm = w.dxbm and f.flmc = w.dxfl)"
            " or exists (select 1 from dxfl f where f.sjbm = w.dxbm)",
            "select bh from wldw w where not exists (select 1 from zyda z where z.bh = w.jbrbh and z.xm = w.jbr)"
            " or sx not in ('供应商', '客户')",
            "select bh from zyda z where not exists (select 1 from bmda b where b.bh = z.bmbh and b.mc = z.bmmc)",
        };
        for (const QString& sql : violations)
            QVERIFY2(column(db, sql).isEmpty(), qPrintable(sql));

        // The two windows with the demo data.
        const QString dir = qEnvironmentVariable("LANCHUAN_SCREENSHOT_DIR");
        auto* goods = WindowRegistry::instance<Tfrm_spda>();
        goods->resize(1000, 600);
        goods->AddTreeItem(goods->TreeView2);
        goods->selectPage(goods->TabSheet2);
        goods->show();
        QCOMPARE(goods->ado_spda->recordCount(), db.scalar("select count(*) from spda").toInt());
        // Item 0 is the root node, and childCount counts direct children only, so it is compared
        // with the categories directly under '0'.
        QCOMPARE(goods->TreeView2->topLevelItem(0)->childCount(), db.scalar("select count(*) from spfl where sjbm = '0'").toInt());
        if (!dir.isEmpty()) {
            // QPixmap::save does not create directories, so the path is made before the first
            // picture; the partner picture relies on it too.
            QDir().mkpath(dir);
            QVERIFY(goods->grab().save(dir + "/goods.png"));
        }
        goods->close();

        // Set before the window is fetched. The count expected below has no condition on sx, so
        // suppliers and customers must both be listed.
        G.PartnerKind = 2;
        auto* partners = WindowRegistry::instance<Tfrm_wldwzl>();
        partners->resize(1000, 600);
        partners->selectPage(partners->TabSheet2);
        partners->show();
        QCOMPARE(partners->ado_wldw->recordCount(), db.scalar("select count(*) from wldw").toInt());
        if (!dir.isEmpty())
            QVERIFY(partners->grab().save(dir + "/partners.png"));
        partners->close();
    }
};

LC_TEST(DemoMastersTest)
#include "DemoMastersTest.moc"

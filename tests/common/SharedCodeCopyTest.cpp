#include "Database.h"
#include "DocumentStore.h"
#include "OtherSeat.h"
#include "StoredMasters.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

// Two regions share code 0201 (苏州 and 无锡). A partner saved with one of them takes its copy
// from the one it names by code and name, as stored at the commit: the second region renamed by
// another workstation while the save waits for it gives the partner the new name, and a partner
// of the first region keeps its own.
namespace {

void addRegions(Database& db)
{
    db.exec("insert into wlfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '客户')");
    db.exec("insert into dxfl (bm, bjbm, sjbm, flmc) values ('0201', '0201', '0', '苏州'), ('0201', '0201', '0', '无锡')");
}

// Adds partner `code` with region 0201 of name `region`, as the partner editor saves it.
void addPartner(Database& db, const QString& code, const QString& region)
{
    Query rows(&db);
    rows.open("select * from wldw where 1 <> 1");
    rows.append();
    rows.setValue("bh", code);
    rows.setValue("mc", QStringLiteral("单位") + code);
    rows.setValue("lxbm", "01");
    rows.setValue("lxmc", "客户");
    rows.setValue("dxbm", "0201");
    rows.setValue("dxfl", region);
    rows.post();
    Transaction transaction(db);
    RequireStoredAsRead(rows);
    rows.updateBatch();
    transaction.commit();
}

} // namespace

class SharedCodeCopyTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void copyFromTheRegionNamed()
    {
        TestAccountSet set;
        Database& db = set.db();
        addRegions(db);
        addPartner(db, "K1", "苏州");
        addPartner(db, "K2", "无锡");
        QCOMPARE(db.scalar("select dxfl from wldw where bh = 'K1'").toString(), QStringLiteral("苏州"));
        QCOMPARE(db.scalar("select dxfl from wldw where bh = 'K2'").toString(), QStringLiteral("无锡"));
    }

    void renamedWhileTheSaveWaits()
    {
        TestAccountSet set;
        Database& db = set.db();
        addRegions(db);
        // The partner editor's list of regions, as the clerk picks 无锡 from it.
        Query regions(&db);
        regions.open("select * from dxfl where bm not in (select sjbm from dxfl)");
        NoteRecordsShown(regions, "bm", "flmc");
        {
            // Another workstation renames 无锡 and commits once this save has begun (on SQLite,
            // whose write transaction waits for it, before this save reads anything).
            OtherSeat other(set, [](Database& o) {
                o.exec("update dxfl set flmc = '无锡市' where bm = '0201' and flmc = '无锡'");
            });
            other.letGoWhenThisSeatBegins(200);
            addPartner(db, "K2", "无锡");
            QCOMPARE(other.finish(), QString());
        }
        QCOMPARE(db.scalar("select dxfl from wldw where bh = 'K2'").toString(), QStringLiteral("无锡市"));
        addPartner(db, "K1", "苏州");
        QCOMPARE(db.scalar("select dxfl from wldw where bh = 'K1'").toString(), QStringLiteral("苏州"));
    }
};

LC_TEST(SharedCodeCopyTest)
#include "SharedCodeCopyTest.moc"

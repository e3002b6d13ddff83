#include "GlobalState.h"
#include "RightTargets.h"
#include "Rights.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QAction>
#include <QToolButton>
#include <memory>

LC_BOTH_BACKENDS

class RightsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void hasRightReadsTheDatabaseAtEveryCall()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into qxfp (id, xmid, qxmx, xz) values ('019901', '002', '测试', 1), ('019902', '003', '测试', 1)");
        QVERIFY(HasRight("019901", "002"));
        QVERIFY(!HasRight("019902", "002"));  // another user's row
        QVERIFY(!HasRight("0199", "002"));    // a parent code is a right of its own
        db.exec("update qxfp set xz = 0 where id = '019901' and xmid = '002'");
        QVERIFY(!HasRight("019901", "002"));
        db.exec("update qxfp set xz = null where id = '019901' and xmid = '002'");
        QVERIFY(!HasRight("019901", "002"));
        db.exec("update qxfp set xz = 1 where id = '019901' and xmid = '002'");
        QVERIFY(HasRight("019901", "002"));
        db.exec("delete from qxfp where xmid = '002'");
        QVERIFY(!HasRight("019901", "002"));
    }

    void applyStartsFromTheStartState()
    {
        TestAccountSet set;
        Database& db = set.db();
        QAction granted, refused, noRow;
        auto destroyed = std::make_unique<QToolButton>();
        RightTargets::add("019901", &granted);
        RightTargets::add("019902", &refused);
        RightTargets::add("019903", &noRow);
        RightTargets::add("019904", destroyed.get());
        db.exec("insert into qxfp (id, xmid, qxmx, xz) values ('019901', '002', 'a', 1), ('019902', '002', 'b', 0),"
                " ('019904', '002', 'c', 0), ('999999', '002', 'd', 0)");
        // A window's own logic had disabled some: the login starts from enabled all the same.
        noRow.setEnabled(false);
        granted.setEnabled(false);
        destroyed.reset();  // a window that is gone drops out
        ApplyUserRights("002");
        QVERIFY(granted.isEnabled());
        QVERIFY(!refused.isEnabled());
        QVERIFY(noRow.isEnabled());
        QVERIFY(!RightTargets::codes().contains("019904"));

        // A user without rows: everything back to its start state.
        ApplyUserRights("nobody");
        QVERIFY(refused.isEnabled());
    }
};

LC_TEST(RightsTest)
#include "RightsTest.moc"

#include "GlobalState.h"
#include "MasterFixture.h"
#include "Query.h"
#include "SimpleMasterEditor.h"
#include "SimpleMasterList.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_dw.h"
#include "Tfrm_spda.h"
#include "Tfrm_spzl.h"
#include "Tfrm_szxm.h"
#include "Tfrm_szzhqc.h"
#include "Tfrm_szzhqclb.h"
#include "Tfrm_wldwzl.h"
#include "Tfrm_wlzl.h"
#include "Tfrm_xtpz.h"
#include "Tfrm_yhgl.h"
#include "Tfrm_yhglmx.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

LC_BOTH_BACKENDS

// Two workstations on one master record: this one reads the record (its list, then 修改), the other
// changes or deletes it on its own connection, then this one saves or deletes. The write is refused
// with a clear message, nothing of it is written (neither the record nor the copies of its name in
// documents), and the list shows the record as it is stored.

using namespace MasterFixture;

namespace {
const QString kChanged = QStringLiteral("记录已被其他工作站修改，请刷新后重试！");
const QString kDeleted = QStringLiteral("记录已被其他工作站删除，请刷新后重试！");

// What the other workstation does to record '01' after this one read it.
enum Other { Deletes, Renames };

void act(Database& other, int what, const QString& table, const QString& nameColumn)
{
    if (what == Deletes)
        other.exec(QStringLiteral("delete from %1 where bh = '01'").arg(table));
    else  // as its editor saves it, the new name carried onto the copies of the old one
        SaveRecordChange(other, table, QStringLiteral("bh"), QStringLiteral("01"), {{nameColumn, QStringLiteral("他站名")}});
}

// One row per member and way the other workstation acts; `untyped` adds the save of a record
// whose fields this workstation left as they were read.
void cases(bool untyped)
{
    QTest::addColumn<QString>("listClass");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("nameColumn");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<int>("other");
    QTest::addColumn<bool>("typed");
    for (const MasterMember& m : masterMembers()) {
        const auto add = [&](const char* how, int other, bool typed) {
            QTest::addRow("%s, %s", m.name, how)
                << QString::fromUtf8(m.listClass) << QString::fromUtf8(m.table) << QString::fromUtf8(m.nameColumn)
                << m.rows << QString::fromUtf8(m.copy) << other << typed;
        };
        add("deleted by the other seat", Deletes, true);
        add("changed by the other seat", Renames, true);
        if (untyped)
            add("changed by the other seat, saved as read here", Renames, false);
    }
}

// The category trees: goods categories in the goods window, income and expense items in theirs.
void trees()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("other");
    for (const char* table : {"spfl", "szfl"}) {
        QTest::addRow("%s, deleted by the other seat", table) << QString::fromLatin1(table) << int(Deletes);
        QTest::addRow("%s, changed by the other seat", table) << QString::fromLatin1(table) << int(Renames);
    }
}

CategoryTree* treeOf(const QString& table)
{
    if (table == QLatin1String("spfl")) {
        auto* w = WindowRegistry::instance<Tfrm_spda>();
        w->selectPage(w->TabSheet1);
        w->show();
        return w->TabSheet1;
    }
    auto* w = WindowRegistry::instance<Tfrm_szxm>();
    w->show();
    return w->TabSheet1;
}

void actOnCategory(Database& other, int what, const QString& table)
{
    if (what == Deletes)
        other.exec(QStringLiteral("delete from %1 where bm = '01'").arg(table));
    else
        other.exec(QStringLiteral("update %1 set flmc = '他站名' where bm = '01'").arg(table));
}

void twoWays()
{
    QTest::addColumn<int>("other");
    QTest::newRow("deleted by the other seat") << int(Deletes);
    QTest::newRow("changed by the other seat") << int(Renames);
}

int count(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("select count(*) from %1 where bh = '01'").arg(table)).toInt();
}
} // namespace

class MasterRecordsTwoSeatsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // 修改 read the record; the other seat deletes or renames it; 保存 is refused.
    void saveRefused_data() { cases(true); }
    void saveRefused()
    {
        QFETCH(QString, listClass);
        QFETCH(QString, table);
        QFETCH(QString, nameColumn);
        QFETCH(QStringList, rows);
        QFETCH(QString, copy);
        QFETCH(int, other);
        QFETCH(bool, typed);
        TestAccountSet set;
        Database& db = set.db();
        for (const QString& sql : std::as_const(rows))
            db.exec(sql);
        auto otherSeat = set.openSecondConnection();
        MessageRecorder messages;
        MasterSeat seat = masterSeat(listClass);
        QVERIFY(seat.records->locate("bh", "01"));

        bool otherActs = true;
        bool editorLeftOpen = false;
        ModalDriver driver([&](QDialog* d) {
            if (typed)
                seat.typeName(d, "本站名");
            if (otherActs)
                act(*otherSeat, other, table, nameColumn);
            seat.save(d);
            editorLeftOpen = d->isVisible();
            if (editorLeftOpen) {
                messages.queue(Messages::Answer::Yes);
                d->close();
            }
            return 0;
        });
        seat.change();

        // Refused with the reason; the editor closed, the list is browsing again.
        QCOMPARE(messages.texts(), QStringList{other == Deletes ? kDeleted : kChanged});
        QVERIFY(!editorLeftOpen);
        QVERIFY(seat.browsing());
        // Nothing of this seat's save was written: the other seat's record stands, and the
        // document holds the name as the other seat's save left it.
        if (other == Deletes)
            QCOMPARE(count(db, table), 0);
        else
            QCOMPARE(db.scalar(QString("select %1 from %2 where bh = '01'").arg(nameColumn, table)).toString(),
                     QString("他站名"));
        QCOMPARE(db.scalar(copy).toString(), other == Deletes ? QString("旧名") : QString("他站名"));
        // The list shows the record as stored.
        QVERIFY(!seat.records->hasPendingChanges());
        if (other == Deletes) {
            QVERIFY(!seat.records->locate("bh", "01"));
            return;
        }
        QVERIFY(seat.records->locate("bh", "01"));
        QCOMPARE(seat.records->str(nameColumn), QString("他站名"));

        // Starting again from the stored record, the save goes through, with the copies.
        messages.clear();
        otherActs = false;
        typed = true;
        seat.change();
        QCOMPARE(messages.texts(), seat.savedMessages);
        QVERIFY(!editorLeftOpen);
        QCOMPARE(db.scalar(QString("select %1 from %2 where bh = '01'").arg(nameColumn, table)).toString(),
                 QString("本站名"));
        QCOMPARE(db.scalar(copy).toString(), QString("本站名"));
    }

    // The list read the record; the other seat deletes or renames it; 删除 is refused.
    void deleteRefused_data() { cases(false); }
    void deleteRefused()
    {
        QFETCH(QString, listClass);
        QFETCH(QString, table);
        QFETCH(QString, nameColumn);
        QFETCH(QStringList, rows);
        QFETCH(int, other);
        TestAccountSet set;
        Database& db = set.db();
        // No document names the record here: the delete is not refused as in use.
        for (const QString& sql : std::as_const(rows))
            if (!sql.contains("into ywhz") && !sql.contains("into wxhz") && !sql.contains("mx ("))
                db.exec(sql);
        auto otherSeat = set.openSecondConnection();
        MessageRecorder messages;
        MasterSeat seat = masterSeat(listClass);
        QVERIFY(seat.records->locate("bh", "01"));

        act(*otherSeat, other, table, nameColumn);
        messages.queue(Messages::Answer::Yes);
        seat.remove();

        // The question, then the refusal.
        QCOMPARE(messages.texts().size(), 2);
        QCOMPARE(messages.last(), other == Deletes ? kDeleted : kChanged);
        QVERIFY(!seat.records->hasPendingChanges());
        if (other == Deletes) {
            QVERIFY(!seat.records->locate("bh", "01"));
            return;
        }
        // The record that the other seat changed stays, and the list shows it as stored.
        QCOMPARE(count(db, table), 1);
        QVERIFY(seat.records->locate("bh", "01"));
        QCOMPARE(seat.records->str(nameColumn), QString("他站名"));

        // Deleted once the list shows it as stored.
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        seat.remove();
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(count(db, table), 0);
        QVERIFY(!seat.records->locate("bh", "01"));
    }

    // A category tree: 保存 of a changed name and 删除, each after the other seat deleted or
    // renamed the category.
    void categoryRefused_data() { trees(); }
    void categoryRefused()
    {
        QFETCH(QString, table);
        QFETCH(int, other);
        TestAccountSet set;
        Database& db = set.db();
        category(db, table, "01", "0", "旧名");
        category(db, table, "02", "0", "别的");
        // A copy of the name that a rename carries on.
        const QString copy = table == "spfl" ? "select lxmc from ywmx" : "select mc from ywmx";
        db.exec(table == "spfl" ? "insert into ywmx (dh, djlx, bh, mc, lxbm, lxmc) values ('CG2026120001', '06', 'G1', '机油', '01', '旧名')"
                                : "insert into ywmx (dh, djlx, bh, mc) values ('QS2026120001', '20', '01', '旧名')");
        auto otherSeat = set.openSecondConnection();
        MessageRecorder messages;
        CategoryTree* tree = treeOf(table);
        Query* q = tree->dataSet();
        const QString stale = other == Deletes ? kDeleted : kChanged;
        const auto shownAsStored = [&] {
            QVERIFY(!tree->editing());
            QVERIFY(!q->hasPendingChanges());
            if (other == Deletes) {
                QVERIFY(!q->locate("bm", "01"));
                QVERIFY(!CategoryTree::findNode(tree->TreeView1, "01"));
            } else {
                QVERIFY(q->locate("bm", "01"));
                QCOMPARE(q->str("flmc"), QString("他站名"));
            }
        };

        // 保存.
        QVERIFY(q->locate("bm", "01"));
        tree->change();
        QVERIFY(tree->changing());
        q->setValue("flmc", "本站名");
        actOnCategory(*otherSeat, other, table);
        tree->save();
        QCOMPARE(messages.texts(), QStringList{stale});
        QCOMPARE(db.scalar(copy).toString(), QString("旧名"));
        QCOMPARE(db.scalar("select count(*) from " + table + " where bm = '01'").toInt(), other == Deletes ? 0 : 1);
        shownAsStored();
        if (other == Deletes)
            return;

        // 删除 of the category as the grid read it, after the other seat renamed it again.
        messages.clear();
        QVERIFY(selectNode(tree->TreeView1, "01"));
        QVERIFY(q->locate("bm", "01"));
        otherSeat->exec("update " + table + " set flmc = '又改' where bm = '01'");
        messages.queue(Messages::Answer::Yes);
        tree->remove();
        QCOMPARE(messages.last(), kChanged);
        QCOMPARE(db.scalar("select flmc from " + table + " where bm = '01'").toString(), QString("又改"));
        QVERIFY(q->locate("bm", "01"));
        QCOMPARE(q->str("flmc"), QString("又改"));
    }

    // The operators: 保存 in the editor and 删除 in the list.
    void operatorRefused_data() { twoWays(); }
    void operatorRefused()
    {
        QFETCH(int, other);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into users (bm, name) values ('U9', '旧名')");
        db.exec("insert into qxfp (id, xmid, qxmx, xz) values ('01', 'U9', '采购', 1)");
        auto otherSeat = set.openSecondConnection();
        const auto act = [&] {
            if (other == Deletes)
                otherSeat->exec("delete from users where bm = 'U9'");
            else
                otherSeat->exec("update users set name = '他站名' where bm = 'U9'");
        };
        const QString stale = other == Deletes ? kDeleted : kChanged;
        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_yhgl>();
        list->show();
        Query* users = dm->ado_yhgl;
        const auto shownAsStored = [&] {
            QVERIFY(list->BitBtn1->isEnabled() && list->BitBtn2->isEnabled());
            QVERIFY(!users->hasPendingChanges());
            if (other == Deletes) {
                QVERIFY(!users->locate("bm", "U9"));
            } else {
                QVERIFY(users->locate("bm", "U9"));
                QCOMPARE(users->str("name"), QString("他站名"));
            }
        };

        bool editorLeftOpen = false;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_yhglmx*>(d);
            e->DBEditEh2->setText("本站名");
            act();
            e->BitBtn1Click();
            editorLeftOpen = e->isVisible();
            return 0;
        });
        QVERIFY(users->locate("bm", "U9"));
        list->BitBtn2Click();
        QCOMPARE(messages.texts(), QStringList{stale});
        QVERIFY(!editorLeftOpen);
        QCOMPARE(db.scalar("select count(*) from users where bm = 'U9'").toInt(), other == Deletes ? 0 : 1);
        shownAsStored();
        if (other == Deletes)
            return;
        QCOMPARE(db.scalar("select name from users where bm = 'U9'").toString(), QString("他站名"));

        // 删除 after the other seat changed the operator again: the rights stay with the operator.
        messages.clear();
        otherSeat->exec("update users set name = '又改' where bm = 'U9'");
        QVERIFY(users->locate("bm", "U9"));
        messages.queue(Messages::Answer::Yes);
        list->BitBtn3Click();
        QCOMPARE(messages.last(), kChanged);
        QCOMPARE(db.scalar("select count(*) from users where bm = 'U9'").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from qxfp where xmid = 'U9'").toInt(), 1);
        QVERIFY(users->locate("bm", "U9"));
        QCOMPARE(users->str("name"), QString("又改"));
    }

    // The opening balances of the accounts: 保存 in the editor and 删除 in the list.
    void openingBalanceRefused_data() { twoWays(); }
    void openingBalanceRefused()
    {
        QFETCH(int, other);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
        db.exec("insert into ywhz (dh, djlx, rq, yhzhid, yhzh, je, zdr) values ('', '04', '2026-12-01', '01', '现金', 100, :maker)",
                {{"maker", G.LoginUserName}});
        auto otherSeat = set.openSecondConnection();
        const auto act = [&](double amount) {
            if (other == Deletes)
                otherSeat->exec("delete from ywhz where djlx = '04'");
            else
                otherSeat->exec("update ywhz set je = :je where djlx = '04'", {{"je", amount}});
        };
        const QString stale = other == Deletes ? kDeleted : kChanged;
        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_szzhqclb>();
        list->show();
        Query* rows = list->ado_szzhqc;

        bool editorLeftOpen = false;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_szzhqc*>(d);
            e->DBEditEh1->setText("200");
            act(300);
            e->BitBtn1Click();
            editorLeftOpen = e->isVisible();
            return 0;
        });
        QCOMPARE(rows->recordCount(), 1);
        list->ToolButton3Click();
        QCOMPARE(messages.texts(), QStringList{stale});
        QVERIFY(!editorLeftOpen);
        QVERIFY(!list->entryInProgress());
        QVERIFY(!rows->hasPendingChanges());
        if (other == Deletes) {
            QCOMPARE(db.scalar("select count(*) from ywhz").toInt(), 0);
            QCOMPARE(rows->recordCount(), 0);
            return;
        }
        QCOMPARE(db.scalar("select je from ywhz").toDouble(), 300.0);
        QCOMPARE(rows->field("je").asFloat(), 300.0);

        // 删除 after the other seat changed the balance again.
        messages.clear();
        act(400);
        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();
        QCOMPARE(messages.last(), kChanged);
        QCOMPARE(db.scalar("select count(*) from ywhz").toInt(), 1);
        QCOMPARE(rows->field("je").asFloat(), 400.0);
    }

    // The units of measure: 删除 of a unit that the other seat deleted.
    void unitDeleteRefused()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into dw (mc) values ('个'), ('盒')");
        auto otherSeat = set.openSecondConnection();
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_dw>();
        w->show();
        QVERIFY(w->ado_dw->locate("mc", "个"));
        otherSeat->exec("delete from dw where mc = '个'");
        w->BitBtn2Click();
        QCOMPARE(messages.texts(), QStringList{kDeleted});
        QCOMPARE(db.scalar("select count(*) from dw").toInt(), 1);
        QVERIFY(!w->ado_dw->hasPendingChanges());
        QCOMPARE(w->ado_dw->recordCount(), 1);
        QCOMPARE(w->ado_dw->str("mc"), QString("盒"));
    }

    // The settings: 保存 after the other seat saved them.
    void settingsRefused()
    {
        TestAccountSet set;
        Database& db = set.db();
        auto otherSeat = set.openSecondConnection();
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_xtpz>();
        w->show();
        w->dwmc->setText("本站公司");
        otherSeat->exec("update xtpz set dwmc = '他站公司'");
        w->BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{kChanged});
        QCOMPARE(db.scalar("select dwmc from xtpz").toString(), QString("他站公司"));
        QCOMPARE(w->dwmc->text(), QString("他站公司"));

        // Saved once the window shows the stored settings.
        messages.clear();
        w->dwmc->setText("本站公司");
        w->BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(db.scalar("select dwmc from xtpz").toString(), QString("本站公司"));
    }
};

LC_TEST(MasterRecordsTwoSeatsTest)
#include "MasterRecordsTwoSeatsTest.moc"

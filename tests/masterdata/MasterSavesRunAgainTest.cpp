#include "DbError.h"
#include "GlobalState.h"
#include "LosingRuns.h"
#include "MasterFixture.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

// A master record's save or delete that loses a deadlock or a serialization failure to another
// workstation is run again, as a document's save is: the record is written once, with its name
// carried onto the copies once, and the clerk is told nothing. When every run loses, the clerk is
// told in Chinese alone, nothing is written, and what was typed (or the record picked for 删除)
// stays for the next try.

using namespace MasterFixture;

namespace {

QString conflictSaid()
{
    return DbError(QStringLiteral("deadlock detected"), QStringLiteral("40P01")).message();
}

// The master files tried here, each as the clerk works it (MasterFixture::masterMembers): its list,
// its editor, record '01' named '旧名' and a document that copies the name.
const QList<MasterMember>& members()
{
    static const QList<MasterMember> tried = [] {
        QList<MasterMember> some;
        for (const MasterMember& m : masterMembers())
            if (QByteArrayList{"vehicles", "employees", "goods", "partners"}.contains(m.name))
                some << m;
        return some;
    }();
    return tried;
}

void cases()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("losses");
    for (int m = 0; m < members().size(); ++m)
        for (int losses : {1, Database::ConflictRuns - 1, Database::ConflictRuns})
            QTest::addRow("%s, %d lost", members().at(m).name, losses) << m << losses;
}

QString nameOf(Database& db, const MasterMember& m)
{
    return db.scalar(QStringLiteral("select %1 from %2 where bh = '01'").arg(m.nameColumn, m.table)).toString();
}

} // namespace

class MasterSavesRunAgainTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup()
    {
        Database::setFaultHook({});
        WindowRegistry::destroyAll();
        G.PartnerKind = 0;
    }

    // 修改, a new name typed, 保存: the record's write loses its first runs.
    void saveRunsAgain_data() { cases(); }
    void saveRunsAgain()
    {
        QFETCH(int, member);
        QFETCH(int, losses);
        const MasterMember& m = members().at(member);
        TestAccountSet set;
        Database& db = set.db();
        for (const QString& sql : m.rows)
            db.exec(sql);
        MessageRecorder messages;
        MasterSeat seat = masterSeat(m.listClass);
        QVERIFY(seat.records->locate("bh", "01"));
        bool leftOpen = false;
        int runs = 0;
        ModalDriver driver([&](QDialog* d) {
            seat.typeName(d, "本站名");
            {
                LosingRuns losing(losses, LosingRuns::startingWith(QStringLiteral("UPDATE %1 ").arg(m.table)));
                seat.save(d);
                runs = losing.runs();
            }
            leftOpen = d->isVisible();
            if (leftOpen) {
                // What was typed is still there: saved now, with no run lost.
                seat.save(d);
                if (d->isVisible()) {
                    messages.queue(Messages::Answer::Yes);
                    d->close();
                }
            }
            return 0;
        });
        seat.change();
        QCOMPARE(runs, std::min(losses + 1, int(Database::ConflictRuns)));
        if (losses < Database::ConflictRuns) {
            QCOMPARE(messages.texts(), seat.savedMessages);
            QVERIFY(!leftOpen);
        } else {
            // Every run lost: told in Chinese alone, the editor kept open with the input, and the
            // next 保存 stores it.
            QVERIFY(leftOpen);
            QCOMPARE(messages.texts(), QStringList{conflictSaid()} + seat.savedMessages);
        }
        QCOMPARE(nameOf(db, m), QString("本站名"));
        QCOMPARE(db.scalar(m.copy).toString(), QString("本站名"));
        QVERIFY(!seat.records->hasPendingChanges());
    }

    // 删除 of the record (no document names it): the delete loses its first runs.
    void deleteRunsAgain_data() { cases(); }
    void deleteRunsAgain()
    {
        QFETCH(int, member);
        QFETCH(int, losses);
        const MasterMember& m = members().at(member);
        TestAccountSet set;
        Database& db = set.db();
        for (const QString& sql : m.rows)
            if (!sql.contains("into ywhz") && !sql.contains("into wxhz") && !sql.contains("mx ("))
                db.exec(sql);
        // A neighbour after the record in the list, which no run may take out in its place.
        db.exec(QStringLiteral("insert into %1 (bh, %2) values ('02', '邻居')").arg(m.table, m.nameColumn));
        MessageRecorder messages;
        MasterSeat seat = masterSeat(m.listClass);
        QVERIFY(seat.records->locate("bh", "01"));
        int runs = 0;
        {
            LosingRuns losing(losses, LosingRuns::startingWith(QStringLiteral("DELETE FROM %1 ").arg(m.table)));
            messages.queue(Messages::Answer::Yes);
            seat.remove();
            runs = losing.runs();
        }
        QCOMPARE(runs, std::min(losses + 1, int(Database::ConflictRuns)));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from %1 where bh = '02'").arg(m.table)).toInt(), 1);
        QVERIFY(seat.records->locate("bh", "02"));
        if (losses < Database::ConflictRuns) {
            QCOMPARE(messages.texts().size(), 1);  // the question alone
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from %1 where bh = '01'").arg(m.table)).toInt(), 0);
            QVERIFY(!seat.records->locate("bh", "01"));
            return;
        }
        // Every run lost: the record stays, listed and current, and 删除 again takes it out.
        QCOMPARE(messages.texts().size(), 2);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from %1 where bh = '01'").arg(m.table)).toInt(), 1);
        QVERIFY(!seat.records->hasPendingChanges());
        QVERIFY(seat.records->locate("bh", "01"));
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        seat.remove();
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from %1 where bh = '01'").arg(m.table)).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from %1 where bh = '02'").arg(m.table)).toInt(), 1);
    }

    // The goods categories' tree: a changed name saved, then the category deleted, each write
    // losing its first runs.
    void categoryRunsAgain_data()
    {
        QTest::addColumn<int>("losses");
        for (int losses : {1, Database::ConflictRuns - 1, Database::ConflictRuns})
            QTest::addRow("%d lost", losses) << losses;
    }
    void categoryRunsAgain()
    {
        QFETCH(int, losses);
        TestAccountSet set;
        Database& db = set.db();
        category(db, "spfl", "01", "0", "旧名");
        category(db, "spfl", "02", "0", "邻居");
        db.exec("insert into ywmx (dh, djlx, bh, mc, lxbm, lxmc) values ('CG2026120001', '06', 'G1', '机油', '01', '旧名')");
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_spda>();
        w->selectPage(w->TabSheet1);
        w->show();
        CategoryTree* tree = w->TabSheet1;
        Query* q = tree->dataSet();
        const bool lostAll = losses >= Database::ConflictRuns;

        QVERIFY(q->locate("bm", "01"));
        tree->change();
        q->setValue("flmc", "本站名");
        {
            LosingRuns losing(losses, LosingRuns::startingWith("UPDATE spfl "));
            tree->save();
            QCOMPARE(losing.runs(), std::min(losses + 1, int(Database::ConflictRuns)));
        }
        if (lostAll) {
            QCOMPARE(messages.texts(), QStringList{conflictSaid()});
            QCOMPARE(db.scalar("select flmc from spfl where bm = '01'").toString(), QString("旧名"));
            QVERIFY(tree->changing());
            tree->save();
        }
        QCOMPARE(db.scalar("select flmc from spfl where bm = '01'").toString(), QString("本站名"));
        QCOMPARE(db.scalar("select lxmc from ywmx").toString(), QString("本站名"));
        db.exec("delete from ywmx");

        messages.clear();
        QVERIFY(selectNode(tree->TreeView1, "01"));
        QVERIFY(q->locate("bm", "01"));
        {
            LosingRuns losing(losses, LosingRuns::startingWith("DELETE FROM spfl "));
            messages.queue(Messages::Answer::Yes);
            tree->remove();
            QCOMPARE(losing.runs(), std::min(losses + 1, int(Database::ConflictRuns)));
        }
        QCOMPARE(db.scalar("select count(*) from spfl where bm = '02'").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from spfl where bm = '01'").toInt(), lostAll ? 1 : 0);
        QCOMPARE(messages.texts().size(), lostAll ? 2 : 1);
        if (lostAll) {
            // The category stays, the one the page stands on.
            QVERIFY(!q->hasPendingChanges());
            QCOMPARE(q->str("bm"), QString("01"));
        } else {
            QVERIFY(q->locate("bm", "02"));
            QVERIFY(!q->locate("bm", "01"));
        }
    }
};

LC_TEST(MasterSavesRunAgainTest)
#include "MasterSavesRunAgainTest.moc"

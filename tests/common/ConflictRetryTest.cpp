#include "../cashretail/PosFixture.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "LosingRuns.h"
#include "OtherSeat.h"
#include "PosSession.h"
#include "Query.h"
#include "ReportWindow.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <atomic>
#include <thread>

LC_BOTH_BACKENDS

// A save that loses a deadlock or a serialization failure to another workstation is run again by
// the program, its datasets as they were before the lost run and what that run asked to show
// dropped; told only when every run lost, and then in Chinese alone. A report that waits out
// another workstation's lock says so in Chinese alone too.
namespace {
const QRegularExpression latin(QStringLiteral("[A-Za-z]"));

// The statements that write the lines of a document: inserts into, or updates of, ywmx.
bool writesLines(const QString& sql)
{
    return sql.contains(QLatin1String("INTO ywmx")) || sql.startsWith(QLatin1String("UPDATE ywmx"));
}

// A new purchase receipt of 5 A1, in memory.
void newReceipt(Database& db, Query& header, Query& lines)
{
    StoreRecord(db, "spda", "bh", {{"bh", "A1"}, {"spmc", "机油"}});
    header.setDatabase(&db);
    lines.setDatabase(&db);
    header.open("select * from ywhz where 1 = 0");
    lines.open("select * from ywmx where 1 = 0");
    header.append();
    header.setValue("dh", "CG2026120001");
    header.setValue("djlx", "06");
    header.setValue("rq", "2026-12-15");
    header.setValue("zdr", G.LoginUserName);
    lines.append();
    lines.setValue("dh", "CG2026120001");
    lines.setValue("djlx", "06");
    lines.setValue("bh", "A1");
    lines.setValue("mc", "机油");
    lines.setValue("sl", 5);
}

QString stored(Database& db)
{
    return db.scalar("select count(*) from ywhz where djlx = '06'").toString() + "/"
         + db.scalar("select coalesce(sum(sl), 0) from ywmx where djlx = '06'").toString();
}

QString conflictSaid()
{
    return DbError(QStringLiteral("deadlock detected"), QStringLiteral("40P01")).message();
}

// The server process of a connection (PostgreSQL).
qint64 backend(Database& db)
{
    return db.scalar("select pg_backend_pid()").toLongLong();
}

qint64 deadlocks(Database& db)
{
    return db.scalar("select deadlocks from pg_stat_database where datname = current_database()").toLongLong();
}
} // namespace

class ConflictRetryTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup()
    {
        Database::setFaultHook({});
        WindowRegistry::destroyAll();
    }

    // A document's save whose first runs lose: saved by a later run, once, and of the boxes its
    // check asked for, only the last run's is shown; every run lost: told in Chinese alone,
    // nothing written, what was typed kept for the next 保存.
    void documentSaveRunsAgain_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::addColumn<int>("losses");
        for (const char* loss : {"40P01", "40001"})
            for (int losses : {0, 1, 3, Database::ConflictRuns - 1, Database::ConflictRuns})
                QTest::addRow("%s, %d lost", loss, losses) << QString(loss) << losses;
    }
    void documentSaveRunsAgain()
    {
        QFETCH(QString, loss);
        QFETCH(int, losses);
        TestAccountSet set;
        Database& db = set.db();
        Query header, lines;
        newReceipt(db, header, lines);
        MessageRecorder messages;
        SaveOutcome outcome;
        int runs = 0;
        {
            LosingRuns losing(losses, writesLines, loss);
            outcome = StoreDocument(header, &lines, "06", "", [] {
                Messages::information("核对完毕");
                return true;
            });
            runs = losing.runs();
        }
        const bool lostAll = losses >= Database::ConflictRuns;
        QCOMPARE(runs, std::min(losses + 1, int(Database::ConflictRuns)));
        if (!lostAll) {
            QCOMPARE(outcome, SaveOutcome::Saved);
            QCOMPARE(messages.texts(), QStringList{"核对完毕"});
            QCOMPARE(stored(db), QString("1/5"));
            QVERIFY(!header.hasPendingChanges() && !lines.hasPendingChanges());
            return;
        }
        QCOMPARE(outcome, SaveOutcome::Refused);
        QCOMPARE(messages.texts(), QStringList({"核对完毕", "保存失败：" + conflictSaid()}));
        QVERIFY2(!messages.last().contains(latin), qPrintable(messages.last()));
        QVERIFY(messages.last().contains("其他工作站") && messages.last().contains("稍候再试"));
        QCOMPARE(stored(db), QString("0/0"));
        QVERIFY(header.hasPendingChanges() && lines.hasPendingChanges());
        QCOMPARE(StoreDocument(header, &lines, "06", ""), SaveOutcome::Saved);
        QCOMPARE(stored(db), QString("1/5"));
    }

    // A stored document saved again whose check moves its state (and so its version) inside the
    // save, as a stock-taking sheet marks itself processed: the run that lost took the moved
    // version; the next run compares the version the window read, and is not refused as if
    // another workstation had written the document.
    void runAgainComparesTheVersionRead()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query header, lines;
        newReceipt(db, header, lines);
        QCOMPARE(StoreDocument(header, &lines, "06", ""), SaveOutcome::Saved);
        lines.setValue("sl", 6);
        MessageRecorder messages;
        SaveOutcome outcome;
        {
            LosingRuns losing(1, writesLines);
            outcome = StoreDocument(header, &lines, "06", "CG2026120001", [&] {
                return db.exec("update ywhz set bz = '已核对' where djlx = '06' and dh = 'CG2026120001'") == 1;
            });
            QCOMPARE(losing.runs(), 2);
        }
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(outcome, SaveOutcome::Saved);
        QCOMPARE(stored(db), QString("1/6"));
        QCOMPARE(header.str("bz"), QString("已核对"));
    }

    // The counter's payment whose first runs lose is stored once under one number; when every
    // run loses, the sale stays on the counter and the clerk reads Chinese alone.
    void counterPaymentRunsAgain_data()
    {
        QTest::addColumn<int>("losses");
        QTest::newRow("two lost") << 2;
        QTest::newRow("every run lost") << int(Database::ConflictRuns);
    }
    void counterPaymentRunsAgain()
    {
        QFETCH(int, losses);
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        G.AllowNegativeStock = false;
        Query header(&db), lines(&db);
        PosSession counter(&header, &lines);
        QVERIFY(counter.startSale());
        QVERIFY(counter.addGoods("A1").ok);
        QVERIFY(counter.addGoods("A2").ok);
        QString said;
        bool paid = false;
        {
            LosingRuns losing(losses, writesLines);
            try {
                paid = counter.pay("100");
            } catch (const DbError& e) {
                said = e.message();
            }
        }
        if (losses < Database::ConflictRuns) {
            QVERIFY2(paid, qPrintable(said));
            QCOMPARE(PosFixture::storedHeaders(db), QStringList{"LS2026120001 13 0 62.5"});
            QCOMPARE(PosFixture::storedLines(db).size(), 2);
            QCOMPARE(counter.lineCount(), 0);
            return;
        }
        QVERIFY(!paid);
        QCOMPARE(said, conflictSaid());
        QVERIFY2(!said.contains(latin), qPrintable(said));
        QCOMPARE(PosFixture::storedHeaders(db), QStringList());
        QCOMPARE(counter.lineCount(), 2);
        QVERIFY(counter.pay("100"));
        QCOMPARE(PosFixture::storedHeaders(db), QStringList{"LS2026120001 13 0 62.5"});
    }

    // Two workstations cross on purpose: the other holds the walk-in customer exclusively and then
    // asks for goods A1, which this counter's payment holds and then waits for the customer. The
    // server finds the deadlock and undoes this counter's run (its deadlock check comes first);
    // the other workstation goes on and commits, and this counter's payment runs again and is
    // stored, the clerk told nothing.
    void crossingWorkstationsDeadlockAndRunAgain()
    {
        if (!TestAccountSet::onPostgres())
            QSKIP("SQLite's write transaction holds the whole set: two writes never cross");
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        G.AllowNegativeStock = false;
        Query header(&db), lines(&db);
        PosSession counter(&header, &lines);
        QVERIFY(counter.startSale());
        QVERIFY(counter.addGoods("A1").ok);
        const qint64 before = deadlocks(db);
        const qint64 counterBackend = backend(db);
        db.exec("SET deadlock_timeout = '300ms'");

        std::atomic<bool> holding{false};
        QString otherError;
        std::thread other([&] {
            try {
                Database o;
                o.open(set.connectionText());
                o.exec("SET deadlock_timeout = '10s'");
                Transaction transaction(o);
                o.exec("select bh from wldw where bh = 'K1' for update");
                holding = true;
                // Once the counter waits for the customer, the other asks for the goods.
                QDeadlineTimer deadline(10000);
                while (o.scalar("select count(*) from pg_locks where pid = :pid and not granted", {{"pid", counterBackend}})
                               .toInt()
                           == 0
                       && !deadline.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                o.exec("select bh from spda where bh = 'A1' for update");
                transaction.commit();
            } catch (const DbError& e) {
                otherError = e.message();
                holding = true;
            }
        });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        MessageRecorder messages;
        bool paid = false;
        QString said;
        try {
            paid = counter.pay("50");
        } catch (const DbError& e) {
            said = e.message();
        }
        other.join();
        db.exec("RESET deadlock_timeout");
        QCOMPARE(otherError, QString());
        QVERIFY2(paid, qPrintable(said));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(PosFixture::storedHeaders(db), QStringList{"LS2026120001 13 0 50"});
        // The server counts the deadlock it broke against this connection, and reports the count
        // once the connection is idle.
        db.exec("select pg_stat_force_next_flush()");
        QDeadlineTimer counted(5000);
        while (deadlocks(db) == before && !counted.hasExpired())
            QTest::qWait(100);
        QCOMPARE(deadlocks(db), before + 1);
    }

    // A report that waits out another workstation's lock (a maintenance task holding the lines'
    // table, on PostgreSQL; the set's lock as SQLite reports it) fails with the Chinese sentence
    // and what to do, without the server's words: the program's event guard shows that message.
    void reportWaitingOutALockSaysItInChinese()
    {
        TestAccountSet set;
        Database& db = set.db();
        auto* report = qobject_cast<ReportWindow*>(WindowRegistry::window("Tfrm_xshzb"));
        QVERIFY(report);
        QString said;
        DbError::Cause cause = DbError::Cause::Other;
        const auto run = [&] {
            try {
                report->runSql("select bh, sum(sl) as sl from ywmx group by bh");
            } catch (const DbError& e) {
                said = e.message();
                cause = e.cause();
            }
        };
        if (TestAccountSet::onPostgres()) {
            OtherSeat other(set, [](Database& o) { o.exec("lock table ywmx in access exclusive mode"); });
            db.exec("SET lock_timeout = 200");
            run();
            db.exec(QString("SET lock_timeout = %1").arg(Database::LockWaitMilliseconds));
        } else {
            Database::setFaultHook([](Database&, const QString& sql, bool answered) {
                if (!answered && sql.contains(QLatin1String("from ywmx")))
                    throw DbError(QStringLiteral("database is locked"), QStringLiteral("5"), sql);
            });
            run();
            Database::setFaultHook({});
        }
        QCOMPARE(cause, DbError::Cause::Locked);
        QVERIFY2(said.startsWith(DbError::describe(DbError::Cause::Locked) + "\n"), qPrintable(said));
        QVERIFY2(!said.contains(latin), qPrintable(said));
    }
};

LC_TEST(ConflictRetryTest)
#include "ConflictRetryTest.moc"

#include "Database.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <thread>

LC_BOTH_BACKENDS

namespace {
// Another workstation holding the write lock of the set (SQLite) or the settings row (PostgreSQL)
// in a thread of its own, until it is told to let go.
class LockHolder {
public:
    explicit LockHolder(const QString& connectionText)
    {
        m_thread = std::thread([this, connectionText] {
            Database other;
            other.open(connectionText);
            other.begin();
            other.exec("update xtpz set dwmc = '另一工作站'");
            m_holding = true;
            while (!m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(m_holdMore));
            other.commit();
        });
        while (!m_holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~LockHolder()
    {
        release();
        m_thread.join();
    }
    // Lets go after the given time.
    void release(int afterMilliseconds = 0)
    {
        m_holdMore = afterMilliseconds;
        m_release = true;
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_release{false};
    std::atomic<int> m_holdMore{0};
};

void shortenLockWait(Database& db, int milliseconds)
{
    if (TestAccountSet::onPostgres())
        db.exec(QString("SET lock_timeout = %1").arg(milliseconds));
    else
        db.exec(QString("PRAGMA busy_timeout = %1").arg(milliseconds));
}

// A change of the settings row in one transaction, as a save makes it.
void saveSettings(Database& db, const QString& name)
{
    Transaction transaction(db);
    db.exec("update xtpz set dwmc = :name", {{"name", name}});
    transaction.commit();
}
} // namespace

// Faults of the machine as the user meets them: each is told in Chinese, and nothing half-written
// remains.
class DatabaseFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { Database::setBusyHook({}); }

    // A save that meets another workstation's lock shows that it is working before it waits, and
    // goes through once the lock is given back.
    void saveWaitsForAnotherWorkstation()
    {
        TestAccountSet set;
        LockHolder holder(set.connectionText());
        QElapsedTimer clock;
        QList<bool> shown;
        qint64 shownAt = -1;
        const auto self = std::this_thread::get_id();
        Database::setBusyHook([&](bool busy) {
            if (std::this_thread::get_id() != self)
                return;  // the other workstation's own save
            shown << busy;
            if (busy) {
                shownAt = clock.elapsed();
                holder.release(300);
            }
        });
        clock.start();
        saveSettings(set.db(), "本工作站");
        QVERIFY2(clock.elapsed() >= 250, "the save did not wait for the lock");
        QVERIFY(shownAt >= 0 && shownAt < 250);
        QCOMPARE(shown, QList<bool>({true, false}));
        QCOMPARE(set.db().scalar("select dwmc from xtpz").toString(), QString("本工作站"));
    }

    // A lock held longer than the wait allows: the save fails in Chinese, writes nothing, and the
    // next save works.
    void lockHeldTooLong()
    {
        TestAccountSet set;
        Database& db = set.db();
        QList<bool> shown;
        const auto self = std::this_thread::get_id();
        Database::setBusyHook([&](bool busy) {
            if (std::this_thread::get_id() == self)
                shown << busy;
        });
        {
            LockHolder holder(set.connectionText());
            shortenLockWait(db, 200);
            try {
                saveSettings(db, "本工作站");
                QFAIL("the save did not fail");
            } catch (const DbError& e) {
                QCOMPARE(e.cause(), DbError::Cause::Locked);
                QVERIFY(e.message().startsWith(DbError::describe(DbError::Cause::Locked) + "\n"));
            }
            QVERIFY(!db.inTransaction());
            QCOMPARE(shown, QList<bool>({true, false}));
        }
        QCOMPARE(db.scalar("select dwmc from xtpz").toString(), QString("另一工作站"));
        saveSettings(db, "本工作站");
        QCOMPARE(db.scalar("select dwmc from xtpz").toString(), QString("本工作站"));
    }

    // A full disk (an SQLite file that may not grow) is said as such; the transaction is undone.
    void fullDisk()
    {
        if (TestAccountSet::onPostgres())
            QSKIP("the server's disk cannot be filled by a test");
        TestAccountSet set;
        Database& db = set.db();
        db.exec("PRAGMA max_page_count = " + db.scalar("PRAGMA page_count").toString());
        Query q(&db);
        q.open("select * from ckda where 1 = 0");
        for (int i = 0; i < 200; ++i) {
            q.append();
            q.setValue("bh", QString("K%1").arg(i));
            q.setValue("mc", QString(400, QChar(u'库')));
        }
        try {
            q.updateBatch();
            QFAIL("the batch did not fail");
        } catch (const DbError& e) {
            QCOMPARE(e.cause(), DbError::Cause::DiskFull);
            QVERIFY(e.message().startsWith("磁盘空间已满，数据没有保存。"));
        }
        QCOMPARE(db.scalar("select count(*) from ckda").toInt(), 0);
        QCOMPARE(q.recordCount(), 200);  // the typed rows are still there to be saved again
        QVERIFY(q.hasPendingChanges());
    }

    // A set that cannot be written is refused when it is opened, and the refusal leaves nothing.
    void readOnlySetRefused()
    {
        TestAccountSet set;
        if (TestAccountSet::onPostgres()) {
            const QString name = set.db().databaseName();
            set.db().exec(QString("ALTER DATABASE \"%1\" SET default_transaction_read_only = on").arg(name));
            Database other;
            other.open(set.connectionText());
            QVERIFY_THROWS_EXCEPTION(DbError, other.exec("update xtpz set dwmc = 'x'"));
            try {
                other.requireWritable();
                QFAIL("a read-only database was not refused");
            } catch (const DbError& e) {
                QCOMPARE(e.cause(), DbError::Cause::ReadOnly);
            }
            QVERIFY(!other.isOpen());
            set.db().exec(QString("ALTER DATABASE \"%1\" RESET default_transaction_read_only").arg(name));
            return;
        }
        // A copy of the set, opened read-only: the write probe refuses it without a side file.
        const QString file = set.home() + "/data/copy.db";
        set.db().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        QVERIFY(QFile::copy(set.home() + "/data/lc_test.db", file));
        Database other;
        other.openSqliteFile(file, Database::OpenMode::ReadOnly);
        try {
            other.exec("update xtpz set dwmc = 'x'");
            QFAIL("a read-only connection wrote");
        } catch (const DbError& e) {
            QCOMPARE(e.cause(), DbError::Cause::ReadOnly);
            QVERIFY(e.message().startsWith(DbError::describe(DbError::Cause::ReadOnly)));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, other.requireWritable());
        QVERIFY(!other.isOpen());
        QCOMPARE(QDir(set.home() + "/data").entryList({"copy.db*"}, QDir::Files), QStringList{"copy.db"});
    }

    // A data folder that cannot be made says so, on every account.
    void folderThatCannotBeWritten()
    {
        if (TestAccountSet::onPostgres())
            QSKIP("a file of the embedded database");
        TestAccountSet set;
        QFile blocker(set.home() + "/notafolder");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Database db;
        try {
            db.openSqliteFile(set.home() + "/notafolder/master.db", Database::OpenMode::Create);
            QFAIL("opened in a folder that is a file");
        } catch (const DbError& e) {
            QCOMPARE(e.cause(), DbError::Cause::FolderNotWritable);
            QCOMPARE(e.message(), DbError::describe(DbError::Cause::FolderNotWritable) + "\n" + set.home() + "/notafolder");
        }
    }
};

LC_TEST(DatabaseFaultsTest)
#include "DatabaseFaultsTest.moc"

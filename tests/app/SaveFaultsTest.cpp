#include "../purchasing/PurchaseFixture.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <atomic>
#include <thread>

LC_BOTH_BACKENDS

using namespace PurchaseFixture;

namespace {
// Another workstation in the middle of its own save: it has written a receipt of the given number
// and holds it (and, on SQLite, the set's write lock) until it is told to give up.
class OtherWorkstation {
public:
    OtherWorkstation(const QString& connectionText, const QString& number)
    {
        m_thread = std::thread([this, connectionText, number] {
            Database other;
            other.open(connectionText);
            other.begin();
            other.exec("insert into ywhz (dh, djlx, rq) values (:dh, '06', '2026-12-15')", {{"dh", number}});
            m_holding = true;
            while (!m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            other.rollback();
        });
        while (!m_holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~OtherWorkstation()
    {
        m_release = true;
        m_thread.join();
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_release{false};
};

void dropConnection(Database& victim)
{
    const QVariant pid = victim.scalar("select pg_backend_pid()");
    Database maintenance;
    maintenance.open(TestAccountSet::postgresPrefix() + "postgres");
    QVERIFY(maintenance.scalar("select pg_terminate_backend(:pid, 5000)", {{"pid", pid}}).toBool());
}

void acceptConnections(Database& db, bool accept)
{
    Database maintenance;
    maintenance.open(TestAccountSet::postgresPrefix() + "postgres");
    maintenance.exec(QString("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS %2").arg(db.databaseName(), accept ? "true" : "false"));
}

// A purchase receipt typed in full, not yet saved.
DocumentWindow* typeReceipt(Database& db)
{
    addMasters(db);
    auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_cgd"));
    w->ToolButton1Click();
    typeHeader(*w, "供货");
    typeLine(*w, "A1", 2, 25);
    typeLine(*w, "A2", 1, 8);
    return w;
}

QString stored(Database& db)
{
    return db.scalar("select count(*) from ywhz where djlx = '06'").toString() + "/"
         + db.scalar("select count(*) from ywmx where djlx = '06'").toString();
}
} // namespace

// The receipt window when the machine fails it: what was typed stays, the user is told in Chinese,
// and 保存 again saves the document once.
class SaveFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Another workstation holds what the save must write longer than the wait allows.
    void heldByAnotherWorkstation()
    {
        TestAccountSet set;
        Database& db = set.db();
        DocumentWindow* w = typeReceipt(db);
        MessageRecorder messages;
        {
            OtherWorkstation other(set.connectionText(), w->config().header->str("dh"));
            db.exec(TestAccountSet::onPostgres() ? "SET lock_timeout = 200" : "PRAGMA busy_timeout = 200");
            w->ToolButton4Click();
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY2(messages.last().startsWith("保存失败：" + DbError::describe(DbError::Cause::Locked) + "\n"),
                     qPrintable(messages.last()));
            QCOMPARE(w->editState(), DocumentWindow::EditState::New);
            QCOMPARE(w->config().lines->recordCount(), 2);
        }
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(stored(db), QString("1/2"));
    }

    // The server dropped the connection while the receipt was typed: 保存 reconnects and saves.
    void serverDroppedWhileTyping()
    {
        if (!TestAccountSet::onPostgres())
            QSKIP("an embedded database has no connection to lose");
        TestAccountSet set;
        Database& db = set.db();
        DocumentWindow* w = typeReceipt(db);
        dropConnection(db);
        MessageRecorder messages;
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(stored(db), QString("1/2"));
    }

    // The server is down at 保存: the user is told (by the window, or by the program's guard for
    // an error that leaves a handler) and the receipt stays as typed; once the server is back, 保存
    // saves it.
    void serverDownAtTheSave()
    {
        if (!TestAccountSet::onPostgres())
            QSKIP("an embedded database has no connection to lose");
        TestAccountSet set;
        Database& db = set.db();
        DocumentWindow* w = typeReceipt(db);
        acceptConnections(db, false);
        dropConnection(db);
        MessageRecorder messages;
        try {
            w->ToolButton4Click();
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY(messages.last().contains(DbError::describe(DbError::Cause::ConnectionLost)));
        } catch (const DbError& e) {
            QCOMPARE(e.cause(), DbError::Cause::ConnectionLost);
            QVERIFY(e.message().startsWith(DbError::describe(DbError::Cause::ConnectionLost)));
        }
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(w->config().lines->recordCount(), 2);
        acceptConnections(db, true);
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(stored(db), QString("1/2"));
    }
};

LC_TEST(SaveFaultsTest)
#include "SaveFaultsTest.moc"

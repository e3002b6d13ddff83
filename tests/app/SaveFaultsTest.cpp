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

// The connection as the tests lose it: a DbError of a lost connection thrown from the database's
// fault hook while it lives.
DbError lostConnection()
{
    return DbError(DbError::Cause::ConnectionLost, QStringLiteral("server closed the connection unexpectedly"));
}

class FaultHook {
public:
    explicit FaultHook(Database::FaultHook hook) { Database::setFaultHook(std::move(hook)); }
    ~FaultHook() { Database::setFaultHook({}); }
};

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
        DropConnection(db);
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
        AcceptConnections(db, false);
        DropConnection(db);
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
        AcceptConnections(db, true);
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(stored(db), QString("1/2"));
    }

    // 新增 cut off while the new document's lines are read leaves the window on the document it
    // showed, with nothing pending: 保存, or 修改 and 保存, write no header without number or lines.
    void newCutOffHalfWay()
    {
        TestAccountSet set;
        Database& db = set.db();
        DocumentWindow* w = typeReceipt(db);
        MessageRecorder messages;
        w->ToolButton4Click();
        Query* h = w->config().header;
        const QString first = h->str("dh");
        {
            bool struck = false;
            FaultHook fault([&](Database&, const QString& sql, bool answered) {
                if (!struck && !answered && sql.startsWith("select * from ywmx where 1 <> 1")) {
                    struck = true;
                    throw lostConnection();
                }
            });
            messages.clear();
            w->ToolButton1Click();
            QVERIFY(struck);
        }
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.last().startsWith("新增失败：" + DbError::describe(DbError::Cause::ConnectionLost)),
                 qPrintable(messages.last()));
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        QVERIFY(!h->hasPendingChanges() && !w->config().lines->hasPendingChanges());
        QCOMPARE(h->str("dh"), first);
        QCOMPARE(w->config().lines->recordCount(), 2);

        messages.clear();
        w->ToolButton4Click();
        w->ToolButton3Click();
        w->ToolButton4Click();
        QCOMPARE(stored(db), QString("1/2"));
        QCOMPARE(count(db, "select count(*) from ywhz where trim(coalesce(dh, '')) = ''"), 0);
        // Once the server answers, 新增 begins a whole document again.
        w->ToolButton1Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QVERIFY(!h->str("dh").isEmpty() && h->str("dh") != first);
    }

    // The connection lost as 保存 commits: the window looks up its document by kind and number and
    // compares the lines. Stored: it shows it saved and says so; not stored: it says so and keeps the
    // input; not to be asked: it says so, and the next 保存 asks first. Never "单号已存在", never twice.
    void answerLostAtTheCommit_data()
    {
        QTest::addColumn<bool>("committed");      // the commit reached the server before the loss
        QTest::addColumn<bool>("checkAnswered");  // the server answers the look-up after it
        QTest::addColumn<QString>("said");        // the first message begins so
        QTest::addColumn<QString>("stored");
        QTest::newRow("stored") << true << true << "与数据库服务器的连接中断时单据" << "1/2";
        QTest::newRow("not stored") << false << true << "保存失败：" << "0/0";
        // Not known whether it was stored: that is what the box leads with, never a failure.
        QTest::newRow("stored, not to be asked") << true << false << "无法确认单据是否已经保存" << "1/2";
        QTest::newRow("not stored, not to be asked") << false << false << "无法确认单据是否已经保存" << "0/0";
    }
    void answerLostAtTheCommit()
    {
        QFETCH(bool, committed);
        QFETCH(bool, checkAnswered);
        QFETCH(QString, said);
        QFETCH(QString, stored);
        TestAccountSet set;
        Database& db = set.db();
        DocumentWindow* w = typeReceipt(db);
        Query* h = w->config().header;
        Query* lines = w->config().lines;
        QString number = h->str("dh");
        MessageRecorder messages;
        {
            bool struck = false;
            FaultHook fault([&](Database& victim, const QString& sql, bool answered) {
                if (!struck && sql == "COMMIT" && answered == committed) {
                    struck = true;
                    if (TestAccountSet::onPostgres())
                        DropConnection(victim);
                    throw lostConnection();
                }
                if (struck && !checkAnswered && sql.startsWith("select * from ywhz where dh = :dh and djlx"))
                    throw lostConnection();
            });
            w->ToolButton4Click();
            QVERIFY(struck);
        }
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.last().startsWith(said), qPrintable(messages.last()));
        QCOMPARE(::stored(db), stored);
        if (committed && checkAnswered) {
            QVERIFY(messages.last().contains(number));
            QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
            QVERIFY(!h->hasPendingChanges() && !lines->hasPendingChanges());
        } else {
            QVERIFY(messages.last().contains(checkAnswered ? "单据没有保存" : "无法确认单据是否已经保存"));
            QCOMPARE(w->editState(), DocumentWindow::EditState::New);
            QCOMPARE(lines->recordCount(), 2);
            QVERIFY(h->hasPendingChanges() && lines->hasPendingChanges());
            // 保存 again, the server answering (the clerk, not told, types another number first):
            // stored once, whichever way.
            if (!checkAnswered) {
                w->commitField("dh", "CG2099120001");
                if (!committed)
                    number = "CG2099120001";
            }
            messages.clear();
            w->ToolButton4Click();
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY2(messages.last() == "存盘完成！" || messages.last().startsWith("与数据库服务器的连接中断时单据"),
                     qPrintable(messages.last()));
            QCOMPARE(messages.last() == "存盘完成！", !committed);
            QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        }
        QCOMPARE(h->str("dh"), number);
        QCOMPARE(lines->recordCount(), 2);
        // The document shown is the stored one: changed and saved, it stays one document.
        messages.clear();
        w->ToolButton3Click();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(::stored(db), QString("1/2"));
        QCOMPARE(count(db, "select count(*) from ywhz where djlx = '06' and dh = :dh", {{"dh", number}}), 1);
    }
};

LC_TEST(SaveFaultsTest)
#include "SaveFaultsTest.moc"

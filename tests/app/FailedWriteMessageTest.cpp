/*
 * Runs one scenario, a save that fails in the database and is then repeated, against five document
 * windows. Each data row gives a window name, a partner and the expected start of the message. The
 * test types a one-line document, makes the insert into ywmx throw through a fault hook, and
 * checks message, window state and tables. It then removes the hook and saves the same window
 * again, so the second half depends on what the failed save left behind.
 */
#include "../purchasing/PurchaseFixture.h"
#include "DbError.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

using namespace PurchaseFixture;

// What a document window says when the database fails the write of its lines: the orders and the
// returns say "存盘失败！" before the reason, the others "保存失败：" and the reason; nothing is
// stored and the document stays as typed.
class FailedWriteMessageTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void failedLineWrite_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("said");
        QTest::newRow("purchase order") << "Tfrm_cgdd" << "供货公司" << "存盘失败！\n";
        QTest::newRow("purchase return") << "Tfrm_cgthd" << "供货公司" << "存盘失败！\n";
        QTest::newRow("sales order") << "Tfrm_xsdd" << "客户甲" << "存盘失败！\n";
        QTest::newRow("sales return") << "Tfrm_xsthd" << "客户甲" << "存盘失败！\n";
        QTest::newRow("purchase receipt") << "Tfrm_cgd" << "供货公司" << "保存失败：";
    }
    void failedLineWrite()
    {
        QFETCH(QString, window);
        QFETCH(QString, partner);
        QFETCH(QString, said);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        G.AllowNegativeStock = true;
        G.WarnSafeStock = false;
        MessageRecorder messages;
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        w->ToolButton1Click();
        typeHeader(*w, partner);
        typeLine(*w, "A1", 2, 25);
        // Typing must raise no message, so the single one counted after the save comes from the
        // save itself.
        QCOMPARE(messages.texts(), QStringList{});

        const QString reason = QStringLiteral("磁盘已满");
        Database::setFaultHook([&reason](Database&, const QString& sql, bool answered) {
            // Collapsing whitespace and ignoring case lets a statement such as "INSERT  INTO ywmx"
            // match however it is laid out; other statements run normally.
            if (!answered && sql.simplified().startsWith(QLatin1String("insert into ywmx"), Qt::CaseInsensitive))
                throw DbError(DbError::Cause::Other, reason);
        });
        w->ToolButton4Click();
        // The hook holds a reference to the local reason and a failed QCOMPARE returns at once, so
        // it is removed before the checks.
        Database::setFaultHook({});
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.last().startsWith(said) && messages.last().contains(reason), qPrintable(messages.last()));
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(w->config().lines->recordCount(), 1);
        // Counts cannot be negative, so a sum of 0 proves both tables empty; a row left in ywhz
        // alone would fail here.
        QCOMPARE(db.scalar("select count(*) from ywhz").toInt() + db.scalar("select count(*) from ywmx").toInt(), 0);

        // Saved again without the fault, the document is stored once.
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(db.scalar("select count(*) from ywmx").toInt(), 1);
        w->hide();
    }
};

LC_TEST(FailedWriteMessageTest)
#include "FailedWriteMessageTest.moc"

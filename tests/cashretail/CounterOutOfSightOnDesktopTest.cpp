#include "CounterDesk.h"
#include "Desktop.h"
#include "DesktopBoxes.h"
#include "OutOfSight.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_lsd.h"
#include "WindowRegistry.h"

#include <QLineEdit>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// The retail counter out of sight on a desktop with a window manager, the keys typed at the X server
// by the test's keyboard in the main window while the counter, shown modally over it, is
// minimized: a question up on the counter answers nothing (nothing suspended, no sale cancelled),
// comes back into sight and answers the "n" typed once it has been back a while; with no question
// up, the keys never reach the counter's code box.
namespace {

int suspendedSales(Database& db)
{
    return db.scalar("select count(*) from ywhz where djlx = '13' and gb = 1").toInt();
}

// A sale of A1 on the counter, typed into its code box where it has none (a round before may have
// cancelled it).
void saleOfA1(Tfrm_lsd* counter)
{
    counter->DBEditEh5->setFocus();
    if (counter->session().lineCount() > 0)
        return;
    Desktop::typeFromKeyboard("6901⏎");
    (void)QTest::qWaitFor([counter] { return saleCodes(counter) == "A1" && counter->DBEditEh5->text().isEmpty(); }, 5000);
}
} // namespace

class CounterOutOfSightOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The question asked by its function key on a sale of A1; the keys that would answer it 是
    // typed in the main window.
    void minimizedQuestionAnswersNothing_data()
    {
        QTest::addColumn<int>("key");  // the function key that asks
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("scanned");  // the keys come from a scanner, else from the clerk's hand
        QTest::newRow("是否挂单？ y Return") << 8 << "y⏎" << false;
        QTest::newRow("撤消本单？ a code and Return") << 7 << "6901234567892⏎" << true;
    }
    void minimizedQuestionAnswersNothing()
    {
        QFETCH(int, key);
        QFETCH(QString, keys);
        QFETCH(bool, scanned);
        TestAccountSet set;
        Database& db = set.db();
        Tfrm_lsd* counter = openCounter(db);
        QVERIFY(counter);
        MainWindow main;
        RealBoxes boxes;
        QuestionOutOfSight q;
        q.window = counter;
        q.hideByMinimizing(&main.window);
        q.ask = [counter, key] {
            saleOfA1(counter);
            Desktop::typeFromKeyboard(Desktop::functionKey(key));
        };
        q.outcome = [counter, &db] {
            return QStringLiteral("sale \"%1\", %2 suspended").arg(saleCodes(counter)).arg(suspendedSales(db));
        };
        const QStringList wrong = q.rounds(keys, scanned ? KeyGaps{{0, 10}} : kTypedOrSlow);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(suspendedSales(db), 0);
        QCOMPARE(saleCodes(counter), QString("A1"));
    }

    // Figures, letters and Enter typed in the main window while the counter is minimized with a
    // sale of A1: its code box stays empty, the sale keeps its line, and no box comes up (no
    // "没有检索到指定商品！").
    void keysInTheMainWindowMissAMinimizedCounter()
    {
        TestAccountSet set;
        Database& db = set.db();
        Tfrm_lsd* counter = openCounter(db);
        QVERIFY(counter);
        MainWindow main;
        MessageRecorder boxes;
        ModalDriver opened([](QDialog*) { return 0; });
        KeysBehindMinimized k;
        k.window = counter;
        k.main = &main.window;
        k.prepare = [counter] { saleOfA1(counter); };
        k.outcome = [&] {
            return QStringLiteral("sale \"%1\", code box \"%2\", boxes [%3], windows [%4]")
                .arg(saleCodes(counter), counter->DBEditEh5->text(), boxes.texts().join('|'), opened.shown().join('|'));
        };
        const QStringList wrong = k.rounds("7⏎abc⏎3⏎", {{0, 20}});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(saleCodes(counter), QString("A1"));
    }
};

LC_TEST(CounterOutOfSightOnDesktopTest)
#include "CounterOutOfSightOnDesktopTest.moc"

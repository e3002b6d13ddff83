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

// The counter's "撤消本单？", whose 是 is marked (an Enter answers 是 and cancels the sale), asked on
// a sale of A1 and minimized through the window manager while keys are typed in the main window at
// a person's pace, or a code is scanned there and Return typed a moment after: the key that finds
// the question out of sight brings it back and every key of that run is dropped, so the sale keeps
// its line; the question is up in its window brought back, and "n" typed 0.6 s after the last key
// answers it 否.
namespace {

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

// The counter with a sale of A1, its 撤消本单 question minimized over the main window.
struct CancelQuestion {
    explicit CancelQuestion(Database& db) : counter(openCounter(db))
    {
        if (!counter)
            return;
        q.window = counter;
        q.hideByMinimizing(&main.window);
        Tfrm_lsd* c = counter;
        q.ask = [c] {
            saleOfA1(c);
            Desktop::typeFromKeyboard(Desktop::functionKey(7));
        };
        q.outcome = [c] { return QStringLiteral("sale \"%1\"").arg(saleCodes(c)); };
    }
    Tfrm_lsd* counter;
    MainWindow main;
    RealBoxes boxes;
    QuestionOutOfSight q;
};
} // namespace

class CounterRunsOutOfSightOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void cancelQuestionTakesNoKeyOfTheRunThatBroughtItBack_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<KeyGaps>("gaps");
        for (const KeyRun& run : runsAtAPersonsPace())
            QTest::newRow(run.name) << run.keys << run.gaps;
    }
    void cancelQuestionTakesNoKeyOfTheRunThatBroughtItBack()
    {
        QFETCH(QString, keys);
        QFETCH(KeyGaps, gaps);
        TestAccountSet set;
        Database& db = set.db();
        CancelQuestion question(db);
        QVERIFY(question.counter);
        const QStringList wrong = question.q.rounds(keys, gaps);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(saleCodes(question.counter), QString("A1"));
    }

    // A code scanned in the main window (a key every few ms) and Return typed 300 or 400 ms after
    // its last digit: one run, which the question takes nothing of.
    void cancelQuestionTakesNothingOfAScanAndTheReturnBehindIt()
    {
        TestAccountSet set;
        Database& db = set.db();
        CancelQuestion question(db);
        QVERIFY(question.counter);
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
            const int pause = i % 2 ? 400 : 300;
            const QString fault = question.q.round(QStringLiteral("6901234567892 scanned, Return %1 ms after").arg(pause),
                                                   [pause](Steps& steps) {
                addTyping(steps, QStringLiteral("6901234567892"), 0, 10);
                addTyping(steps, QStringLiteral("⏎"), 0, 0, pause);
            });
            if (!fault.isEmpty())
                wrong << QStringLiteral("round %1: %2").arg(i).arg(fault);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(saleCodes(question.counter), QString("A1"));
    }
};

LC_TEST(CounterRunsOutOfSightOnDesktopTest)
#include "CounterRunsOutOfSightOnDesktopTest.moc"

#include "Desktop.h"
#include "DesktopBoxes.h"
#include "DesktopDocuments.h"
#include "DocumentListWindow.h"
#include "DocumentWindow.h"
#include "OutOfSight.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <cstring>
#include <optional>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// A question whose window is minimized, keys typed in the main window at a person's pace: the key
// that finds the question out of sight brings it back, and every key of that run is dropped, those
// typed once it is back on the screen included, however slowly the run is typed (each key less
// than half a second after the one before). So nothing is answered, the question is up and back in
// sight, and the key the clerk types after a pause, with it in sight, answers it at once. Also when
// the window manager is slow to put the window back on the screen: a key typed right after the X
// server shows it again is dropped.
namespace {

// The question of a case: the delete question of 销售订单列表, or the close question of a stored
// 销售出库单 in 修改.
struct Question {
    QuestionOutOfSight q;
    DocumentWindow* document = nullptr;
    bool ready = false;
};

void ask(Question& question, bool list, Database& db)
{
    if (list) {
        question.ready = askListToDelete(question.q, db) != nullptr;
    } else {
        question.document = storedDeliveryInEdit();
        question.ready = question.document != nullptr;
        if (question.ready)
            askDocumentToClose(question.q, question.document);
    }
}

// Runs `act` at the first key the X server hands to the program while it lives, with the time the
// server stamped it: before the program has done anything with it.
class AtFirstKey : public QAbstractNativeEventFilter {
public:
    explicit AtFirstKey(std::function<void(quint32)> act) : m_act(std::move(act)) { qApp->installNativeEventFilter(this); }
    ~AtFirstKey() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        constexpr unsigned keyPress = 2;
        constexpr int timeAt = 4;  // xcb_key_press_event_t::time
        const auto* bytes = static_cast<const unsigned char*>(message);
        if (!m_act || eventType != "xcb_generic_event_t" || !bytes || (bytes[0] & 0x7fu) != keyPress)
            return false;
        quint32 time = 0;
        std::memcpy(&time, bytes + timeAt, sizeof time);
        std::exchange(m_act, {})(time);
        return false;
    }

private:
    std::function<void(quint32)> m_act;
};
} // namespace

class RunsOutOfSightOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // Runs of figures and letters ending in "y" (是) or Return, typed in the main window at 150 to
    // 400 ms a key while the question's window is minimized: nothing is deleted or closed, the
    // question is up in its window brought back, and "n" typed 0.6 s after the last key answers it.
    void questionTakesNoKeyOfTheRunThatBroughtItBack_data()
    {
        QTest::addColumn<bool>("list");  // a list's delete question, else a document's close question
        QTest::addColumn<QString>("keys");
        QTest::addColumn<KeyGaps>("gaps");
        for (const bool list : {true, false})
            for (const KeyRun& run : runsAtAPersonsPace())
                QTest::addRow("%s, %s", list ? "销售订单列表 删除" : "销售出库单 修改 关闭", run.name)
                    << list << run.keys << run.gaps;
    }
    void questionTakesNoKeyOfTheRunThatBroughtItBack()
    {
        QFETCH(bool, list);
        QFETCH(QString, keys);
        QFETCH(KeyGaps, gaps);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        MainWindow main;
        RealBoxes boxes;
        Question question;
        ask(question, list, db);
        QVERIFY(question.ready);
        question.q.hideByMinimizing(&main.window);
        const QStringList wrong = question.q.rounds(keys, gaps);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        if (list)
            QCOMPARE(documents(db, "09"), 2);
        else
            QCOMPARE(question.document->editState(), DocumentWindow::EditState::Edit);
    }

    // The window manager stopped at the first key typed in the main window for as long as `held`:
    // the question's window, asked back at once, is on the screen again only once the window
    // manager goes on. The keys typed meanwhile, and a "y" typed the moment the X server shows the
    // window again, answer nothing: the window takes keys only once it has been on the screen a
    // while (and the run has ended). Held 0.7 s after a single key, the "y" comes after a pause
    // that ends the run, and only its being too soon after the window came back drops it.
    void questionBroughtBackLateTakesNoKeyBeforeItIsSeen_data()
    {
        QTest::addColumn<int>("held");  // ms the window manager is stopped
        QTest::addColumn<QString>("keys");
        QTest::newRow("held 0.4 s, keys meanwhile") << 400 << "555";
        QTest::newRow("held 0.7 s, one key") << 700 << "5";
    }
    void questionBroughtBackLateTakesNoKeyBeforeItIsSeen()
    {
        QFETCH(int, held);
        QFETCH(QString, keys);
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        MainWindow main;
        RealBoxes boxes;
        QuestionOutOfSight q;
        DocumentListWindow* l = askListToDelete(q, db);
        QVERIFY(l);
        q.hideByMinimizing(&main.window);
        QStringList wrong;
        const int rounds = Desktop::bursts(3);
        for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
            Desktop::KeysSeen seen;
            std::optional<Desktop::ScreenReturn> back;
            std::optional<AtFirstKey> atFirst;
            bool paused = false;
            quint32 firstAt = 0;
            bool yTyped = false;
            const QString fault = q.round(QStringLiteral("\"%1\" 150 ms apart, the window manager held %2 ms")
                                              .arg(keys)
                                              .arg(held),
                                          [&](Steps& steps) {
                steps.add([] { return true; }, [&] {
                    seen.clear();
                    back.emplace(l);
                    back->watch([&] {
                        Desktop::type("y");
                        yTyped = true;
                    });
                    atFirst.emplace([&](quint32 at) {
                        paused = Desktop::pauseWindowManager(held);
                        firstAt = at;
                    });
                    Desktop::typeFromKeyboard(keys, 150, 150);
                });
                steps.add([&] { return yTyped; }, [] {}, 5000);
            });
            QStringList said;
            if (!fault.isEmpty())
                said << fault;
            // What the round was to try: the window back late, and the "y" right after.
            quint32 yAt = 0;
            for (const auto& [key, at] : seen.presses())
                if (key == "y")
                    yAt = at;
            if (!paused)
                said << QStringLiteral("the window manager was not stopped");
            else if (!back->mappedAt())
                said << QStringLiteral("the window was never mapped again");
            else if (qint32(back->mappedAt() - firstAt) < held - 50)
                said << QStringLiteral("the window was mapped %1 ms after the first key, while the window manager was held")
                            .arg(qint32(back->mappedAt() - firstAt));
            else if (!yTyped || !yAt)
                said << QStringLiteral("no \"y\" typed as it came back");
            else if (qint32(yAt - back->mappedAt()) >= 250)
                said << QStringLiteral("the \"y\" came %1 ms after the window was mapped, not within a quarter second")
                            .arg(qint32(yAt - back->mappedAt()));
            if (!said.isEmpty())
                wrong << QStringLiteral("round %1: %2 (mapped %3 ms, exposed %4 ms after the first key; keys at %5)")
                             .arg(i)
                             .arg(said.join(QStringLiteral("; ")))
                             .arg(back && back->mappedAt() ? qint32(back->mappedAt() - firstAt) : -1)
                             .arg(back && back->exposedAt() ? qint32(back->exposedAt() - firstAt) : -1)
                             .arg([&] {
                                 QStringList at;
                                 for (const auto& [key, time] : seen.presses())
                                     at << QStringLiteral("%1 +%2").arg(key).arg(qint32(time - firstAt));
                                 return at.join(QStringLiteral(", "));
                             }());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(documents(db, "09"), 2);
    }

    // The harmless side: a single key typed in the main window brings the minimized question back,
    // and "n" typed 0.6 s after it, the question in sight, answers it at the first key.
    void questionBroughtBackByAKeyTakesTheAnswerAfterAPause()
    {
        TestAccountSet set;
        Database& db = set.db();
        addStockedGoods(db);
        LoadSystemSettings();
        MainWindow main;
        RealBoxes boxes;
        QuestionOutOfSight q;
        QVERIFY(askListToDelete(q, db));
        q.hideByMinimizing(&main.window);
        const QStringList wrong = q.rounds("5", {{0, 0}});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        QCOMPARE(documents(db, "09"), 2);
    }
};

LC_TEST(RunsOutOfSightOnDesktopTest)
#include "RunsOutOfSightOnDesktopTest.moc"

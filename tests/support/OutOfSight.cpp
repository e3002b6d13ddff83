#include "OutOfSight.h"

#include "Desktop.h"
#include "DesktopBoxes.h"

#include <QDialog>
#include <QTest>

namespace {
// How long a window is back in sight before the clerk types at it again: long enough to be seen.
constexpr int kBackLongEnough = 400;
// How long whatever the keys did takes to be done, once the server has the last of them.
constexpr int kSettle = 500;

QStringList inRounds(const KeyGaps& gaps, const std::function<QString(int least, int most)>& round)
{
    QStringList wrong;
    const int rounds = Desktop::bursts(3);
    for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
        const auto [least, most] = gaps.at(i % gaps.size());
        const QString fault = round(least, most);
        if (!fault.isEmpty())
            wrong << QStringLiteral("round %1, keys %2-%3 ms apart: %4").arg(i).arg(least).arg(most).arg(fault);
    }
    return wrong;
}

// A window left minimized by a round before is shown as the clerk left it otherwise.
void unminimize(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}
} // namespace

void QuestionOutOfSight::hideByMinimizing(QWidget* main)
{
    QDialog* w = window;
    hide = [w, main](Steps& steps) { steps.addMinimizing(w, main, [] { return true; }); };
    hidden = [w] { return w->isMinimized(); };
    back = [w] { return !w->isMinimized() && w->isActiveWindow(); };
}

QStringList QuestionOutOfSight::rounds(const QString& keys, const KeyGaps& gaps)
{
    return inRounds(gaps, [&](int least, int most) { return round(keys, least, most); });
}

QString QuestionOutOfSight::round(const QString& keys, int least, int most)
{
    unminimize(window);
    Desktop::KeysSeen seen;
    QString question;
    QString before;
    bool wasHidden = false;
    QString afterKeys;
    bool upAfterKeys = false;
    bool wasBack = false;
    bool upWhenBack = false;
    bool answered = false;
    QString atEnd;
    Steps steps;
    steps.add([this] { return boxIn(window) != nullptr; }, [&] {
        question = boxText(window);
        before = outcome();
    });
    hide(steps);
    steps.add([] { return true; }, [&] {
        wasHidden = hidden();
        seen.clear();
        Desktop::typeFromKeyboard(keys, least, most);
    });
    steps.add(Desktop::keyboardIdle, [] {});
    steps.add([] { return false; }, [&] {
        afterKeys = outcome();
        upAfterKeys = boxIn(window) != nullptr;
        if (uncover)
            uncover();
    }, kSettle);
    steps.add([&] { return back() || !boxIn(window); }, [&] {
        wasBack = back();
        upWhenBack = boxIn(window) != nullptr;
    });
    // Back long enough to be seen: "n" answers, typed again a few times while the question stays
    // up, as the clerk does.
    steps.add([] { return false; }, [&] {
        if (boxIn(window))
            Desktop::typeFromKeyboard(QStringLiteral("n"));
    }, kBackLongEnough);
    for (int again = 0; again < 3; ++again)
        steps.add([&] { return !boxIn(window); }, [&] {
            if (boxIn(window))
                Desktop::typeFromKeyboard(QStringLiteral("n"));
        }, 300);
    steps.add([&] { return !boxIn(window); }, [&] {
        answered = !boxIn(window);
        closeBox(window);
    }, 1000);
    const bool ran = Desktop::inWindow(window, [&] {
        steps.start();
        ask();
        steps.finish();
        (void)QTest::qWaitFor([&] { return !boxIn(window); }, 3000);
        atEnd = outcome();
    });
    QStringList said;
    if (!ran)
        said << QStringLiteral("the window never got the keyboard");
    else if (question.isEmpty())
        said << QStringLiteral("no question came up");
    if (!wasHidden)
        said << QStringLiteral("the question was in sight as the keys were typed");
    if (afterKeys != before)
        said << QStringLiteral("after the keys \"%1\"").arg(afterKeys);
    if (!upAfterKeys)
        said << QStringLiteral("the keys answered the question");
    else if (!wasBack)
        said << QStringLiteral("not brought back into sight");
    else if (!upWhenBack)
        said << QStringLiteral("the question was gone once back");
    else if (!answered)
        said << QStringLiteral("\"n\" typed once back did not answer it");
    if (atEnd != before)
        said << QStringLiteral("at the end \"%1\"").arg(atEnd);
    if (said.isEmpty())
        return {};
    return QStringLiteral("\"%1\" up with \"%2\": ").arg(question, before) + said.join(QStringLiteral(", "))
        + QStringLiteral("; keys seen: ") + seen.text();
}

QStringList KeysBehindMinimized::rounds(const QString& keys, const KeyGaps& gaps)
{
    return inRounds(gaps, [&](int least, int most) { return round(keys, least, most); });
}

QString KeysBehindMinimized::round(const QString& keys, int least, int most)
{
    unminimize(window);
    Desktop::KeysSeen seen;
    QString before;
    bool wasHidden = false;
    bool restored = false;
    QString after;
    Steps steps;
    steps.addMinimizing(window, main, [] { return true; });
    steps.add([] { return true; }, [&] {
        wasHidden = window->isMinimized();
        seen.clear();
        Desktop::typeFromKeyboard(keys, least, most);
    });
    steps.add(Desktop::keyboardIdle, [] {});
    steps.add([] { return false; }, [] {}, kSettle);
    // Restored by the program, or else by the clerk.
    steps.add([this] { return !window->isMinimized(); }, [&] {
        restored = !window->isMinimized();
        if (!restored) {
            unminimize(window);
            window->raise();
            window->activateWindow();
        }
    }, 1500);
    steps.add([this] { return !window->isMinimized() && window->isActiveWindow(); }, [&] { after = outcome(); });
    const bool ran = Desktop::inWindow(window, [&] {
        if (prepare)
            prepare();
        before = outcome();
        steps.start();
        steps.finish();
    });
    QStringList said;
    if (!ran)
        said << QStringLiteral("the window never got the keyboard");
    if (!wasHidden)
        said << QStringLiteral("the window was not minimized as the keys were typed");
    if (after != before)
        said << QStringLiteral("\"%1\" before, \"%2\" once back (restored %3)")
                    .arg(before, after, restored ? QStringLiteral("by the program") : QStringLiteral("by the test"));
    if (said.isEmpty())
        return {};
    return said.join(QStringLiteral(", ")) + QStringLiteral("; keys seen: ") + seen.text();
}

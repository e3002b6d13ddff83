#include "OutOfSight.h"

#include "Database.h"
#include "Desktop.h"
#include "DesktopBoxes.h"
#include "DesktopDocuments.h"
#include "DocumentListWindow.h"
#include "DocumentWindow.h"
#include "Grid.h"
#include "Query.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <optional>

namespace {
// How long a window is back in sight before the clerk types at it again: long enough to be seen.
constexpr int kBackLongEnough = 400;
// How long the clerk pauses after the last key before answering a question that came back: the
// run of keys that brought it back has ended by then.
constexpr int kPause = 600;
// How long an answer typed is given to answer before it is typed again (which is a fault).
constexpr int kAnswerTakes = 1000;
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
    return round(QStringLiteral("\"%1\"").arg(keys), [keys, least, most](Steps& steps) {
        steps.add([] { return true; }, [=] { Desktop::typeFromKeyboard(keys, least, most); });
    });
}

QString QuestionOutOfSight::round(const QString& what, const std::function<void(Steps&)>& act)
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
    QElapsedTimer backFor;
    int answers = 0;
    qint64 pausedFor = 0;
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
    });
    act(steps);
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
        backFor.start();
    });
    // Back long enough to be seen, and the clerk has paused since the last key: the answer typed
    // once answers it.
    const auto typeAnswer = [&] {
        if (!boxIn(window))
            return;
        if (!answers)
            pausedFor = Desktop::sinceLastKey();
        Desktop::typeFromKeyboard(answer);
        ++answers;
    };
    steps.add([&] {
        return !boxIn(window)
            || (back() && backFor.elapsed() >= kBackLongEnough && Desktop::sinceLastKey() >= kPause);
    }, typeAnswer, 5000);
    // An answer that did not take is typed again, as the clerk does, a while after (and counted).
    for (int again = 0; again < 2; ++again)
        steps.add([&] { return !boxIn(window); }, typeAnswer, kAnswerTakes);
    steps.add([&] { return !boxIn(window); }, [&] {
        answered = !boxIn(window);
        closeBox(window);
    }, kAnswerTakes);
    const bool ran = Desktop::inWindow(window, [&] {
        steps.start();
        ask();
        steps.finish(30000);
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
        said << QStringLiteral("\"%1\" typed %2 times once back did not answer it").arg(answer).arg(answers);
    else if (answers > 1)
        said << QStringLiteral("\"%1\" typed %2 ms after the last key, the question in sight, did not answer it: "
                               "typed %3 times")
                    .arg(answer)
                    .arg(pausedFor)
                    .arg(answers);
    if (atEnd != before)
        said << QStringLiteral("at the end \"%1\"").arg(atEnd);
    if (said.isEmpty())
        return {};
    return QStringLiteral("%1 at \"%2\" up with \"%3\": ").arg(what, question, before) + said.join(QStringLiteral(", "))
        + QStringLiteral("; keys seen: ") + seen.text();
}

const QList<KeyRun>& runsAtAPersonsPace()
{
    static const QList<KeyRun> runs{
        {"5 5 y", QStringLiteral("55y"), {{150, 150}, {220, 220}, {300, 300}, {400, 400}}},
        {"5 5 Return", QStringLiteral("55⏎"), {{220, 220}, {300, 300}, {400, 400}, {150, 150}}},
        {"1 2 3 Return", QStringLiteral("123⏎"), {{300, 300}, {400, 400}, {150, 150}, {220, 220}}},
        {"5 5 5 5 y", QStringLiteral("5555y"), {{400, 400}, {150, 150}, {220, 220}, {300, 300}}},
        {"5 y", QStringLiteral("5y"), {{300, 300}, {400, 400}}},
    };
    return runs;
}

void addTyping(Steps& steps, const QString& keys, int least, int most, int pause)
{
    steps.add([pause] { return Desktop::keyboardIdle() && Desktop::sinceLastKey() >= pause; },
              [=] { Desktop::typeFromKeyboard(keys, least, most); }, 10000);
}

DocumentListWindow* askListToDelete(QuestionOutOfSight& q, Database& db)
{
    auto* l = qobject_cast<DocumentListWindow*>(WindowRegistry::window("Tfrm_xsddlb"));
    if (!l)
        return nullptr;
    addDocuments(db, "09");
    q.window = l;
    q.ask = [l, &db] {
        // The orders that a round before deleted are stored again.
        if (documents(db, "09") < 2) {
            db.exec("delete from ywhz where djlx = '09'");
            addDocuments(db, "09");
            l->reload();
        }
        l->DBGridEh1->setFocus();
        QTest::mouseClick(l->ToolButton2, Qt::LeftButton);  // 删除
    };
    q.outcome = [&db] { return QStringLiteral("%1 orders").arg(documents(db, "09")); };
    return l;
}

void askDocumentToClose(QuestionOutOfSight& q, DocumentWindow* d)
{
    q.window = d;
    q.ask = [d] {
        if (d->editState() != DocumentWindow::EditState::Edit)
            d->ToolButton3Click();  // 修改
        d->commitField("bz", "未存的备注");
        Desktop::typeFromKeyboard("⎋");
    };
    q.outcome = [d] {
        return QStringLiteral("%1 in %2, 备注 \"%3\"")
            .arg(d->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"),
                 d->editState() == DocumentWindow::EditState::Edit ? QStringLiteral("修改") : QStringLiteral("another state"),
                 d->config().header->value("bz").toString());
    };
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

namespace {
// The field that has the focus in `window`, on the screen; the whole window where none has.
QRect focusedOnScreen(QWidget* window)
{
    QWidget* field = window->focusWidget();
    if (!field || field == window || !field->isVisible())
        field = window;
    return QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
}

// Whether none of `area` lies on a screen.
bool offTheScreen(const QRect& area)
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(area))
            return false;
    return true;
}

// Where the window's frame is to stand for its focused field to lie wholly off the screen while
// as much as can be of the rest of it stays on: past the right edge, or past the bottom one.
QPoint fieldOffTheScreen(QWidget* window)
{
    const QRect field = focusedOnScreen(window);
    const QRect frame = window->frameGeometry();
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen->geometry();
    // Well past the edge: the window manager puts the frame around where the window is asked to
    // stand, a title bar's height off.
    const QPoint right(room.right() + 1 + 60 - field.left(), 0);
    const QPoint down(0, room.bottom() + 1 + 60 - field.top());
    const qint64 leftShown = qint64(field.left() - frame.left()) * frame.height();
    const qint64 topShown = qint64(field.top() - frame.top()) * frame.width();
    return frame.topLeft() + (leftShown >= topShown ? right : down);
}
} // namespace

QStringList KeysOutOfSight::rounds(const QString& keys, const KeyGaps& gaps)
{
    return inRounds(gaps, [&](int least, int most) { return round(keys, least, most); });
}

QString KeysOutOfSight::round(const QString& keys, int least, int most)
{
    unminimize(window);
    Desktop::KeysSeen seen;
    std::optional<Desktop::Cover> cover;
    QPoint home;
    QString before;
    bool wasHidden = false;
    QString afterKeys;
    bool broughtBack = false;
    bool inSightAgain = false;
    QString after;
    const auto hidden = [&] {
        switch (way) {
        case Minimized:
            return window->isMinimized();
        case Covered:
            return cover && cover->over() && window->isActiveWindow();
        case Moved:
            return offTheScreen(focusedOnScreen(window)) && window->isActiveWindow();
        }
        return false;
    };
    const auto backInSight = [&] {
        switch (way) {
        case Minimized:
            return !window->isMinimized() && window->isActiveWindow();
        case Covered:
            return !cover && window->isActiveWindow();
        case Moved:
            return !offTheScreen(focusedOnScreen(window)) && window->isActiveWindow();
        }
        return false;
    };
    Steps steps;
    switch (way) {
    case Minimized:
        steps.addMinimizing(window, main, [] { return true; });
        break;
    case Covered:
        steps.add([] { return true; }, [&] {
            cover.emplace(window);
            Desktop::activate(window);
        });
        // The window manager gives a new window the keyboard when it comes round to it: the
        // window is given it again where that came after.
        steps.add(hidden, [&] {
            if (!window->isActiveWindow())
                Desktop::activate(window);
        }, 1000);
        steps.add(hidden, [] {}, 3000);
        break;
    case Moved:
        steps.add([] { return true; }, [&] {
            home = window->pos();
            Desktop::move(window, fieldOffTheScreen(window));
        });
        steps.add(hidden, [&] {
            if (!window->isActiveWindow())
                Desktop::activate(window);
        }, 2000);
        steps.add(hidden, [] {}, 3000);
        break;
    }
    QString where;
    steps.add([] { return true; }, [&] {
        wasHidden = hidden();
        if (!wasHidden) {
            const QRect field = focusedOnScreen(window);
            const QRect frame = window->frameGeometry();
            where = QStringLiteral(" (%1 at %2,%3 %4x%5 in a window at %6,%7 %8x%9, %10)")
                        .arg(window->focusWidget() ? QString::fromLatin1(window->focusWidget()->metaObject()->className())
                                                   : QStringLiteral("no field"))
                        .arg(field.x()).arg(field.y()).arg(field.width()).arg(field.height())
                        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                        .arg(window->isActiveWindow() ? QStringLiteral("active") : QStringLiteral("not active"));
        }
        seen.clear();
        Desktop::typeFromKeyboard(keys, least, most);
    });
    steps.add(Desktop::keyboardIdle, [] {});
    steps.add([] { return false; }, [&] { afterKeys = outcome(); }, kSettle);
    // Brought back by the program, or else by the test: the other program's window goes.
    steps.add([&] { return way == Covered || backInSight(); }, [&] {
        broughtBack = way != Covered && backInSight();
        switch (way) {
        case Minimized:
            if (window->isMinimized()) {
                unminimize(window);
                window->raise();
                window->activateWindow();
            }
            break;
        case Covered:
            cover.reset();
            break;
        case Moved:
            if (offTheScreen(focusedOnScreen(window)))
                window->move(home);
            break;
        }
    }, 1500);
    steps.add(backInSight, [&] {
        inSightAgain = backInSight();
        after = outcome();
    }, 3000);
    const bool ran = Desktop::inWindow(window, [&] {
        if (prepare)
            prepare();
        // The clerk has had the window in sight a moment before it goes out of sight: one covered
        // the moment it comes up is still on its way onto the screen, and takes the keys typed
        // behind the key that opened it.
        QTest::qWait(400);
        before = outcome();
        steps.start();
        steps.finish(20000);
    });
    // The window where it stood, for the next round.
    if (way == Moved && !home.isNull() && window->pos() != home)
        window->move(home);
    QStringList said;
    if (!ran)
        said << QStringLiteral("the window never got the keyboard");
    if (!wasHidden)
        said << QStringLiteral("the window was in sight as the keys were typed") + where;
    if (afterKeys != before)
        said << QStringLiteral("\"%1\" before, \"%2\" right after the keys").arg(before, afterKeys);
    if (!inSightAgain)
        said << QStringLiteral("not back in sight");
    else if (after != before && after != afterKeys)
        said << QStringLiteral("\"%1\" once back (brought back %2)")
                    .arg(after, broughtBack ? QStringLiteral("by the program") : QStringLiteral("by the test"));
    if (said.isEmpty())
        return {};
    return said.join(QStringLiteral(", ")) + QStringLiteral("; keys seen: ") + seen.text();
}

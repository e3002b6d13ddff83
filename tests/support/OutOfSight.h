#pragma once
#include <QString>
#include <QList>
#include <QStringList>
#include <functional>
#include <utility>

class Database;
class DocumentListWindow;
class DocumentWindow;
class QDialog;
class QWidget;
class Steps;

// Keys typed at a window of the program that is out of sight, on the test's desktop, by the test's
// keyboard: round after round (Desktop::bursts), the keys of a round as one burst. Each round shows
// the window modally, as the program does, and returns what went wrong in it, with the keys as the
// X server handed them to the program's windows.
//
// The least and most milliseconds between one key of a burst and the next, the rounds taking each
// pair by turns. A window out of sight takes keys again once it has been back a quarter of a second,
// and it comes back at the first key at the earliest: a burst whose keys the window must not take
// is typed within 200 ms.
using KeyGaps = QList<std::pair<int, int>>;
inline const KeyGaps kTypedOrSlow{{0, 30}, {80, 150}};

// Runs of keys as a clerk types them at a person's pace, a key every 150 to 400 ms: every key of
// such a run comes less than half a second after the one before, so that the run that brings a
// window back into sight ends only with its last key. Each run takes the gaps by turns, starting at
// a gap of its own, so that a few rounds of every run try every gap between them.
struct KeyRun {
    const char* name;
    QString keys;
    KeyGaps gaps;
};
const QList<KeyRun>& runsAtAPersonsPace();

// Adds a step that types `keys` from the keyboard, `least` to `most` ms a key, once `pause` ms
// have passed since the last key typed (the pieces of a run typed at two speeds: a code scanned,
// and the Enter a moment later).
void addTyping(Steps& steps, const QString& keys, int least, int most, int pause = 0);

// A question up in its window, put out of sight before the clerk types at it: the keys answer
// nothing and leave the data as it was when the question came up, the window is back in sight with
// the question still up, and the answer typed once it has been back a while and the clerk has
// paused (0.6 s since the last key) answers it at the first key, leaving the data as it was still.
struct QuestionOutOfSight {
    QDialog* window = nullptr;
    // Raises the question in the window shown (it may return only once the question is answered).
    std::function<void()> ask;
    // Adds the steps that put the question out of sight once it is up, and leave the keyboard
    // where the keys are to be typed.
    std::function<void(Steps&)> hide;
    // Whether it is out of sight as the steps left it, looked at as the keys are typed.
    std::function<bool()> hidden;
    // What the test does once the keys did what they did, for the question to come back into
    // sight; none where the program brings it back.
    std::function<void()> uncover;
    // Whether the question is back in sight.
    std::function<bool()> back;
    // What the data says: as the question comes up, after the keys and after the answer.
    std::function<QString()> outcome;
    // The key that answers the question once it is back, leaving the data as it was.
    QString answer = QStringLiteral("n");

    // Sets the question out of sight by minimizing its window through the window manager, `main`
    // given the keyboard, where the keys are typed; it is back once restored and active.
    void hideByMinimizing(QWidget* main);

    // What went wrong, round by round (five rounds at the most), with `keys` typed.
    QStringList rounds(const QString& keys, const KeyGaps& gaps = kTypedOrSlow);
    QString round(const QString& keys, int least, int most);
    // A round in which the clerk does `what` at the question out of sight: `act` adds the steps
    // that do it (keys typed, a click); the round goes on once the keyboard has typed what it was
    // given.
    QString round(const QString& what, const std::function<void(Steps&)>& act);
};

// The list of 销售订单 over two orders, its delete question asked of the first; the data is how
// many orders are stored.
DocumentListWindow* askListToDelete(QuestionOutOfSight& q, Database& db);
// A stored 销售出库单 in 修改 with a change not saved, its close question asked by Escape; the data
// is whether it is still open in 修改, with its change.
void askDocumentToClose(QuestionOutOfSight& q, DocumentWindow* d);

// Keys typed in `main` while `window`, shown modally over it, is minimized: once the window is
// back (restored by the program, else by the test), the data and the window are as they were
// before it was minimized.
struct KeysBehindMinimized {
    QDialog* window = nullptr;
    QWidget* main = nullptr;
    // In the window shown, before it is minimized: the cursor put where the keys would land.
    std::function<void()> prepare;
    // What the window and the data say: before it is minimized, and once it is back.
    std::function<QString()> outcome;

    QStringList rounds(const QString& keys, const KeyGaps& gaps);
    QString round(const QString& keys, int least, int most);
};

// Keys typed while `window`, shown modally over `main`, is out of sight with no box up, in one of
// three ways: minimized (the keys typed in `main`, given the keyboard), covered by another
// program's window, or moved so that its focused field lies off the screen (in both of these the
// window keeps the keyboard, and the X server hands the keys to it). The keys reach nothing in it:
// right after them, and once it is back in sight (brought back by the program, else by the test),
// the data and the window are as they were before it went out of sight.
struct KeysOutOfSight {
    enum Way { Minimized, Covered, Moved };
    QDialog* window = nullptr;
    QWidget* main = nullptr;
    Way way = Minimized;
    // In the window shown, before it goes out of sight: the cursor put where the keys would land.
    std::function<void()> prepare;
    // What the window and the data say: before, right after the keys and once it is back.
    std::function<QString()> outcome;

    QStringList rounds(const QString& keys, const KeyGaps& gaps);
    QString round(const QString& keys, int least, int most);
};

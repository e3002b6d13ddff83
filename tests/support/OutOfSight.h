#pragma once
#include <QString>
#include <QList>
#include <QStringList>
#include <functional>
#include <utility>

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

// A question up in its window, put out of sight before the clerk types at it: the keys answer
// nothing and leave the data as it was when the question came up, the window is back in sight with
// the question still up, and "n" typed once it has been back a while answers it, leaving the data
// as it was still.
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

    // Sets the question out of sight by minimizing its window through the window manager, `main`
    // given the keyboard, where the keys are typed; it is back once restored and active.
    void hideByMinimizing(QWidget* main);

    // What went wrong, round by round (five rounds at the most), with `keys` typed.
    QStringList rounds(const QString& keys, const KeyGaps& gaps = kTypedOrSlow);
    QString round(const QString& keys, int least, int most);
};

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

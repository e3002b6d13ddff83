#pragma once
#include "Messages.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

// The program's boxes drawn inside their windows, on the test's desktop: where a box stands, and
// what the clerk does while one is up.

// The box drawn in `host` while it is up.
QWidget* boxIn(QWidget* host);
// The text of that box.
QString boxText(QWidget* host);
// Whether that box is up and lies wholly on a screen.
bool boxOnScreen(QWidget* host);
// Answers the box up in `host` with its last button (否, or 确定), as a click does: a round whose
// keys did not answer it ends all the same.
void closeBox(QWidget* host);

// What the clerk does while a box is up, step after step, each once its condition holds (or its
// time is up), checked every few milliseconds from whatever event loop runs: nothing waits inside
// the box's own loop, which ends the moment the box is answered.
class Steps : public QObject {
public:
    void add(std::function<bool()> ready, std::function<void()> act, int ms = 5000);
    // Once `when` holds, the clerk minimizes `window` through the window manager, asking again
    // until it has stayed minimized for a moment (the window manager may let a request go when
    // busy, or give a modal window back at once as it hands the keyboard to the window beneath),
    // and goes on in `main`, which is given the keyboard at the X server. The steps added next
    // run once the program no longer holds `window` active.
    void addMinimizing(QWidget* window, QWidget* main, std::function<bool()> when);
    void start();
    bool done() const { return m_next >= m_steps.size(); }
    bool finish(int ms = 20000);

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
        int ms;
    };
    std::vector<Step> m_steps;
    size_t m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_since;
};

// The program's boxes shown as the clerk sees them, for as long as it stands.
struct RealBoxes {
    RealBoxes() : previous(Messages::setResponder({})) {}
    ~RealBoxes() { Messages::setResponder(std::move(previous)); }
    Messages::Responder previous;
};

// A plain main window behind the program's windows, as the program's own main window stands.
struct MainWindow {
    MainWindow();
    QWidget window;
};

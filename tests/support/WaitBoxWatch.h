#pragma once
#include <QElapsedTimer>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <thread>

// A window on the screen that the clerk clicks and types into while work runs: a toolbar's button
// (a click on it leaves the focus where it is) and a field.
class Desk : public QWidget {
public:
    Desk();

    // A click on the button and the key "x" typed into the field, queued where the window system's
    // input waits.
    virtual void clickAndType();
    // What the click and the key did once the event loop came round.
    bool acted();
    // Nothing clicked or typed yet, the focus in the field.
    void reset();

    QPushButton* button;
    QLineEdit* edit;
    int clicks = 0;
};

// When the wait box came up, and whether `window`, asked to paint itself `askPaintMs` after start()
// (as by a window moved over it, well after the box came up), was painted while the box was up;
// `onShown` runs the moment the box comes up. Without `askPaintMs` the window is not asked.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(QWidget* window, int askPaintMs = -1);
    ~BoxWatch() override;

    void start();
    // How long since start().
    qint64 stop();
    // What showed for work of `workMs`: empty when the box came within `boxWithinMs` over the painted
    // window and went, else what did not.
    QString fault(qint64 took, int workMs, int boxWithinMs) const;

    QElapsedTimer clock;
    qint64 shownAt = -1;
    bool painted = false;
    std::function<void()> onShown;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* m_window;
    const int m_askPaintMs;
    bool m_asked = false;
    std::thread m_asker;
};

/*
 * Finds the message box drawn inside a host window, reads or answers it, and plays queued steps
 * against the program from a timer. The box is looked up afresh on each call, so a closed one is
 * not reached through an old pointer. Steps are queued first, then start() polls them and finish()
 * runs the event loop until the last has begun.
 */
#include "DesktopBoxes.h"

#include "Desktop.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

QWidget* boxIn(QWidget* host)
{
    for (auto* w : host->findChildren<QWidget*>(QStringLiteral("lc_messageBox")))
        if (w->isVisible())
            return w;
    return nullptr;
}

QString boxText(QWidget* host)
{
    QWidget* box = boxIn(host);
    auto* label = box ? box->findChild<QLabel*>(QStringLiteral("lc_text")) : nullptr;
    return label ? label->text() : QString();
}

bool boxOnScreen(QWidget* host)
{
    QWidget* box = boxIn(host);
    if (!box || host->isMinimized())
        return false;
    const QRect at(box->mapToGlobal(QPoint(0, 0)), box->size());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(at))
            return true;
    return false;
}

void closeBox(QWidget* host)
{
    if (QWidget* box = boxIn(host)) {
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        if (!buttons.isEmpty())
            buttons.last()->click();
    }
}

void Steps::add(std::function<bool()> ready, std::function<void()> act, int ms)
{
    m_steps.push_back({std::move(ready), std::move(act), ms});
}

void Steps::addMinimizing(QWidget* window, QWidget* main, std::function<bool()> when)
{
    // Shared by the copies of the lambda in four steps: once the window has stayed minimized for
    // 300 ms, the remaining steps pass on the following 10 ms ticks. A window that comes back
    // invalidates the timer, and the count begins again.
    auto minimizedFor = std::make_shared<QElapsedTimer>();
    const auto staysMinimized = [window, minimizedFor] {
        if (!window->isMinimized()) {
            minimizedFor->invalidate();
            return false;
        }
        if (!minimizedFor->isValid())
            minimizedFor->start();
        return minimizedFor->elapsed() >= 300;
    };
    add(std::move(when), [window] { Desktop::minimize(window); });
    for (int again = 0; again < 3; ++again)
        add(staysMinimized, [window] {
            if (!window->isMinimized())
                Desktop::minimize(window);
        }, 3000);
    add(staysMinimized, [main] { Desktop::activate(main); });
    add([window] { return QApplication::activeWindow() != window; }, [] {}, 2000);
}

void Steps::start()
{
    m_since.start();
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_next >= m_steps.size())
            return m_timer.stop();
        Step& step = m_steps[m_next];
        // A step whose time is up runs its act although its condition failed; the repeated
        // minimize requests rely on this.
        if (!step.ready() && m_since.elapsed() < step.ms)
            return;
        // Moved on before act runs, so the next step's time limit includes the time this act
        // takes.
        ++m_next;
        m_since.start();
        step.act();
    });
    m_timer.start(10);
}

bool Steps::finish(int ms)
{
    return QTest::qWaitFor([this] { return done(); }, ms);
}

MainWindow::MainWindow()
{
    window.setWindowTitle(QStringLiteral("main"));
    window.resize(900, 700);
    window.move(0, 0);
    window.show();
    Desktop::waitForKeyboard(&window);
}

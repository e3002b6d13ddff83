/*
 * Gives tests of the wait box a window to click and type into, and a watch on the box's timing.
 * Desk queues input and reports whether it took effect. BoxWatch filters the whole application's
 * events, noting after start() when the box shows and whether the watched window is painted
 * beneath it; fault() judges those notes with the time stop() returned.
 */
#include "WaitBoxWatch.h"

#include "WaitBox.h"
#include "WindowSystemInput.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVBoxLayout>

#include <chrono>

Desk::Desk()
{
    auto* layout = new QVBoxLayout(this);
    button = new QPushButton(QStringLiteral("按钮"), this);
    edit = new QLineEdit(this);
    layout->addWidget(button);
    layout->addWidget(edit);
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    resize(240, 120);
}

void Desk::clickAndType()
{
    queueClick(button);
    queueKey(this, Qt::Key_X, QStringLiteral("x"));
}

bool Desk::acted()
{
    // Handling one event can post another, which a later round delivers.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return clicks > 0 || !edit->text().isEmpty();
}

void Desk::reset()
{
    clicks = 0;
    edit->clear();
    edit->setFocus();
}

BoxWatch::BoxWatch(QWidget* window, int askPaintMs) : m_window(window), m_askPaintMs(askPaintMs)
{
    qApp->installEventFilter(this);
}

BoxWatch::~BoxWatch()
{
    stop();
    qApp->removeEventFilter(this);
}

void BoxWatch::start()
{
    stop();
    shownAt = -1;
    painted = false;
    m_asked = false;
    clock.start();
    if (m_askPaintMs < 0)
        return;
    // Sleeps off the window's thread, which may be busy; the queued call then touches the widget
    // in its own thread, once that handles events.
    m_asker = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(m_askPaintMs));
        QMetaObject::invokeMethod(
            m_window,
            [this] {
                m_asked = true;
                m_window->update();
            },
            Qt::QueuedConnection);
    });
}

qint64 BoxWatch::stop()
{
    // Read before the join, so waiting for the helper is not counted.
    const qint64 took = clock.isValid() ? clock.elapsed() : 0;
    if (m_asker.joinable())
        m_asker.join();
    return took;
}

QString BoxWatch::fault(qint64 took, int workMs, int boxWithinMs) const
{
    QStringList faults;
    // For 1000 ms of work, 949 is a fault and 950 passes.
    if (took < workMs - 50)  // a server's clock and this one differ a little
        faults << QString("took %1 ms (not slowed)").arg(took);
    if (shownAt < 0 || shownAt > boxWithinMs)
        faults << QString("box at %1 ms").arg(shownAt);
    if (!painted)
        faults << "windows not painted";
    if (WaitBox::shown())
        faults << "box left up";
    return faults.join(", ");
}

bool BoxWatch::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Show && o->objectName() == QLatin1String("WaitBox") && shownAt < 0 && clock.isValid()) {
        shownAt = clock.elapsed();
        if (onShown)
            onShown();
    }
    // Paints before the request was delivered do not count.
    if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == m_window
        && m_asked && WaitBox::shown())
        painted = true;
    return false;
}

#pragma once
#include <QAbstractButton>
#include <QEvent>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <QWindow>

// Qt's entry for the input of the window system (QtGui exports it for its platform plugins). What
// is handed to it asynchronously waits in the window system's queue, as a clerk's click or key
// does while the program is busy, until an event loop takes it.
class QWindowSystemInterface {
public:
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                 Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
                                 Qt::MouseEventSource source);
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                               const QString& text, bool autorep, ushort count);
    template <typename Delivery>
    static void handleWindowActivated(QWindow* window, Qt::FocusReason reason);
};

// A click on a button as the window system hands it over: it waits in the queue until an event
// loop takes it.
inline void queueClick(QAbstractButton* button)
{
    QWindow* window = button->window()->windowHandle();
    const QPointF local = button->mapTo(button->window(), button->rect().center());
    const QPointF global = button->mapToGlobal(button->rect().center());
    using W = QWindowSystemInterface;
    W::handleMouseEvent<W::AsynchronousDelivery>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                 QEvent::MouseButtonPress, Qt::NoModifier,
                                                 Qt::MouseEventNotSynthesized);
    W::handleMouseEvent<W::AsynchronousDelivery>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                 QEvent::MouseButtonRelease, Qt::NoModifier,
                                                 Qt::MouseEventNotSynthesized);
}

// A key pressed and let go in `window` (the top-level widget), queued the same way.
inline void queueKey(QWidget* window, Qt::Key key, const QString& text)
{
    using W = QWindowSystemInterface;
    W::handleKeyEvent<W::AsynchronousDelivery>(window->windowHandle(), QEvent::KeyPress, key, Qt::NoModifier, text,
                                               false, 1);
    W::handleKeyEvent<W::AsynchronousDelivery>(window->windowHandle(), QEvent::KeyRelease, key, Qt::NoModifier, text,
                                               false, 1);
}

// The window manager gives `window` (a top-level widget) the keyboard, as it does for the window
// beneath one that closed; queued the same way.
inline void queueActivation(QWidget* window)
{
    using W = QWindowSystemInterface;
    W::handleWindowActivated<W::AsynchronousDelivery>(window->windowHandle(), Qt::ActiveWindowFocusReason);
}

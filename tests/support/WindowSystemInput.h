#pragma once
#include <QEvent>
#include <QPointF>
#include <QString>

class QWindow;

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
};

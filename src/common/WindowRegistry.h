#pragma once
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// One instance per window class for the whole run, made on first use. Windows of one subsystem
// open windows of another by class name; the program registers every window class at start-up.
namespace WindowRegistry {

using Factory = std::function<QWidget*()>;

void registerWindow(const QString& className, Factory factory);
bool isRegistered(const QString& className);
// The registered class names, sorted.
QStringList registeredNames();
// The instance of a registered class, made on first use; nullptr for an unknown class.
QWidget* window(const QString& className);
// The instance of a class known at compile time, made on first use.
template <class T>
T* instance();
// True when the instance of the class has been made (and not freed).
bool exists(const QString& className);
// Shows a registered window modally; returns its result, or -1 when the class is unknown.
int open(const QString& className);
// Frees every instance (end of the program; tests between cases).
void destroyAll();

namespace detail {
QPointer<QWidget>& slot(const QString& className);
}

template <class T>
T* instance()
{
    QPointer<QWidget>& w = detail::slot(QString::fromLatin1(T::staticMetaObject.className()));
    if (!w)
        w = new T();
    return static_cast<T*>(w.data());
}

} // namespace WindowRegistry

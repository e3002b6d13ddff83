/*
 * Keeps one factory and at most one live window per class name. A lookup runs the factory only
 * when the name has no live instance; the instances are held by QPointer, so a window deleted
 * elsewhere reads as null and is made again on the next request. instance<T>() shares the same
 * entries through detail::slot but fills them with new T, without asking the factories.
 */
#include "WindowRegistry.h"

#include "Form.h"
#include "WaitBox.h"

#include <QDialog>

namespace WindowRegistry {
namespace {
QHash<QString, Factory>& factories()
{
    static QHash<QString, Factory> map;
    return map;
}
QHash<QString, QPointer<QWidget>>& instances()
{
    static QHash<QString, QPointer<QWidget>> map;
    return map;
}
} // namespace

QPointer<QWidget>& detail::slot(const QString& className)
{
    return instances()[className];
}

// Registering a name again replaces its factory, but an instance already made stays.
void registerWindow(const QString& className, Factory factory)
{
    factories().insert(className, std::move(factory));
}

bool isRegistered(const QString& className)
{
    return factories().contains(className);
}

QStringList registeredNames()
{
    QStringList names = factories().keys();
    names.sort();
    return names;
}

QWidget* window(const QString& className)
{
    QPointer<QWidget>& w = instances()[className];
    if (!w) {
        const auto it = factories().constFind(className);
        if (it == factories().constEnd())
            return nullptr;
        // A window may read what it offers (its pickers' rows, its settings) as it is made.
        const WaitBox::Scope wait;
        w = (*it)();
    }
    return w.data();
}

bool exists(const QString& className)
{
    const auto it = instances().constFind(className);
    // window() leaves a null entry behind for an unknown name, so finding the key is not enough.
    return it != instances().constEnd() && !it->isNull();
}

int open(const QString& className)
{
    QWidget* w = window(className);
    auto* dialog = qobject_cast<QDialog*>(w);
    // A window that is not a QDialog also gives -1.
    if (!dialog)
        return -1;
    return Modal::exec(dialog);
}

void destroyAll()
{
    for (auto& w : instances())
        delete w.data();
    instances().clear();
}

} // namespace WindowRegistry

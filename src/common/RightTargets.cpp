/*
 * Keeps one table from right code to the widgets and actions it governs, and beside it the states
 * last passed to rememberStates. A new target is filed and takes a remembered state at once, while
 * resetAll and setEnabled act on the targets already filed. Both hold weak pointers, so a
 * destroyed target or owner simply stops counting.
 */
#include "RightTargets.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace RightTargets {
namespace {
QHash<QString, QList<QPointer<QObject>>>& registry()
{
    static QHash<QString, QList<QPointer<QObject>>> map;
    return map;
}

struct StatesInForce {
    QHash<QString, bool> states;
    QPointer<QObject> owner;
};

StatesInForce& inForce()
{
    static StatesInForce s;
    return s;
}

void enable(QObject* target, bool enabled)
{
    if (auto* action = qobject_cast<QAction*>(target))
        action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setEnabled(enabled);
}
} // namespace

void add(const QString& code, QObject* target)
{
    if (!target)
        return;
    registry()[code].append(QPointer<QObject>(target));
    const StatesInForce& s = inForce();
    // A code that the states don't contain leaves the target as it was made.
    if (s.owner && s.states.contains(code))
        enable(target, s.states.value(code));
}

QList<QObject*> targetsOf(const QString& code)
{
    QList<QObject*> live;
    for (const QPointer<QObject>& p : registry().value(code))
        if (p)
            live << p.data();
    return live;
}

QStringList codes()
{
    QStringList list;
    for (auto it = registry().constBegin(); it != registry().constEnd(); ++it)
        if (!targetsOf(it.key()).isEmpty())
            list << it.key();
    return list;
}

void resetAll()
{
    for (auto it = registry().begin(); it != registry().end(); ++it) {
        // Dead pointers are removed only here; targetsOf merely skips them, and a code left with
        // an empty list stays in the table.
        it->removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
        for (const QPointer<QObject>& p : *it)
            enable(p.data(), true);
    }
}

void setEnabled(const QString& code, bool enabled)
{
    for (QObject* target : targetsOf(code))
        enable(target, enabled);
}

void rememberStates(const QHash<QString, bool>& states, QObject* owner)
{
    inForce().states = states;
    inForce().owner = owner;
}
} // namespace RightTargets

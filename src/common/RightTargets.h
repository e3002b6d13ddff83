#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

// Which menu items and buttons each right code governs. Windows register their governed actions
// and buttons once, when they are made; ApplyUserRights sets the enabled state of every registered
// target from the operator's rights.
namespace RightTargets {
// Registers a QAction or QWidget as governed by the code (a target that is destroyed drops out).
// When an operator's rights are in force already, the target takes the state of its code at once,
// so a window made after the login obeys the same rights as one made before it.
void add(const QString& code, QObject* target);
// The live targets of a code.
QList<QObject*> targetsOf(const QString& code);
// Every code that has at least one target.
QStringList codes();

// Every governed target back to its start state (enabled).
void resetAll();
// Sets the enabled state of the targets of a code.
void setEnabled(const QString& code, bool enabled);
// Remembers the states in force, for targets registered later. They hold while `owner` (the data
// module of the login that applied them) lives.
void rememberStates(const QHash<QString, bool>& states, QObject* owner);
} // namespace RightTargets

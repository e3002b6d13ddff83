#pragma once
#include <QList>
#include <QObject>
#include <QString>

// Which menu items and buttons each right code governs. Windows register their governed actions
// and buttons once, when they are made; ApplyUserRights sets the enabled state of every registered
// target from the operator's rights.
namespace RightTargets {
// Registers a QAction or QWidget as governed by the code (a target that is destroyed drops out).
void add(const QString& code, QObject* target);
// The live targets of a code.
QList<QObject*> targetsOf(const QString& code);
// Every code that has at least one target.
QStringList codes();
} // namespace RightTargets

#include "RightTargets.h"

#include <QHash>
#include <QPointer>

namespace RightTargets {
namespace {
QHash<QString, QList<QPointer<QObject>>>& registry()
{
    static QHash<QString, QList<QPointer<QObject>>> map;
    return map;
}
} // namespace

void add(const QString& code, QObject* target)
{
    registry()[code].append(QPointer<QObject>(target));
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
    return registry().keys();
}
} // namespace RightTargets

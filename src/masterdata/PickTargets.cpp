#include "PickTargets.h"

#include "Tdm.h"

#include <QHash>

namespace PickTargets {
namespace {
QHash<QString, HeaderTarget>& headerTargets()
{
    static QHash<QString, HeaderTarget> targets;  // "master/key"
    return targets;
}

QHash<QString, GoodsWriter>& goodsTargets()
{
    static QHash<QString, GoodsWriter> targets;
    return targets;
}

QString slot(const QString& master, const QString& key)
{
    return master + QLatin1Char('/') + key;
}
} // namespace

void addHeaderTarget(const QString& master, const QString& key, const HeaderTarget& target)
{
    headerTargets().insert(slot(master, key), target);
}

std::optional<HeaderTarget> headerTarget(const QString& master, const QString& key)
{
    const auto it = headerTargets().constFind(slot(master, key));
    if (it == headerTargets().constEnd())
        return std::nullopt;
    return *it;
}

bool writeHeader(const QString& master, const QString& key, const QString& code, const QString& name)
{
    const auto target = headerTarget(master, key);
    if (!target)
        return false;
    Query* q = dm->query(target->dataSet);
    if (q->state() == Query::State::Browse)
        q->edit();
    q->setValue(target->codeColumn, code.trimmed());
    q->setValue(target->nameColumn, name.trimmed());
    return true;
}

void addGoodsTarget(const QString& key, GoodsWriter writer)
{
    goodsTargets().insert(key, std::move(writer));
}

GoodsWriter goodsTarget(const QString& key)
{
    return goodsTargets().value(key);
}

} // namespace PickTargets

/*
 * Keeps one rerun callback per window class name, the last one registered replacing any earlier,
 * and calls those of the named windows that exist and are visible.
 */
#include "ReportRefresh.h"

#include "WindowRegistry.h"

#include <QHash>

namespace ReportRefresh {
namespace {
// Built on first use, so a registration made during static initialisation already finds the map.
QHash<QString, std::function<void()>>& reruns()
{
    static QHash<QString, std::function<void()>> map;
    return map;
}
} // namespace

void registerReport(const QString& className, std::function<void()> rerun)
{
    reruns().insert(className, std::move(rerun));
}

void rerunVisible(const QStringList& classNames)
{
    for (const QString& name : classNames) {
        const auto it = reruns().constFind(name);
        if (it == reruns().constEnd() || !WindowRegistry::exists(name))
            continue;
        QWidget* w = WindowRegistry::window(name);
        if (w && w->isVisible())
            (*it)();
    }
}
} // namespace ReportRefresh

#pragma once
#include "CategoryTree.h"
#include "Database.h"
#include "WindowRegistry.h"

#include <QTreeWidget>

// Small helpers of the master-file tests.
namespace MasterFixture {

// A category row of one of the four trees, its level code taken from the full code.
inline void category(Database& db, const QString& table, const QString& bm, const QString& sjbm, const QString& flmc)
{
    const QString bjbm = sjbm == QLatin1String("0") ? bm : bm.mid(sjbm.size());
    db.exec(QStringLiteral("insert into %1 (bm, bjbm, sjbm, flmc) values (:bm, :bjbm, :sjbm, :flmc)").arg(table),
            {{"bm", bm}, {"bjbm", bjbm}, {"sjbm", sjbm}, {"flmc", flmc}});
}

// The one instance of a window, shown (its show handler has run).
template <class W>
W* shown()
{
    W* w = WindowRegistry::instance<W>();
    w->show();
    return w;
}

// Selects the node that carries a category code (the root for an empty code), as a click does.
inline bool selectNode(QTreeWidget* view, const QString& code)
{
    QTreeWidgetItem* node = code.isEmpty() ? view->topLevelItem(0) : CategoryTree::findNode(view, code);
    if (!node)
        return false;
    view->setCurrentItem(node);
    return true;
}

inline QStringList column(Database& db, const QString& sql)
{
    QStringList values;
    QSqlQuery q = db.run(sql);
    while (q.next())
        values << q.value(0).toString();
    return values;
}

} // namespace MasterFixture

#pragma once
#include "CategoryTree.h"
#include "Database.h"
#include "GlobalState.h"
#include "Query.h"
#include "SimpleMasterEditor.h"
#include "SimpleMasterList.h"
#include "Tfrm_spda.h"
#include "Tfrm_spzl.h"
#include "Tfrm_wldwzl.h"
#include "Tfrm_wlzl.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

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

// This workstation's windows of one master file, driven as a clerk does.
struct MasterSeat {
    Query* records = nullptr;
    std::function<void()> change;  // 修改: opens the editor
    std::function<void()> remove;  // 删除
    std::function<void(QDialog*, const QString&)> typeName;
    std::function<void(QDialog*)> save;
    std::function<bool()> browsing;
    QStringList savedMessages;     // what a save that went through says
};

inline MasterSeat masterSeat(const QString& listClass)
{
    MasterSeat seat;
    if (listClass == QLatin1String("Tfrm_spda")) {
        auto* w = WindowRegistry::instance<Tfrm_spda>();
        w->selectPage(w->TabSheet2);
        w->show();
        seat.records = w->ado_spda;
        seat.change = [w] { w->ToolButton3Click(); };
        seat.remove = [w] { w->ToolButton2Click(); };
        seat.typeName = [](QDialog* d, const QString& name) { qobject_cast<Tfrm_spzl*>(d)->spmcEdit->setText(name); };
        seat.save = [](QDialog* d) { qobject_cast<Tfrm_spzl*>(d)->BitBtn1Click(); };
        seat.browsing = [w] { return w->ToolButton1->isEnabled() && w->ToolButton3->isEnabled(); };
        seat.savedMessages = QStringList{"保存成功！"};
    } else if (listClass == QLatin1String("Tfrm_wldwzl")) {
        G.PartnerKind = 2;
        auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
        w->selectPage(w->TabSheet2);
        w->show();
        seat.records = w->ado_wldw;
        seat.change = [w] { w->ToolButton3Click(); };
        seat.remove = [w] { w->ToolButton2Click(); };
        seat.typeName = [](QDialog* d, const QString& name) { qobject_cast<Tfrm_wlzl*>(d)->mcEdit->setText(name); };
        seat.save = [](QDialog* d) { qobject_cast<Tfrm_wlzl*>(d)->BitBtn1Click(); };
        seat.browsing = [w] { return w->ToolButton1->isEnabled() && w->ToolButton3->isEnabled(); };
        seat.savedMessages = QStringList{"保存成功！"};
    } else {
        auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window(listClass));
        l->show();
        seat.records = l->dataSet;
        seat.change = [l] { l->ToolButton3Click(); };
        seat.remove = [l] { l->ToolButton2Click(); };
        seat.typeName = [](QDialog* d, const QString& name) { qobject_cast<SimpleMasterEditor*>(d)->nameEdit->setText(name); };
        seat.save = [](QDialog* d) { qobject_cast<SimpleMasterEditor*>(d)->BitBtn1Click(); };
        seat.browsing = [l] { return l->ToolButton1->isEnabled() && l->ToolButton3->isEnabled(); };
    }
    return seat;
}

} // namespace MasterFixture

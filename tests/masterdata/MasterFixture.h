/*
 * Lets one test body run against many master files. masterMembers lists the rows and column names
 * of each, and masterSeat turns a window class name into a set of actions that hide which window
 * and editor are behind them. A test runs a member's rows, calls masterSeat, locates '01' in
 * records and then calls change or remove. typeName and save work on the editor that change opens,
 * so they are called from inside a modal driver's callback.
 */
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
    // A top-level category, marked by the parent "0", keeps its full code. Otherwise as many
    // characters as the parent has are cut from the front: "0101" under "01" gives "01", and "101"
    // under "10" gives "1". Nothing checks that the code really begins with its parent, so the
    // caller must pass a matching pair.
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
    // An empty tree has no item 0, so this is null just as it is for an unknown code. The function
    // then returns false and leaves the selection as it was.
    QTreeWidgetItem* node = code.isEmpty() ? view->topLevelItem(0) : CategoryTree::findNode(view, code);
    if (!node)
        return false;
    view->setCurrentItem(node);
    return true;
}

// Returns the first column of each row in the order of the query, so the caller needs an "order
// by" to compare lists. NULL becomes an empty string, and no rows give an empty list.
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
    // Belongs to the window or its data module, not to the seat, so it must not be deleted here.
    Query* records = nullptr;
    std::function<void()> change;  // 修改: opens the editor
    std::function<void()> remove;  // 删除
    std::function<void(QDialog*, const QString&)> typeName;
    std::function<void(QDialog*)> save;
    std::function<bool()> browsing;
    // Stays empty for the files whose editor says nothing after a successful save.
    QStringList savedMessages;     // what a save that went through says
};

// Opens the window as well as binding it, so rows should be in the database before the call. The
// actions hold a plain pointer to the window and must not be used after it is destroyed. typeName
// and save cast the dialog without a check, so they may only be given the editor that belongs to
// this list.
inline MasterSeat masterSeat(const QString& listClass)
{
    MasterSeat seat;
    if (listClass == QLatin1String("Tfrm_spda")) {
        auto* w = WindowRegistry::instance<Tfrm_spda>();
        // The goods and partner windows have several pages; the records are on TabSheet2, so that
        // page is chosen before the window is shown.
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
        // Set before the window is fetched and shown. G is global, so the value is still 2 after
        // this function returns.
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
        // Any other class name has to be a window derived from SimpleMasterList, since the result
        // of the cast is used at once.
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

// Every master file whose records are kept by a list and its editor: record '01' named '旧名' (with
// what its editor requires), the rows it needs, and a document that carries the name.
struct MasterMember {
    const char* name;
    const char* listClass;
    const char* table;
    // Differs between tables: mostly mc, but xm for employees, cph for vehicles and spmc for
    // goods.
    const char* nameColumn;
    // Run in the order given, lookup rows before the record. The document comes last in each
    // entry.
    QStringList rows;
    const char* copy;  // the name the document keeps
};

// Built on the first call and kept until the program ends, so the reference and the strings in it
// stay valid. Each copy query has no where clause and relies on the entry's document being the
// only row in its table.
inline const QList<MasterMember>& masterMembers()
{
    static const QList<MasterMember> all = {
        {"warehouses", "Tfrm_ckda", "ckda", "mc",
         {"insert into ckda (bh, mc) values ('01', '旧名')",
          "insert into ywhz (dh, djlx, rq, ckid1, ck1) values ('DB2026120001', '16', '2026-12-01', '01', '旧名')"},
         "select ck1 from ywhz"},
        {"departments", "Tfrm_bmda", "bmda", "mc",
         {"insert into bmda (bh, mc) values ('01', '旧名')",
          "insert into wxhz (dh, rq, bmid, bm) values ('WX2026120001', '2026-12-01', '01', '旧名')"},
         "select bm from wxhz"},
        {"employees", "Tfrm_zyda", "zyda", "xm",
         {"insert into zyda (bh, xm) values ('01', '旧名')",
          "insert into ywhz (dh, djlx, rq, jbrid, jbr) values ('CG2026120001', '06', '2026-12-01', '01', '旧名')"},
         "select jbr from ywhz"},
        {"accounts", "Tfrm_yhzh", "yhzh", "mc",
         {"insert into yhzh (bh, mc) values ('01', '旧名')",
          "insert into ywhz (dh, djlx, rq, yhzhid, yhzh) values ('FK2026120001', '08', '2026-12-01', '01', '旧名')"},
         "select yhzh from ywhz"},
        {"vehicles", "Tfrm_clda", "clda", "cph",
         {"insert into clda (bh, cph, lc, wlid, wldw) values ('01', '旧名', 12000, 'K1', '车主')",
          "insert into wxhz (dh, rq, bh, cph, wlid, wldw) values ('WX2026120001', '2026-12-01', '01', '旧名', 'K1', '车主')"},
         "select cph from wxhz"},
        {"car types", "Tfrm_qclx", "qclx", "mc",
         {"insert into qclx (bh, mc) values ('01', '旧名')",
          "insert into wxhz (dh, rq, qclxid, qclx) values ('WX2026120001', '2026-12-01', '01', '旧名')"},
         "select qclx from wxhz"},
        {"processes", "Tfrm_wxgy", "wxgy", "mc",
         {"insert into wxgy (bh, mc) values ('01', '旧名')",
          "insert into wxxmmx (dh, bh, mc, wxgyid, wxgymc) values ('WX2026120001', 'X1', '换油', '01', '旧名')"},
         "select wxgymc from wxxmmx"},
        {"repair types", "Tfrm_wxlx", "wxlx", "mc",
         {"insert into wxlx (bh, mc) values ('01', '旧名')",
          "insert into wxhz (dh, rq, wxlxid, wxlx) values ('WX2026120001', '2026-12-01', '01', '旧名')"},
         "select wxlx from wxhz"},
        {"repair items", "Tfrm_wxxm", "wxxm", "mc",
         {"insert into wxxm (bh, mc, gs, gsdj) values ('01', '旧名', 1, 80)",
          "insert into wxxmmx (dh, bh, mc) values ('WX2026120001', '01', '旧名')"},
         "select mc from wxxmmx"},
        {"faults", "Tfrm_wxgz", "wxgz", "mc",
         {"insert into wxgz (bh, mc) values ('01', '旧名')",
          "insert into wxgzmx (dh, bh, mc) values ('WX2026120001', '01', '旧名')"},
         "select mc from wxgzmx"},
        {"other fees", "Tfrm_qtfy", "qtfy", "mc",
         {"insert into qtfy (bh, mc, je) values ('01', '旧名', 20)",
          "insert into wxfymx (dh, bh, mc) values ('WX2026120001', '01', '旧名')"},
         "select mc from wxfymx"},
        {"goods", "Tfrm_spda", "spda", "spmc",
         {"insert into dw (mc) values ('个')",
          "insert into spfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '油品'), ('0101', '01', '01', '机油')",
          "insert into spda (bh, spmc, dw, lxbm, lxmc, sbz, bbz) values ('01', '旧名', '个', '0101', '机油', 0, 0)",
          "insert into ywmx (dh, djlx, bh, mc) values ('CG2026120001', '06', '01', '旧名')"},
         "select mc from ywmx"},
        {"partners", "Tfrm_wldwzl", "wldw", "mc",
         {"insert into wlfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '供应商')",
          "insert into wldw (bh, mc, sx, lxbm, lxmc) values ('01', '旧名', '供应商', '01', '供应商')",
          "insert into ywhz (dh, djlx, rq, wlid, wldw) values ('CG2026120001', '06', '2026-12-01', '01', '旧名')"},
         "select wldw from ywhz"},
    };
    return all;
}

} // namespace MasterFixture

/*
 * Shows the partner categories and the partner list, and starts the adding, changing and deleting
 * of partners. The list lives in the data set ado_wldw, which the editor Tfrm_wlzl binds to as
 * well: this window appends a row or opens the current one for editing, then shows the editor
 * modally over it. Two buttons carry the mode between the windows: ToolButton1 disabled means a
 * partner is being added, ToolButton3 disabled means one is being changed. Clicks on add, delete
 * and change go to the partner methods on the list page and to TabSheet1 on the category page.
 */
#include "Tfrm_wldwzl.h"

#include "CategoryTree.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Lookup.h"
#include "Messages.h"
#include "PickTargets.h"
#include "PrintService.h"
#include "Rights.h"
#include "SharedChecks.h"
#include "StoredRecord.h"
#include "Tdm.h"
#include "Tfrm_wldacx.h"
#include "Tfrm_wlzl.h"
#include "WindowRegistry.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {
// The rights 070201, 070202 and 070203 set here for categories are the same codes that addPartner,
// deletePartner and changePartner check for partners.
CategorizedMasterSpec partnerWindow()
{
    CategorizedMasterSpec spec;
    spec.caption = QStringLiteral("往来单位资料");
    spec.size = QSize(980, 600);
    spec.buttons = {QStringLiteral("新 增"), QStringLiteral("删 除"), QStringLiteral("修 改"), QStringLiteral("保 存"),
                    QStringLiteral("查 询"), QStringLiteral("打 印"), QStringLiteral("退 出")};
    CategoryTreeConfig& categories = spec.categories;
    categories.table = QStringLiteral("wlfl");
    categories.rootText = QStringLiteral("往来单位分类");
    categories.dataSetName = QStringLiteral("ado_fl");
    categories.codeTitle = QStringLiteral("编号");
    categories.nameTitle = QStringLiteral("分类名称");
    categories.rightNew = QStringLiteral("070201");
    categories.rightDelete = QStringLiteral("070202");
    categories.rightChange = QStringLiteral("070203");
    categories.useTable = QStringLiteral("wldw");
    categories.reloadAfterClickAbandon = false;

    spec.categoryPage = QStringLiteral("往来单位分类");
    spec.listPage = QStringLiteral("往来单位资料");
    spec.treeWidth = 170;
    return spec;
}
} // namespace

// The list shows columns of wldw directly, since it is read with select *. The category name lxmc
// is stored beside the category code, so no join is needed to show it.
Tfrm_wldwzl::Tfrm_wldwzl(QWidget* parent) : CategorizedMasterWindow(partnerWindow(), parent)
{
    ado_wldw = dm->query(QStringLiteral("ado_wldw"));
    ds_wldw = new DataSource(ado_wldw, this);
    addCodeAndNameColumns(QStringLiteral("编号"), 70, QStringLiteral("mc"), QStringLiteral("名称"));
    DBGridEh2->addColumn(QStringLiteral("lxmc"), QStringLiteral("所属分类"), 90);
    DBGridEh2->addColumn(QStringLiteral("jbr"), QStringLiteral("经办人"), 60);
    DBGridEh2->addColumn(QStringLiteral("fax"), QStringLiteral("传真"), 100);
    DBGridEh2->addColumn(QStringLiteral("tel"), QStringLiteral("电话"), 100);
    DBGridEh2->addColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), 60);
    DBGridEh2->addColumn(QStringLiteral("dz"), QStringLiteral("地址"), 180);
    DBGridEh2->addColumn(QStringLiteral("bz"), QStringLiteral("备注"), 100);
    finishList(ds_wldw);
}

// The page is chosen before the window is shown, because FormShow loads partners or categories
// according to the visible page. The hint is taken back after the modal run, so that it does not
// stay on when the window is next opened for maintenance.
int Tfrm_wldwzl::showAsPicker()
{
    setPickHint(true);
    selectPage(TabSheet2);
    const int result = showModal();
    setPickHint(false);
    return result;
}

void Tfrm_wldwzl::wlzlsx()
{
    ado_wldw->close();
    // Kind 2, and the value 3 that a closed document leaves, list every partner.
    QVariantMap params;
    // An empty condition gives "select * from wldw order by bh"; otherwise the condition is put in
    // after "where" and its values travel in params.
    const QString condition = PartnerKindCondition(G.PartnerKind, params);
    ado_wldw->open(QStringLiteral("select * from wldw%1 order by bh")
                       .arg(condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition),
                   params);
    DBGridEh2->setFocus();
}

void Tfrm_wldwzl::FormShow()
{
    // On the partner page the list is loaded after the tree, so the window opens with the partners
    // of all categories, whichever node the tree has selected.
    if (onPartnerPage()) {
        AddTreeItem(TreeView2);
        wlzlsx();
    } else {
        AddTreeItem(TreeView1);
        TabSheet1->loadAll();
    }
}

// Drops the unfinished input of both pages without asking, so a caller that wants a confirmation
// has to ask first.
void Tfrm_wldwzl::abandon()
{
    TabSheet1->abandon();
    if (ado_wldw->isActive() && ado_wldw->hasPendingChanges())
        ado_wldw->cancelBatch();
}

// Does not hold the window open; pending input is given up first, so that ado_wldw is not left
// with an unfinished row.
bool Tfrm_wldwzl::FormCloseQuery()
{
    abandon();
    return true;
}

void Tfrm_wldwzl::TreeView2Change()
{
    // While ToolButton3 is disabled a partner is being changed, and reopening the list would take
    // that row away, so the selection is ignored.
    QTreeWidgetItem* node = TreeView2->currentItem();
    if (!node || !ToolButton3->isEnabled())
        return;
    if (CategoryTree::isRoot(node)) {
        wlzlsx();
        return;
    }
    // The pattern matches the start of the category code, so node 01 also lists a partner filed
    // under 0102. The same map goes on to PartnerKindCondition, so that one open carries the
    // values of both conditions.
    QVariantMap params{{"prefix", CategoryTree::prefixPattern(CategoryTree::codeOf(node))}};
    const QString condition = PartnerKindCondition(G.PartnerKind, params);
    ado_wldw->open(QStringLiteral("select * from wldw where lxbm %1 :prefix%2 order by bh")
                       .arg(dm->ADOConnection1->likeOperator(),
                            condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition),
                   params);
}

void Tfrm_wldwzl::ToolButton1Click()
{
    if (onPartnerPage())
        addPartner();
    else
        TabSheet1->add();
}

void Tfrm_wldwzl::ToolButton2Click()
{
    if (onPartnerPage())
        deletePartner();
    else
        TabSheet1->remove();
}

void Tfrm_wldwzl::ToolButton3Click()
{
    if (onPartnerPage())
        changePartner();
    else
        TabSheet1->change();
}

void Tfrm_wldwzl::ToolButton4Click()
{
    // Partners are saved by the editor's own button, so this one serves the category page alone.
    if (!onPartnerPage())
        TabSheet1->save();
}

void Tfrm_wldwzl::ToolButton5Click()
{
    if (onPartnerPage())
        WindowRegistry::instance<Tfrm_wldacx>()->showModal();
}

void Tfrm_wldwzl::ToolButton6Click()
{
    if (!onPartnerPage())
        return;
    // The report key is global state and has to be set before the print form opens. The rows
    // handed over are those ado_wldw holds now, with its current narrowing.
    G.PrintReportKey = QStringLiteral("wldw");
    OpenPrintForm(ado_wldw);
}

void Tfrm_wldwzl::ToolButton7Click()
{
    if (TabSheet1->editing()) {
        if (!Messages::confirm(QStringLiteral("是否中止当前操作,并关闭！")))
            return;
        abandon();
    }
    close();
}

void Tfrm_wldwzl::addPartner()
{
    if (!HasRight(QStringLiteral("070201"), G.LoginUserId))
        return;
    if (!ToolButton1->isEnabled())
        return;
    if (!ToolButton3->isEnabled()) {
        if (!Messages::confirm(QStringLiteral("是否停止修改,并新增！")))
            return;
        abandon();
    }
    // Disabled before the editor is shown, because the editor tells an add from a change by this
    // button.
    ToolButton1->setEnabled(false);
    if (!ado_wldw->isActive())
        wlzlsx();
    ado_wldw->append();
    // Only a leaf is taken over as the new partner's category, as the editor offers leaves only.
    // On the root or on a node with subcategories the user chooses it in the editor.
    QTreeWidgetItem* node = TreeView2->currentItem();
    if (node && !CategoryTree::isRoot(node) && node->childCount() == 0)
        ado_wldw->setValue(QStringLiteral("lxbm"), CategoryTree::codeOf(node));
    auto* editor = WindowRegistry::instance<Tfrm_wlzl>();
    // The editor window may still have its code box disabled from an earlier change, and a new
    // partner needs a code typed in.
    editor->DBEditEh1->setEnabled(true);
    editor->DBEditEh1->setReadOnly(false);
    editor->showModal();
}

void Tfrm_wldwzl::changePartner()
{
    if (!HasRight(QStringLiteral("070203"), G.LoginUserId))
        return;
    if (!ToolButton3->isEnabled())
        return;
    // Agreeing only gives up the unfinished add; the user then selects the partner to change and
    // clicks again.
    if (!ToolButton1->isEnabled()) {
        if (Messages::confirm(QStringLiteral("是否停止新增,并选择要修改分类！")))
            abandon();
        return;
    }
    ToolButton3->setEnabled(false);
    // The change starts from the partner as stored now, not as the list read it.
    if (!ado_wldw->isActive() || ado_wldw->isEmpty() || !StoredRecord::rereadCurrent(*ado_wldw)) {
        // Without a row to edit the mode is taken back, or later clicks on change would stop at
        // the check above.
        ToolButton3->setEnabled(true);
        return;
    }
    ado_wldw->edit();
    auto* editor = WindowRegistry::instance<Tfrm_wlzl>();
    editor->BitBtn1->setEnabled(true);
    editor->BitBtn2->setEnabled(true);
    // The code stays fixed during a change, because documents name the partner by it.
    editor->DBEditEh1->setEnabled(false);
    editor->showModal();
}

void Tfrm_wldwzl::deletePartner()
{
    // The delete has a right of its own, as in every other master file.
    if (!HasRight(QStringLiteral("070202"), G.LoginUserId))
        return;
    if (TabSheet1->editing()) {
        if (Messages::confirm(QStringLiteral("是否中止当前操作！")))
            abandon();
        return;
    }
    if (!ado_wldw->isActive() || ado_wldw->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("您确定要删除吗？删除后不可恢复！")))
        return;
    // Kept while a document names it: the partner is held while the documents are looked at, so
    // that a document saved meanwhile naming it is either seen here or waits for the delete.
    // Deleted only as it was read: a partner that another workstation changed or deleted since
    // is refused, and the list shows it as stored.
    const QVariant key = StoredRecord::readKey(*ado_wldw);
    const QString code = ado_wldw->str(QStringLiteral("bh"));
    bool inUse = false;
    try {
        // A run that lost a deadlock or serialization failure to another workstation is run again.
        Database& db = *ado_wldw->database();
        db.writeRetrying([&] {
            Transaction transaction(db);
            inUse = IsRecordInUseHeld(QStringLiteral("wldw"), code);
            // When the partner is in use, neither the removal nor the commit is reached, and the
            // message follows after the run.
            if (!inUse) {
                RemoveStoredRow(*ado_wldw);
                transaction.commit();
            }
        });
    } catch (const DbError& e) {
        if (e.isStale()) {
            StoredRecord::refuse(e, *ado_wldw, key);
            return;
        }
        // Gives up whatever the failed run left pending in the list before the error is shown.
        ado_wldw->cancelBatch();
        Messages::error(e.message());
        return;
    }
    if (inUse)
        Messages::information(QStringLiteral("该单位已被使用，不能删除！"));
}

void Tfrm_wldwzl::sys_gysxz()
{
    if (!ado_wldw->isActive() || ado_wldw->isEmpty())
        return;
    // The window closes only after the code and name were written to the target; otherwise the
    // picker stays open.
    if (!PickTargets::writeHeader(QStringLiteral("wldw"), G.PickTarget, ado_wldw->str(QStringLiteral("bh")),
                                  ado_wldw->str(QStringLiteral("mc"))))
        return;
    close();
}

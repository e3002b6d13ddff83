/*
 * Runs the goods window, whose toolbar handlers act either on the category tree in TabSheet1 or on
 * the goods list in ado_spda, depending on onGoodsPage(). Adding or changing goods puts ado_spda
 * into append or edit state and then shows the modal editor Tfrm_spzl. Disabled ToolButton1 and
 * ToolButton3 mark a running add or change, and the other methods test them before touching the
 * data set. The window also serves as a picker: showAsPicker shows it modally and daxz writes the
 * current goods to the target named by G.PickTarget. Closing drops whatever is still pending.
 */
#include "Tfrm_spda.h"

#include "CategoryTree.h"
#include "DataSource.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "PickTargets.h"
#include "PrintService.h"
#include "Rights.h"
#include "SharedChecks.h"
#include "StoredRecord.h"
#include "Tdm.h"
#include "Tfrm_spzl.h"
#include "WindowRegistry.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {
// Describes the window for the base class constructor, which runs before this class has members of
// its own to configure.
CategorizedMasterSpec goodsWindow()
{
    CategorizedMasterSpec spec;
    spec.caption = QStringLiteral("商品档案");
    spec.size = QSize(920, 600);
    spec.buttons = {QStringLiteral("新增"), QStringLiteral("删除"), QStringLiteral("修改"), QStringLiteral("保存"),
                    QStringLiteral("查询"), QStringLiteral("打印"), QStringLiteral("退出")};
    CategoryTreeConfig& categories = spec.categories;
    categories.table = QStringLiteral("spfl");
    categories.rootText = QStringLiteral("商品分类");
    categories.dataSetName = QStringLiteral("ado_fl");
    categories.codeTitle = QStringLiteral("编码");
    categories.nameTitle = QStringLiteral("商品分类");
    // These are the same right codes that addGoods, deleteGoods and changeGoods check for the
    // goods themselves.
    categories.rightNew = QStringLiteral("070101");
    categories.rightDelete = QStringLiteral("070102");
    categories.rightChange = QStringLiteral("070103");
    categories.useTable = QStringLiteral("spda");

    spec.categoryPage = QStringLiteral("商品分类");
    spec.listPage = QStringLiteral("商品档案");
    spec.treeWidth = 220;
    return spec;
}
} // namespace

Tfrm_spda::Tfrm_spda(QWidget* parent) : CategorizedMasterWindow(goodsWindow(), parent)
{
    ado_spda = dm->query(QStringLiteral("ado_spda"));
    ds_spda = new DataSource(ado_spda, this);
    addCodeAndNameColumns(QStringLiteral("商品编码"), 90, QStringLiteral("spmc"), QStringLiteral("商品名称"));
    DBGridEh2->addColumn(QStringLiteral("gg"), QStringLiteral("规格"), 110);
    DBGridEh2->addColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50);
    DBGridEh2->addColumn(QStringLiteral("xsdj"), QStringLiteral("单价"), 70);
    DBGridEh2->addColumn(QStringLiteral("lxmc"), QStringLiteral("所属类别"), 90);
    DBGridEh2->addColumn(QStringLiteral("bz"), QStringLiteral("备注"), 120);
    finishList(ds_spda);
}

// The goods page is selected before showModal so that FormShow takes its goods branch. The hint is
// removed again after the modal loop, which also covers leaving without a pick.
int Tfrm_spda::showAsPicker()
{
    setPickHint(true);
    AddTreeItem(TreeView2);
    selectPage(TabSheet2);
    const int result = showModal();
    setPickHint(false);
    return result;
}

void Tfrm_spda::loadAllGoods()
{
    ado_spda->open(QStringLiteral("select * from spda order by bh"));
}

void Tfrm_spda::FormShow()
{
    // The sale price in the money format of the documents' price columns.
    DBGridEh2->column(QStringLiteral("xsdj"))->displayFormat = G.MoneyFormat;
    // The format is set at each showing, so a G.MoneyFormat changed in the meantime is taken up
    // the next time the window is shown.
    DBGridEh2->applyColumns();
    if (onGoodsPage()) {
        AddTreeItem(TreeView2);
        loadAllGoods();
        DBGridEh2->setFocus();
    } else {
        AddTreeItem(TreeView1);
        TabSheet1->loadAll();
    }
}

// Drops pending work on both pages. Closing needs it, and so does addGoods when the user gives up
// a category change.
void Tfrm_spda::abandon()
{
    TabSheet1->abandon();
    if (ado_spda->isActive() && ado_spda->hasPendingChanges())
        ado_spda->cancelBatch();
}

bool Tfrm_spda::FormCloseQuery()
{
    // Closing by the close box asks nothing and drops a pending add or change.
    abandon();
    return true;
}

// Ignored while ToolButton3 is disabled, because opening ado_spda again would replace the rows
// under a running change. The root lists all goods. Another node matches lxbm by prefix, so goods
// filed under longer codes that begin with the node's code are listed too.
void Tfrm_spda::TreeView2Change()
{
    QTreeWidgetItem* node = TreeView2->currentItem();
    if (!node || !ToolButton3->isEnabled())
        return;
    if (CategoryTree::isRoot(node)) {
        loadAllGoods();
        return;
    }
    ado_spda->open(QStringLiteral("select * from spda where lxbm %1 :prefix order by bh")
                       .arg(dm->ADOConnection1->likeOperator()),
                   {{"prefix", CategoryTree::prefixPattern(CategoryTree::codeOf(node))}});
}

void Tfrm_spda::ToolButton1Click()
{
    if (onGoodsPage())
        addGoods();
    else
        TabSheet1->add();
}

void Tfrm_spda::ToolButton2Click()
{
    if (onGoodsPage())
        deleteGoods();
    else
        TabSheet1->remove();
}

void Tfrm_spda::ToolButton3Click()
{
    if (onGoodsPage())
        changeGoods();
    else
        TabSheet1->change();
}

void Tfrm_spda::ToolButton4Click()
{
    // Goods are saved by their editor; 保存 acts on the categories.
    if (!onGoodsPage())
        TabSheet1->save();
}

void Tfrm_spda::ToolButton5Click()
{
    if (onGoodsPage())
        WindowRegistry::open(QStringLiteral("Tfrm_spdacx"));
}

void Tfrm_spda::ToolButton6Click()
{
    if (!onGoodsPage())
        return;
    // The report key is set first because it is handed over through the global state, not as an
    // argument.
    G.PrintReportKey = QStringLiteral("spda");
    OpenPrintForm(ado_spda);
}

// Asks only when the category page has an edit open. In the other case close() leads to
// FormCloseQuery, which drops pending goods changes without a question.
void Tfrm_spda::ToolButton7Click()
{
    if (TabSheet1->editing()) {
        if (!Messages::confirm(QStringLiteral("是否中止当前操作,并关闭！")))
            return;
        abandon();
    }
    close();
}

// Appends a goods record to the list's own data set, presets it and leaves the rest to the modal
// editor. A category change still open is given up first, after the user agrees.
void Tfrm_spda::addGoods()
{
    if (!HasRight(QStringLiteral("070101"), G.LoginUserId))
        return;
    if (!ToolButton1->isEnabled())
        return;
    if (TabSheet1->changing()) {
        if (!Messages::confirm(QStringLiteral("是否停止修改,并新增！")))
            return;
        abandon();
    }
    ToolButton1->setEnabled(false);
    if (!ado_spda->isActive())
        loadAllGoods();
    ado_spda->append();
    // Only a category without children is preset. With the root, a parent category or nothing
    // selected, lxbm is not set here.
    QTreeWidgetItem* node = TreeView2->currentItem();
    if (node && !CategoryTree::isRoot(node) && node->childCount() == 0)
        ado_spda->setValue(QStringLiteral("lxbm"), CategoryTree::codeOf(node));
    for (const char* field : {"sbz", "bbz", "maxkc", "minkc"})
        ado_spda->setValue(QString::fromLatin1(field), 0);
    // The code box is made writable before the editor is shown, since new goods need a code;
    // changeGoods leaves the box as it finds it.
    auto* editor = WindowRegistry::instance<Tfrm_spzl>();
    editor->DBEditEh1->setEnabled(true);
    editor->DBEditEh1->setReadOnly(false);
    editor->showModal();
}

void Tfrm_spda::changeGoods()
{
    if (!HasRight(QStringLiteral("070103"), G.LoginUserId))
        return;
    if (!ToolButton3->isEnabled())
        return;
    // Disabled before the reread and enabled again if there is nothing to change or the reread
    // fails; otherwise the window would stay marked as changing. The three tests run left to
    // right, so rereadCurrent is called only with an open, non-empty list.
    ToolButton3->setEnabled(false);
    // The change starts from the goods as stored now, not as the list read them.
    if (!ado_spda->isActive() || ado_spda->isEmpty() || !StoredRecord::rereadCurrent(*ado_spda)) {
        ToolButton3->setEnabled(true);
        return;
    }
    ado_spda->edit();
    WindowRegistry::instance<Tfrm_spzl>()->showModal();
}

// Refused while an add or a change is running. After the confirmation, the in-use check and the
// removal share one transaction.
void Tfrm_spda::deleteGoods()
{
    if (!HasRight(QStringLiteral("070102"), G.LoginUserId))
        return;
    if (!ToolButton1->isEnabled() || !ToolButton3->isEnabled() || !ado_spda->isActive() || ado_spda->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("您确定要删除吗？删除后不可恢复！")))
        return;
    // Deleted only as they were read: goods that another workstation changed or deleted since
    // are refused, and the list shows them as stored. The in-use check runs inside the delete,
    // with the goods locked, so that a document saved meanwhile keeps them.
    const QVariant key = StoredRecord::readKey(*ado_spda);
    // Key and code are taken before the removal, while the current row is still the one the user
    // confirmed.
    const QString code = ado_spda->str(QStringLiteral("bh"));
    // Declared outside the lambda because the result is needed after the transaction. Each run
    // assigns it afresh, so a repeated run does not keep the answer of the failed one.
    bool inUse = false;
    try {
        // A run that lost a deadlock or serialization failure to another workstation is run again.
        Database& db = *dm->ADOConnection1;
        db.writeRetrying([&] {
            Transaction transaction(db);
            inUse = IsRecordInUseHeld(QStringLiteral("spda"), code);
            if (!inUse) {
                RemoveStoredRow(*ado_spda);
                transaction.commit();
            }
        });
    } catch (const DbError& e) {
        if (e.isStale()) {
            StoredRecord::refuse(e, *ado_spda, key);
            return;
        }
        // An error other than a stale row drops the pending change from the list before the
        // message is shown.
        ado_spda->cancelBatch();
        Messages::error(e.message());
        return;
    }
    if (inUse)
        Messages::information(QStringLiteral("该产品已被使用，不能删除！"));
}

// Does nothing on an empty list or when G.PickTarget has no goods writer, so a double-click in the
// window opened for maintenance neither writes nor closes it.
void Tfrm_spda::daxz()
{
    if (!ado_spda->isActive() || ado_spda->isEmpty())
        return;
    const PickTargets::GoodsWriter writer = PickTargets::goodsTarget(G.PickTarget);
    if (!writer)
        return;
    writer(ado_spda);
    setPickHint(false);
    close();
}

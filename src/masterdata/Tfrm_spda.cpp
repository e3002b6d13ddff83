#include "Tfrm_spda.h"

#include "CategoryTree.h"
#include "DataSource.h"
#include "DbError.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "PickTargets.h"
#include "PrintService.h"
#include "Rights.h"
#include "SharedChecks.h"
#include "Tdm.h"
#include "Tfrm_spzl.h"
#include "WindowRegistry.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_spda::Tfrm_spda(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("商品档案"));
    resize(920, 600);

    auto* bar = makeToolBar(this);
    ToolButton1 = addToolButton(bar, "ToolButton1", QStringLiteral("新增"));
    ToolButton2 = addToolButton(bar, "ToolButton2", QStringLiteral("删除"));
    ToolButton3 = addToolButton(bar, "ToolButton3", QStringLiteral("修改"));
    ToolButton4 = addToolButton(bar, "ToolButton4", QStringLiteral("保存"));
    ToolButton5 = addToolButton(bar, "ToolButton5", QStringLiteral("查询"));
    ToolButton6 = addToolButton(bar, "ToolButton6", QStringLiteral("打印"));
    ToolButton7 = addToolButton(bar, "ToolButton7", QStringLiteral("退出"));

    CategoryTreeConfig categories;
    categories.table = QStringLiteral("spfl");
    categories.rootText = QStringLiteral("商品分类");
    categories.dataSetName = QStringLiteral("ado_fl");
    categories.codeTitle = QStringLiteral("编码");
    categories.nameTitle = QStringLiteral("商品分类");
    categories.rightNew = QStringLiteral("070101");
    categories.rightDelete = QStringLiteral("070102");
    categories.rightChange = QStringLiteral("070103");
    categories.useTable = QStringLiteral("spda");
    categories.renameKind = QStringLiteral("spfl");

    PageControl1 = new QTabWidget;
    TabSheet1 = new CategoryTree(categories, ToolButton1, ToolButton3);
    TreeView1 = TabSheet1->TreeView1;
    DBGridEh1 = TabSheet1->DBGridEh1;

    ado_spda = dm->query(QStringLiteral("ado_spda"));
    ds_spda = new DataSource(ado_spda, this);
    TabSheet2 = new QWidget;
    TreeView2 = new QTreeWidget;
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    DBGridEh2 = new Grid;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    GridColumn& code = DBGridEh2->addColumn(QStringLiteral("bh"), QStringLiteral("商品编码"), 90);
    code.footer = GridFooterKind::Text;
    code.footerText = QStringLiteral("合计：");
    DBGridEh2->addColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 200).footer = GridFooterKind::Count;
    DBGridEh2->addColumn(QStringLiteral("gg"), QStringLiteral("规格"), 110);
    DBGridEh2->addColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50);
    DBGridEh2->addColumn(QStringLiteral("xsdj"), QStringLiteral("单价"), 70);
    DBGridEh2->addColumn(QStringLiteral("lxmc"), QStringLiteral("所属类别"), 90);
    DBGridEh2->addColumn(QStringLiteral("bz"), QStringLiteral("备注"), 120);
    DBGridEh2->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh2->applyColumns();
    DBGridEh2->setDataSource(ds_spda);
    DBGridEh2->setGridReadOnly(true);
    auto* splitter = new QSplitter;
    splitter->addWidget(TreeView2);
    splitter->addWidget(DBGridEh2);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 680});
    auto* goodsLayout = new QVBoxLayout(TabSheet2);
    goodsLayout->setContentsMargins(0, 0, 0, 0);
    goodsLayout->addWidget(splitter);

    PageControl1->addTab(TabSheet1, QStringLiteral("商品分类"));
    PageControl1->addTab(TabSheet2, QStringLiteral("商品档案"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(PageControl1);

    connect(ToolButton1, &QToolButton::clicked, this, &Tfrm_spda::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &Tfrm_spda::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &Tfrm_spda::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &Tfrm_spda::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &Tfrm_spda::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &Tfrm_spda::ToolButton6Click);
    connect(ToolButton7, &QToolButton::clicked, this, &Tfrm_spda::ToolButton7Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(TreeView2, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node)
            TreeView2Change();
    });
    connect(DBGridEh2, &Grid::rowDoubleClicked, this, [this] { daxz(); });
    DBGridEh2->setEnterHook([this](int, const QString&) {
        daxz();
        return true;
    });
}

void Tfrm_spda::AddTreeItem(QTreeWidget* view)
{
    TabSheet1->AddTreeItem(view);
}

void Tfrm_spda::selectPage(QWidget* page)
{
    const QSignalBlocker blocker(PageControl1);
    PageControl1->setCurrentWidget(page);
}

bool Tfrm_spda::onGoodsPage() const
{
    return PageControl1->currentWidget() == TabSheet2;
}

void Tfrm_spda::setPickHint(bool on)
{
    DBGridEh2->setToolTip(on ? QStringLiteral("双击或回车选择") : QString());
}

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
    if (onGoodsPage()) {
        AddTreeItem(TreeView2);
        loadAllGoods();
        DBGridEh2->setFocus();
    } else {
        AddTreeItem(TreeView1);
        TabSheet1->loadAll();
    }
}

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

void Tfrm_spda::PageControl1Change()
{
    if (m_switching)
        return;
    if (onGoodsPage()) {
        if (TabSheet1->editing()) {
            if (!Messages::confirm(QStringLiteral("是否中止当前操作！"))) {
                m_switching = true;
                PageControl1->setCurrentWidget(TabSheet1);
                m_switching = false;
                return;
            }
            TabSheet1->abandon();
            AddTreeItem(TreeView2);  // the goods grid keeps its rows
            return;
        }
        AddTreeItem(TreeView2);
        loadAllGoods();
    } else if (!TabSheet1->editing()) {
        AddTreeItem(TreeView1);
    }
}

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
    G.PrintReportKey = QStringLiteral("spda");
    OpenPrintForm(ado_spda);
}

void Tfrm_spda::ToolButton7Click()
{
    if (TabSheet1->editing()) {
        if (!Messages::confirm(QStringLiteral("是否中止当前操作,并关闭！")))
            return;
        abandon();
    }
    close();
}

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
    QTreeWidgetItem* node = TreeView2->currentItem();
    if (node && !CategoryTree::isRoot(node) && node->childCount() == 0)
        ado_spda->setValue(QStringLiteral("lxbm"), CategoryTree::codeOf(node));
    for (const char* field : {"sbz", "bbz", "maxkc", "minkc"})
        ado_spda->setValue(QString::fromLatin1(field), 0);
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
    ToolButton3->setEnabled(false);
    if (!ado_spda->isActive() || ado_spda->isEmpty()) {
        ToolButton3->setEnabled(true);
        return;
    }
    ado_spda->edit();
    WindowRegistry::instance<Tfrm_spzl>()->showModal();
}

void Tfrm_spda::deleteGoods()
{
    if (!HasRight(QStringLiteral("070102"), G.LoginUserId))
        return;
    if (!ToolButton1->isEnabled() || !ToolButton3->isEnabled() || !ado_spda->isActive() || ado_spda->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("您确定要删除吗？删除后不可恢复！")))
        return;
    if (IsRecordInUse(QStringLiteral("spda"), ado_spda->str(QStringLiteral("bh")))) {
        Messages::information(QStringLiteral("该产品已被使用，不能删除！"));
        return;
    }
    try {
        ado_spda->remove();
        ado_spda->updateBatch();
    } catch (const DbError& e) {
        ado_spda->cancelBatch();
        Messages::error(e.message());
    }
}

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

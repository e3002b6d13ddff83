/*
 * Maintains the income and expense items and also serves as their picker. The tree, grid, dataset
 * and editing state belong to the CategoryTree page, and the tool buttons pass their work on to
 * it. As a picker, Enter or a double-click leads to daxz, which uses G.PickTarget to find the
 * document lines that receive the item. Picking is held back while an entry is being edited.
 */
#include "Tfrm_szxm.h"

#include "CategoryTree.h"
#include "DocumentWindow.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "PrintService.h"
#include "Query.h"
#include "Tdm.h"

#include <QTabWidget>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_szxm::Tfrm_szxm(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("收支项目"));
    resize(760, 520);
    auto* bar = makeToolBar(this);
    ToolButton1 = addToolButton(bar, "ToolButton1", QStringLiteral("新增"));
    ToolButton2 = addToolButton(bar, "ToolButton2", QStringLiteral("删除"));
    ToolButton3 = addToolButton(bar, "ToolButton3", QStringLiteral("修改"));
    ToolButton4 = addToolButton(bar, "ToolButton4", QStringLiteral("保存"));
    ToolButton5 = addToolButton(bar, "ToolButton5", QStringLiteral("打印"));
    ToolButton6 = addToolButton(bar, "ToolButton6", QStringLiteral("退出"));

    CategoryTreeConfig items;
    items.table = QStringLiteral("szfl");
    items.rootText = QStringLiteral("收支项目");
    items.dataSetName = QStringLiteral("ado_szxm");
    items.codeTitle = QStringLiteral("编码");
    items.nameTitle = QStringLiteral("收支项目");
    items.rightNew = QStringLiteral("070801");
    items.rightDelete = QStringLiteral("070802");
    items.rightChange = QStringLiteral("070803");
    items.duplicateTest = false;

    PageControl1 = new QTabWidget;
    // The page gets the two buttons at construction, so the toolbar has to be built first.
    TabSheet1 = new CategoryTree(items, ToolButton1, ToolButton3);
    PageControl1->addTab(TabSheet1, QStringLiteral("收支项目"));
    // These three are shortcuts to what the page already holds, and can be set only once it
    // exists.
    TreeView1 = TabSheet1->TreeView1;
    DBGridEh1 = TabSheet1->DBGridEh1;
    ado_szxm = TabSheet1->dataSet();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(PageControl1);

    connect(ToolButton1, &QToolButton::clicked, this, &Tfrm_szxm::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &Tfrm_szxm::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &Tfrm_szxm::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &Tfrm_szxm::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &Tfrm_szxm::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &Tfrm_szxm::ToolButton6Click);
    // Enter on an item while nothing is being entered picks it.
    DBGridEh1->setEnterHook([this](int, const QString& field) {
        // The order matters: the page's own handler gets Enter first, then an edit in progress
        // leaves the key to the grid by returning false, and only then is the item picked.
        if (TabSheet1->DBGridEh1KeyPress(field))
            return true;
        if (TabSheet1->editing())
            return false;
        daxz();
        return true;
    });
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        if (!TabSheet1->editing())
            daxz();
    });
}

// Tfrm_szxmcx uses this mapping too, so a further document type that picks items needs its key
// added here for both windows.
Query* Tfrm_szxm::itemLineTarget(const QString& key)
{
    if (key == QLatin1String("qtsrd"))
        return dm->query(QStringLiteral("ado_qtsrdmx"));
    if (key == QLatin1String("qtzcd"))
        return dm->query(QStringLiteral("ado_qtzcdmx"));
    return nullptr;
}

int Tfrm_szxm::showAsPicker()
{
    return showModal();
}

void Tfrm_szxm::AddTreeItem(QTreeWidget* view)
{
    TabSheet1->AddTreeItem(view);
}

// The tree is built and the items loaded at every showing, so changes made elsewhere in the
// meantime appear.
void Tfrm_szxm::FormShow()
{
    AddTreeItem(TreeView1);
    TabSheet1->loadAll();
}

// Gives up an unfinished entry without a question; the question is asked in ToolButton6Click,
// before close is called.
bool Tfrm_szxm::FormCloseQuery()
{
    TabSheet1->abandon();
    return true;
}

void Tfrm_szxm::ToolButton1Click()
{
    TabSheet1->add();
}

void Tfrm_szxm::ToolButton2Click()
{
    TabSheet1->remove();
}

void Tfrm_szxm::ToolButton3Click()
{
    TabSheet1->change();
}

void Tfrm_szxm::ToolButton4Click()
{
    TabSheet1->save();
}

void Tfrm_szxm::ToolButton5Click()
{
    // The key has to be set before the print form opens.
    G.PrintReportKey = QStringLiteral("szxm");
    OpenPrintForm(ado_szxm);
}

void Tfrm_szxm::ToolButton6Click()
{
    if (!TabSheet1->askAbandon(QStringLiteral("是否中止当前操作,并关闭！")))
        return;
    close();
}

// Puts the current item on the document line and closes. It does nothing when G.PickTarget is no
// item document, as with "pospz", when the lines are not open, or when there is no item to take.
void Tfrm_szxm::daxz()
{
    Query* lines = itemLineTarget(G.PickTarget);
    if (!lines || !lines->isActive() || !ado_szxm->isActive() || ado_szxm->isEmpty())
        return;
    DocumentWindow::fillItemLine(lines, ado_szxm->str(QStringLiteral("bm")).trimmed(), ado_szxm->str(QStringLiteral("flmc")));
    close();
}

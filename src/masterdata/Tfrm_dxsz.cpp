/*
 * Maintains the regions as a category tree with a grid. The window supplies the toolbar, the
 * table, the titles and the rights codes, while CategoryTree does the adding, deleting, changing
 * and saving, so those clicks are passed straight on. Only printing and leaving have steps of
 * their own here. A showing fills the tree and then loads the records; closing abandons whatever
 * is unfinished.
 */
#include "Tfrm_dxsz.h"

#include "CategoryTree.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Messages.h"
#include "PrintService.h"

#include <QTabWidget>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_dxsz::Tfrm_dxsz(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("地区设置"));
    resize(760, 520);
    auto* bar = makeToolBar(this);
    ToolButton1 = addToolButton(bar, "ToolButton1", QStringLiteral("新增"));
    ToolButton2 = addToolButton(bar, "ToolButton2", QStringLiteral("删除"));
    ToolButton3 = addToolButton(bar, "ToolButton3", QStringLiteral("修改"));
    ToolButton4 = addToolButton(bar, "ToolButton4", QStringLiteral("保存"));
    ToolButton5 = addToolButton(bar, "ToolButton5", QStringLiteral("打印"));
    ToolButton6 = addToolButton(bar, "ToolButton6", QStringLiteral("退出"));

    CategoryTreeConfig regions;
    regions.table = QStringLiteral("dxfl");
    regions.rootText = QStringLiteral("地区设置");
    regions.dataSetName = QStringLiteral("ado_dxsz");
    regions.codeTitle = QStringLiteral("编码");
    regions.nameTitle = QStringLiteral("地区设置");
    regions.rightNew = QStringLiteral("070601");
    regions.rightDelete = QStringLiteral("070602");
    regions.rightChange = QStringLiteral("070603");
    regions.duplicateTest = false;
    regions.enterMovesToName = false;
    regions.emptyChangeMessage = false;

    PageControl1 = new QTabWidget;
    // The tree is handed the 新增 and 修改 buttons themselves, so the toolbar must be built before it.
    TabSheet1 = new CategoryTree(regions, ToolButton1, ToolButton3);
    PageControl1->addTab(TabSheet1, QStringLiteral("地区设置"));
    // These three point at what the tree holds, not at copies: they can be set only once it exists
    // and must not be used after it is gone.
    TreeView1 = TabSheet1->TreeView1;
    DBGridEh1 = TabSheet1->DBGridEh1;
    ado_dxsz = TabSheet1->dataSet();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(PageControl1);

    connect(ToolButton1, &QToolButton::clicked, this, &Tfrm_dxsz::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &Tfrm_dxsz::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &Tfrm_dxsz::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &Tfrm_dxsz::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &Tfrm_dxsz::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &Tfrm_dxsz::ToolButton6Click);
}

void Tfrm_dxsz::AddTreeItem(QTreeWidget* view)
{
    TabSheet1->AddTreeItem(view);
}

void Tfrm_dxsz::FormShow()
{
    AddTreeItem(TreeView1);
    TabSheet1->loadAll();
}

bool Tfrm_dxsz::FormCloseQuery()
{
    // No question is asked at this point and the closing is not held up; 退出 puts its question
    // earlier, before it calls close().
    TabSheet1->abandon();
    return true;
}

void Tfrm_dxsz::ToolButton1Click()
{
    TabSheet1->add();
}

void Tfrm_dxsz::ToolButton2Click()
{
    TabSheet1->remove();
}

void Tfrm_dxsz::ToolButton3Click()
{
    TabSheet1->change();
}

void Tfrm_dxsz::ToolButton4Click()
{
    TabSheet1->save();
}

void Tfrm_dxsz::ToolButton5Click()
{
    // The key is global and other lists set it too, so it must be set before the print form opens,
    // or the last list's key would still stand. It is dxsz here, not the table name dxfl.
    G.PrintReportKey = QStringLiteral("dxsz");
    OpenPrintForm(ado_dxsz);
}

void Tfrm_dxsz::ToolButton6Click()
{
    // A false answer leaves the window open with the operation still under way; otherwise close()
    // follows.
    if (!TabSheet1->askAbandon(QStringLiteral("是否中止当前操作,并关闭！")))
        return;
    close();
}

/*
 * Builds a window with a categories page and a records page, and routes its button, tree and grid
 * signals to handlers that subclasses implement. The constructor makes the widgets and
 * connections; the subclass then adds its grid columns and calls finishList to bind them to the
 * records. Switching to the records page rebuilds its tree and reloads the list, and choosing a
 * node there runs TreeView2Change. An add or change under way on the categories page has to be
 * given up first, or the switch is undone.
 */
#include "CategorizedMasterWindow.h"

#include "DataSource.h"
#include "FormWidgets.h"
#include "Grid.h"
#include "Messages.h"
#include "ReleaseRows.h"
#include "WaitBox.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace FormWidgets;

CategorizedMasterWindow::CategorizedMasterWindow(const CategorizedMasterSpec& spec, QWidget* parent) : Form(parent)
{
    setWindowTitle(spec.caption);
    resize(spec.size);

    auto* bar = makeToolBar(this);
    QToolButton** buttons[] = {&ToolButton1, &ToolButton2, &ToolButton3, &ToolButton4,
                               &ToolButton5, &ToolButton6, &ToolButton7};
    // value() yields an empty caption when the spec lists fewer than seven; i = 2 makes
    // ToolButton3 with the third caption.
    for (int i = 0; i < 7; ++i)
        *buttons[i] = addToolButton(bar, qPrintable(QStringLiteral("ToolButton%1").arg(i + 1)), spec.buttons.value(i));

    PageControl1 = new QTabWidget;
    // CategoryTree reads its adding and changing states from whether these two buttons are
    // enabled. They must exist before this call, and disabling one elsewhere would count as an
    // edit in progress.
    TabSheet1 = new CategoryTree(spec.categories, ToolButton1, ToolButton3);
    TreeView1 = TabSheet1->TreeView1;
    DBGridEh1 = TabSheet1->DBGridEh1;

    TabSheet2 = new QWidget;
    TreeView2 = new QTreeWidget;
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    DBGridEh2 = new Grid;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    auto* splitter = new QSplitter;
    splitter->addWidget(TreeView2);
    splitter->addWidget(DBGridEh2);
    splitter->setStretchFactor(1, 1);
    // A window 800 wide with the default treeWidth of 200 starts with panes of 200 and 600.
    splitter->setSizes({spec.treeWidth, spec.size.width() - spec.treeWidth});
    auto* listLayout = new QVBoxLayout(TabSheet2);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(splitter);

    PageControl1->addTab(TabSheet1, spec.categoryPage);
    PageControl1->addTab(TabSheet2, spec.listPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(PageControl1);

    // Handlers are virtual: the connections reach the window's own.
    connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
    connect(ToolButton4, &QToolButton::clicked, this, [this] { ToolButton4Click(); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { ToolButton5Click(); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    connect(ToolButton7, &QToolButton::clicked, this, [this] { ToolButton7Click(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    // Rebuilding the tree does not load records through here: buildTree blocks the view's signals
    // and leaves no current node, so the next node chosen counts as a change even if it is the
    // same category.
    connect(TreeView2, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (!node)
            return;
        // The records of the category chosen: the wait box says when they take their time.
        const WaitBox::Scope wait(this);
        TreeView2Change();
    });
    connect(DBGridEh2, &Grid::rowDoubleClicked, this, [this] { pick(); });
    DBGridEh2->setEnterHook([this](int, const QString&) {
        pick();
        return true;
    });
}

void CategorizedMasterWindow::addCodeAndNameColumns(const QString& codeTitle, int codeWidth, const QString& nameField,
                                                    const QString& nameTitle)
{
    GridColumn& code = DBGridEh2->addColumn(QStringLiteral("bh"), codeTitle, codeWidth);
    code.footer = GridFooterKind::Text;
    code.footerText = QStringLiteral("合计：");
    DBGridEh2->addColumn(nameField, nameTitle, 200).footer = GridFooterKind::Count;
}

// The record source must not be null, since its data set is taken here.
void CategorizedMasterWindow::finishList(DataSource* records)
{
    DBGridEh2->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh2->applyColumns();
    DBGridEh2->setDataSource(records);
    DBGridEh2->setGridReadOnly(true);
    // Opens at least at its own size and wide enough for the records' columns beside the category
    // tree, as far as the screen goes.
    setDesignSize(size());
    // The records are read whenever the records page is shown: a closed window holds none.
    ReleaseRowsWhenClosed(this, {records->dataSet()});
}

void CategorizedMasterWindow::AddTreeItem(QTreeWidget* view)
{
    // Both views show the same category table; only a rebuild of TreeView1 also clears the parent
    // remembered for a new category.
    TabSheet1->AddTreeItem(view);
}

void CategorizedMasterWindow::selectPage(QWidget* page)
{
    // With the signal blocked, PageControl1Change does not run, so selecting a page here neither
    // builds its tree nor loads its list.
    const QSignalBlocker blocker(PageControl1);
    PageControl1->setCurrentWidget(page);
}

bool CategorizedMasterWindow::onListPage() const
{
    return PageControl1->currentWidget() == TabSheet2;
}

void CategorizedMasterWindow::setPickHint(bool on)
{
    DBGridEh2->setToolTip(on ? QStringLiteral("双击或回车选择") : QString());
}

void CategorizedMasterWindow::PageControl1Change()
{
    if (m_switching)
        return;
    // The signal comes after the tab has changed, so this tests the page arrived at, not the one
    // left.
    if (onListPage()) {
        if (TabSheet1->editing()) {
            if (!Messages::confirm(QStringLiteral("是否中止当前操作！"))) {
                // Going back raises currentChanged again at once; the flag makes that nested call
                // return at the top.
                m_switching = true;
                PageControl1->setCurrentWidget(TabSheet1);
                m_switching = false;
                return;
            }
            // Cancels the pending row and enables both buttons again, so editing() is false from
            // here on.
            TabSheet1->abandon();
            AddTreeItem(TreeView2);  // the records keep their rows
            return;
        }
        const WaitBox::Scope wait(this);
        // The fresh tree has no node chosen, which agrees with reloadList loading every record
        // instead of one category's.
        AddTreeItem(TreeView2);
        reloadList();
    } else if (!TabSheet1->editing()) {
        // Skipped during an edit, because a rebuild deletes the nodes and forgets the one a new
        // category is being added under.
        AddTreeItem(TreeView1);
    }
}

/*
 * Lists the rows of ywhz whose djlx is "04" in a read-only grid and lets the user add, change,
 * delete and print them. The constructor ties one dataset, ado_szzhqc, to the grid, and the editor
 * window works on the current row of that same dataset. Adding or changing therefore puts the
 * dataset into insert or edit state first, raises m_entry and only then opens the editor. Deleting
 * is done here, as a batch update that is refused when the stored row has changed meanwhile.
 * Changing and deleting are allowed only to the user whose name stands in zdr.
 */
#include "Tfrm_szzhqclb.h"

#include "DataSource.h"
#include "DbError.h"
#include "DisplayFormats.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "OperationLog.h"
#include "PrintService.h"
#include "PrintVariables.h"
#include "Query.h"
#include "RightTargets.h"
#include "SharedChecks.h"
#include "StoredRecord.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QDate>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_szzhqclb::Tfrm_szzhqclb(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("收支帐户期初列表"));
    setDesignSize(QSize(620, 420));
    auto* bar = makeToolBar(this);
    ToolButton1 = addToolButton(bar, "ToolButton1", QStringLiteral("新增"));
    ToolButton2 = addToolButton(bar, "ToolButton2", QStringLiteral("删除"));
    ToolButton3 = addToolButton(bar, "ToolButton3", QStringLiteral("修改"));
    bar->addSeparator();
    ToolButton5 = addToolButton(bar, "ToolButton5", QStringLiteral("打印"));
    ToolButton6 = addToolButton(bar, "ToolButton6", QStringLiteral("格式"));
    ToolButton7 = addToolButton(bar, "ToolButton7", QStringLiteral("退出"));
    // The rights applied at login govern the buttons; the handlers test none.
    RightTargets::add(QStringLiteral("08010401"), ToolButton1);
    RightTargets::add(QStringLiteral("08010402"), ToolButton2);
    RightTargets::add(QStringLiteral("08010403"), ToolButton3);

    // The dataset is asked for by name from the data module, so the editor can reach the same rows
    // and the same current position.
    ado_szzhqc = dm->query(QStringLiteral("ado_szzhqc"));
    m_source = new DataSource(ado_szzhqc, this);
    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSource(m_source);
    // The text footer of this column labels the row that counts the entries under yhzh and adds up
    // the amounts under je.
    GridColumn& code = DBGridEh1->addColumn(QStringLiteral("yhzhid"), QStringLiteral("帐户编号"), 90);
    code.footer = GridFooterKind::Text;
    code.footerText = QStringLiteral("合计：");
    DBGridEh1->addColumn(QStringLiteral("yhzh"), QStringLiteral("帐户名称"), 160).footer = GridFooterKind::Count;
    GridColumn& amount = DBGridEh1->addColumn(QStringLiteral("je"), QStringLiteral("金额"), 110);
    amount.displayFormat = QStringLiteral("#,##0.00");
    amount.footer = GridFooterKind::Sum;
    DBGridEh1->addColumn(QStringLiteral("bz"), QStringLiteral("备注"), 180);
    // Values are changed through the editor, so every column is locked, and the loop covers a
    // column added above without further care. The columns must all exist before applyColumns()
    // runs.
    for (int i = 0; i < DBGridEh1->gridColumnCount(); ++i)
        DBGridEh1->columnAt(i).readOnly = true;
    DBGridEh1->applyColumns();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(DBGridEh1);

    connect(ToolButton1, &QToolButton::clicked, this, &Tfrm_szzhqclb::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &Tfrm_szzhqclb::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &Tfrm_szzhqclb::ToolButton3Click);
    connect(ToolButton5, &QToolButton::clicked, this, &Tfrm_szzhqclb::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &Tfrm_szzhqclb::ToolButton6Click);
    connect(ToolButton7, &QToolButton::clicked, this, &Tfrm_szzhqclb::ToolButton7Click);
}

void Tfrm_szzhqclb::reload()
{
    // Every row added here must carry djlx "04", or it vanishes from the list at the next reload.
    // Ordering by id shows the rows in the order of their ids.
    ado_szzhqc->open(QStringLiteral("select * from ywhz where djlx = :kind order by id"), {{"kind", QStringLiteral("04")}});
}

void Tfrm_szzhqclb::FormShow()
{
    reload();
    // The key "szzhqclb" is also what the print and format buttons hand on, so the three places
    // must keep the same text.
    ApplyDisplayFormat(QStringLiteral("szzhqclb"), DBGridEh1);
}

void Tfrm_szzhqclb::ToolButton1Click()
{
    // A row can be appended only to an open dataset, so the list is opened here if it was not yet.
    if (!ado_szzhqc->isActive())
        reload();
    // Raised before the dataset enters insert state, so that entryInProgress() is already true
    // when the editor opens. No handler here lowers it again; that takes a call of endEntry().
    m_entry = true;
    ado_szzhqc->append();
    // The editor has controls for the account, the amount and the remark only, so the other
    // columns of the new row get their values here. Of these, djlx makes reload() find the row,
    // and zdr decides later who may change or delete it.
    ado_szzhqc->setValue(QStringLiteral("sh"), 0);
    ado_szzhqc->setValue(QStringLiteral("xz"), 0);
    // The first ten characters are the length of a date such as 2026-12-01, so a time of day after
    // it is dropped.
    ado_szzhqc->setValue(QStringLiteral("rq"), G.WorkDate.left(10));
    ado_szzhqc->setValue(QStringLiteral("wlid"), QString());
    ado_szzhqc->setValue(QStringLiteral("wldw"), QString());
    ado_szzhqc->setValue(QStringLiteral("djlx"), QStringLiteral("04"));
    ado_szzhqc->setValue(QStringLiteral("zdr"), G.LoginUserName);
    ado_szzhqc->setValue(QStringLiteral("zdrid"), G.LoginUserId);
    ado_szzhqc->setValue(QStringLiteral("je"), 0);
    ado_szzhqc->setValue(QStringLiteral("dh"), QString());
    WindowRegistry::open(QStringLiteral("Tfrm_szzhqc"));
    WriteOperationLog(QStringLiteral("进入收支帐户期初"));
}

void Tfrm_szzhqclb::ToolButton3Click()
{
    if (!ado_szzhqc->isActive() || ado_szzhqc->isEmpty())
        return;
    // The change starts from the balance as stored now, not as the list read it.
    if (!StoredRecord::rereadCurrent(*ado_szzhqc))
        return;
    // Tested after the reread, so the name compared is the one stored now, and before edit(), so
    // that a refusal leaves the dataset in browse state and m_entry untouched.
    if (StrDiffers(ado_szzhqc->str(QStringLiteral("zdr")), G.LoginUserName)) {
        Messages::information(QStringLiteral("不能修改别人填制的单据！"));
        return;
    }
    m_entry = true;
    ado_szzhqc->edit();
    WindowRegistry::open(QStringLiteral("Tfrm_szzhqc"));
}

void Tfrm_szzhqclb::ToolButton2Click()
{
    // With no open dataset or no row there is no current record whose zdr could be compared.
    if (!ado_szzhqc->isActive() || ado_szzhqc->isEmpty())
        return;
    if (StrDiffers(ado_szzhqc->str(QStringLiteral("zdr")), G.LoginUserName)) {
        Messages::information(QStringLiteral("不能删除别人填制的单据！"));
        return;
    }
    if (!Messages::confirm(QStringLiteral("是否确认删除！")))
        return;
    // Deleted only as it was read: a balance that another workstation changed or deleted since is
    // refused, and the list shows it as stored.
    const QVariant key = StoredRecord::readKey(*ado_szzhqc);
    // The key was taken before this point because the row is no longer the current one after
    // remove(). The deletion reaches the database with updateBatch(), which is where a conflict
    // with another workstation shows.
    try {
        ado_szzhqc->remove();
        ado_szzhqc->updateBatch();
    } catch (const DbError& e) {
        // A stale row has its own path, which needs the key to find the record again. Returning
        // here keeps the general failure message from appearing as well.
        if (e.isStale()) {
            StoredRecord::refuse(e, *ado_szzhqc, key);
            return;
        }
        // Any other failure drops the pending deletion from the batch, so that it is not sent
        // again with the next update, and then reports the database's message.
        ado_szzhqc->cancelBatch();
        Messages::information(QStringLiteral("删除失败：%1").arg(e.message()));
    }
}

void Tfrm_szzhqclb::ToolButton5Click()
{
    // The report key is a global and must be set before the print form opens. The list passes no
    // variables, so the report has just the rows of the dataset to draw on.
    G.PrintReportKey = QStringLiteral("szzhqclb");
    SetPrintVariables({});
    OpenPrintForm(ado_szzhqc);
}

void Tfrm_szzhqclb::ToolButton6Click()
{
    // The format window takes no argument here, so the key of the grid is left in the global
    // before it opens. The format is applied again afterwards to bring the grid in line with what
    // is stored under that key.
    G.GridFormatKey = QStringLiteral("szzhqclb");
    WindowRegistry::open(QStringLiteral("Tfrm_xsgs"));
    ApplyDisplayFormat(QStringLiteral("szzhqclb"), DBGridEh1);
}

void Tfrm_szzhqclb::ToolButton7Click()
{
    close();
}

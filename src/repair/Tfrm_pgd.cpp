/*
 * Builds the dispatch sheet window and carries each typed change into the shared ado_pgdmx query,
 * where it waits until a save writes the whole batch. openOrder comes first: it loads the header
 * and labour lines and sets m_editable, which the editing handlers and the save test before
 * acting. Typing goes through the grid's text check, then cellEdited, and an item code is looked
 * up only when Enter reaches lineEnter. Saving and closing both pass through pendingChanges, which
 * commits the open cell and drops lines without a code before looking for changes.
 */
#include "Tfrm_pgd.h"

#include "DataSource.h"
#include "DocumentStore.h"
#include "RepairOrders.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridRoom.h"
#include "Lookup.h"
#include "Messages.h"
#include "PrintService.h"
#include "PrintVariables.h"
#include "Query.h"
#include "RepairDispatch.h"
#include "RepairOrderLines.h"
#include "Tdm.h"
#include "Tfrm_pg.h"
#include "Tfrm_wg.h"
#include "WindowRegistry.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {
// Columns whose typed text must be an ISO date; the text check lets a blank through, so a date can
// be cleared.
const QStringList kDates{QStringLiteral("pgrq"), QStringLiteral("yjwgrq"), QStringLiteral("wgrq")};
}

// lines() can be called in the initializer list because it reads only dm and no member of this
// window; dm must therefore exist before the window is built.
Tfrm_pgd::Tfrm_pgd(QWidget* parent)
    : Form(parent), m_header(new Query(dm->ADOConnection1, this)), m_source(new DataSource(lines(), this))
{
    setWindowTitle(QStringLiteral("派工单"));
    auto* layout = new QVBoxLayout(this);
    QToolBar* bar = FormWidgets::makeToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton1 = FormWidgets::addToolButton(bar, "ToolButton1", QStringLiteral("派工"));
    ToolButton2 = FormWidgets::addToolButton(bar, "ToolButton2", QStringLiteral("保存"));
    bar->addSeparator();
    ToolButton3 = FormWidgets::addToolButton(bar, "ToolButton3", QStringLiteral("完工"));
    ToolButton4 = FormWidgets::addToolButton(bar, "ToolButton4", QStringLiteral("批量完工"));
    bar->addSeparator();
    ToolButton5 = FormWidgets::addToolButton(bar, "ToolButton5", QStringLiteral("打印"));
    ToolButton6 = FormWidgets::addToolButton(bar, "ToolButton6", QStringLiteral("退出"));
    layout->addWidget(bar);
    connect(ToolButton1, &QToolButton::clicked, this, &Tfrm_pgd::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    connect(ToolButton3, &QToolButton::clicked, this, &Tfrm_pgd::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &Tfrm_pgd::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &Tfrm_pgd::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &Tfrm_pgd::ToolButton6Click);

    auto* title = new QLabel(QStringLiteral("派工单"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);

    auto* header = new QGridLayout;
    const char* labels[] = {"工号：", "登记日期：", "车型：", "送修人：", "车牌号：", "单位名称："};
    for (int i = 0; i < 6; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("DBEditEh%1").arg(i + 1));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        m_headerEdits << e;
        // Three label and edit pairs to a row: index 4 gives row 4 / 3 = 1 and label column (4 %
        // 3) * 2 = 2, with its edit in column 3. The order of the labels must match the fields
        // array in openOrder, which fills the edits by position.
        header->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i / 3, (i % 3) * 2);
        header->addWidget(e, i / 3, (i % 3) * 2 + 1);
    }
    layout->addLayout(header);

    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSource(m_source);
    // Returns the new column by reference so that a caller can refine it; here each reference is
    // finished with before the next column is added.
    const auto column = [this](const char* f, const char* title, int width, bool readOnly = false) -> GridColumn& {
        GridColumn& c = DBGridEh1->addColumn(QString::fromLatin1(f), QString::fromUtf8(title), width);
        c.readOnly = readOnly;
        return c;
    };
    // The item code has to stay the first column: applyDispatchAccess and lineEnter reach it by
    // index 0.
    column("bh", "项目编号", 90);
    column("mc", "维修项目", 150, true);
    column("wxgymc", "维修工艺", 90, true);
    GridColumn& nature = column("xz", "维修类型", 70);
    nature.kind = GridColumnKind::PickList;
    nature.pickList = {QStringLiteral("维修"), QStringLiteral("索赔"), QStringLiteral("保险"), QStringLiteral("三包")};
    column("gs", "工时", 60).footer = GridFooterKind::Sum;
    column("dj", "单价", 70);
    GridColumn& amount = column("je", "金额", 80, true);
    // As the price beside it and the program's other amounts are shown.
    amount.displayFormat = QStringLiteral("#,##0.00");
    amount.footer = GridFooterKind::Sum;
    column("bm", "维修组", 80);
    column("wxr", "维修人", 70);
    column("jyy", "检验员", 70);
    column("pgrq", "派工日期", 90);
    column("yjwgrq", "预计完工日期", 100);
    column("wgrq", "完工日期", 90);
    DBGridEh1->applyColumns();
    GridRoom::give(DBGridEh1, QStringLiteral("mc"));
    layout->addWidget(DBGridEh1, 1);
    setDesignSize(QSize(1000, 520));

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("新增"), this, &Tfrm_pgd::N1Click);
    N2 = PopupMenu1->addAction(QStringLiteral("删除"), this, &Tfrm_pgd::N2Click);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(pos)); });

    DBGridEh1->setEnterHook([this](int row, const QString& f) { return lineEnter(row, f); });
    DBGridEh1->setTextCheck([this](int row, const QString& f, const QString& text) {
        if (!m_editable)
            return false;
        if (f == QLatin1String("bh") && row >= 0 && row < lines()->recordCount()) {
            // Only the first edit since the last lookup records the old code. If A01 is retyped as
            // A02 and then as A03 before Enter, m_codeBefore still holds A01.
            if (!m_codeEdited)
                m_codeBefore = lines()->valueAt(row, lines()->fieldIndex(QStringLiteral("bh"))).toString();
            return true;
        }
        // The calendar is checked as well as the form: 2024-02-30 is refused although it is
        // written correctly.
        if (kDates.contains(f) && !text.trimmed().isEmpty()
            && !QDate::fromString(text.trimmed(), Qt::ISODate).isValid()) {
            Messages::information(QStringLiteral("日期格式不正确，请按“2024-05-10”输入！"));
            return false;
        }
        return true;
    });
    connect(DBGridEh1, &Grid::cellEdited, this, &Tfrm_pgd::cellEdited);
    connect(DBGridEh1, &Grid::ellipsisClicked, this, [this](int row, const QString&) { ellipsis(row); });
    connect(DBGridEh1, &Grid::newLineRequested, this, [this](int) { N1Click(); });
}

Query* Tfrm_pgd::lines() const
{
    return dm->query(QStringLiteral("ado_pgdmx"));
}

// The header is read first, so an unknown number returns false before m_orderNo, m_editable or the
// lines change. The code-edit marks are cleared because they belong to the lines shown before.
bool Tfrm_pgd::openOrder(const QString& dh, bool editable)
{
    const QString number = dh.trimmed();
    if (number.isEmpty())
        return false;
    m_header->open(QStringLiteral("select * from wxhz where dh = :dh"), {{QStringLiteral("dh"), number}});
    if (m_header->isEmpty())
        return false;
    m_orderNo = number;
    m_editable = editable;
    m_codeEdited = false;
    m_codeBefore.clear();
    lines()->open(QStringLiteral("select * from wxxmmx where dh = :dh order by rid"), {{QStringLiteral("dh"), number}});
    const char* fields[] = {"dh", "rq", "qcmc", "sxr", "cph", "wldw"};
    for (int i = 0; i < 6; ++i)
        m_headerEdits.at(i)->setText(m_header->str(QLatin1String(fields[i])).trimmed());
    applyDispatchAccess();
    return true;
}

// Entry can only be taken away here, not granted: a view-only sheet stays view-only whatever the
// state. If the order itself is gone, openOrder fails, and the 1 = 0 query leaves an active but
// empty line list with entry locked.
void Tfrm_pgd::showStoredOrder()
{
    // The order and its labour lines as another workstation left them; entry only while it is
    // still in the workshop.
    const QString number = m_orderNo;
    const QString state = dm->ADOConnection1
                              ->scalar(QStringLiteral("select zt from wxhz where dh = :dh"), {{QStringLiteral("dh"), number}})
                              .toString()
                              .trimmed();
    if (openOrder(number, m_editable && state == RepairState::inWorkshop()))
        return;
    m_editable = false;
    lines()->open(QStringLiteral("select * from wxxmmx where 1 = 0"));
    applyDispatchAccess();
}

// The one place that turns m_editable into what the user can reach, so it must run after each
// change of that flag. Print and exit are left out and stay usable in a view-only sheet.
void Tfrm_pgd::applyDispatchAccess()
{
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton3, ToolButton4})
        b->setEnabled(m_editable);
    DBGridEh1->setGridReadOnly(!m_editable);
    DBGridEh1->columnAt(0).ellipsis = m_editable;
    DBGridEh1->applyColumns();
    N1->setEnabled(m_editable);
    N2->setEnabled(m_editable);
}

void Tfrm_pgd::FormShow()
{
    applyDispatchAccess();
    DBGridEh1->setFocus();
    if (!lines()->isEmpty())
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(0, 0));
}

// Appends a line already tied to the order and given the default repair type. The code-edit marks
// are reset so that an edit on the line left behind is not taken for one on the new line.
void Tfrm_pgd::N1Click()
{
    Query* l = lines();
    if (!m_editable || !l->isActive())
        return;
    l->append();
    l->setValue(QStringLiteral("dh"), m_orderNo);
    l->setValue(QStringLiteral("xz"), QStringLiteral("维修"));
    m_codeEdited = false;
    m_codeBefore.clear();
}

void Tfrm_pgd::N2Click()
{
    Query* l = lines();
    if (!m_editable || !l->isActive() || l->isEmpty())
        return;
    l->remove();
}

// QuickLookup reports through G.LookupCount. Exactly one match fills the line from ado_xmcx; none
// or several open the picker, if registered, with the typed code's predecessor in
// G.CodeBeforeEdit. The marks are cleared either way, so the next Enter does not repeat the lookup
// for a line that has a code.
void Tfrm_pgd::lookUpLine()
{
    Query* l = lines();
    const QString code = l->str(QStringLiteral("bh")).trimmed();
    QuickLookup(QStringLiteral("wxxm"), code, code);
    if (G.LookupCount == 1) {
        FillRepairLine(RepairLineList::Labour, *l, *dm->ado_xmcx, m_orderNo);
        l->post();
    } else if (WindowRegistry::isRegistered(QStringLiteral("Tfrm_wxxmcx"))) {
        G.PickTarget = QStringLiteral("pgd");
        G.CodeBeforeEdit = m_codeBefore;
        WindowRegistry::open(QStringLiteral("Tfrm_wxxmcx"));
    }
    m_codeEdited = false;
    m_codeBefore.clear();
}

// Returning true keeps the cursor where this method put it. A lookup runs when the code was edited
// or is blank; a line still blank afterwards is sent back to the code cell.
bool Tfrm_pgd::lineEnter(int row, const QString& f)
{
    Q_UNUSED(f);
    Query* l = lines();
    if (!m_editable || !l->isActive())
        return false;
    if (l->isEmpty())
        N1Click();
    if (row >= 0 && row < l->recordCount())
        l->setRow(row);
    // N1Click may just have appended the first line, so the row passed in can be out of date; the
    // query's own row is the one to use.
    row = l->row();
    if (m_codeEdited || l->str(QStringLiteral("bh")).trimmed().isEmpty())
        lookUpLine();
    if (l->str(QStringLiteral("bh")).trimmed().isEmpty()) {
        Messages::information(QStringLiteral("项目编号不能为空！"));
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(row, 0));
        return true;
    }
    return false;  // on to the next column; from the last one, a new line
}

void Tfrm_pgd::cellEdited(int row, const QString& f)
{
    Query* l = lines();
    if (!m_editable || row < 0 || row >= l->recordCount())
        return;
    l->setRow(row);
    // A typed code is only marked here and looked up on Enter, while hours and price are worked
    // through at once.
    if (f == QLatin1String("bh"))
        m_codeEdited = true;
    else if (f == QLatin1String("gs") || f == QLatin1String("dj"))
        RepairLineValueTyped(RepairLineList::Labour, *l, f, l->str(f));
}

void Tfrm_pgd::ellipsis(int row)
{
    Query* l = lines();
    if (!m_editable || !WindowRegistry::isRegistered(QStringLiteral("Tfrm_wxxm")))
        return;
    if (row >= 0 && row < l->recordCount())
        l->setRow(row);
    G.PickTarget = QStringLiteral("pgd");
    int result = -1;
    // The method is found by name at run time, so this file needs no header for the item window;
    // when the call cannot be made, the window is opened the ordinary way.
    if (!QMetaObject::invokeMethod(WindowRegistry::window(QStringLiteral("Tfrm_wxxm")), "showAsPicker",
                                   Q_RETURN_ARG(int, result)))
        WindowRegistry::open(QStringLiteral("Tfrm_wxxm"));
}

void Tfrm_pgd::dropCodelessLines()
{
    // A line appended and never given an item is no line of the order.
    Query* l = lines();
    if (!l->isActive())
        return;
    l->post();
    // Runs from the last row down because a removal shifts the rows after it: with rows 1 and 3
    // blank, 3 goes first and 1 keeps its index. Stored lines whose code was blanked are not
    // Inserted and stay.
    for (int r = l->recordCount() - 1; r >= 0; --r)
        if (l->rowStatus(r) == Query::RowStatus::Inserted
            && l->valueAt(r, l->fieldIndex(QStringLiteral("bh"))).toString().trimmed().isEmpty()) {
            l->setRow(r);
            l->remove();
        }
}

void Tfrm_pgd::ToolButton1Click()
{
    Query* l = lines();
    DBGridEh1->commitEdit();
    if (!m_editable || !l->isActive() || l->isEmpty())
        return;
    WindowRegistry::instance<Tfrm_pg>()->showModal();
}

bool Tfrm_pgd::pendingChanges()
{
    DBGridEh1->commitEdit();
    if (!m_editable)
        return false;
    dropCodelessLines();
    return HasPendingDispatch(*lines());
}

// Only a stale refusal reloads the sheet, which discards the edits here; after another failure
// they remain for a new attempt.
bool Tfrm_pgd::ToolButton2Click()
{
    if (!pendingChanges())
        return true;
    bool stale = false;
    const auto refused = [&stale](const DbError& e) {
        Messages::information(StaleDocumentMessage(e));
        stale = true;
    };
    if (!SaveRepairDispatch(*lines(), m_orderNo, refused)) {
        if (stale)
            showStoredOrder();
        return false;
    }
    Messages::information(QStringLiteral("保存成功！"));
    return true;
}

// Both completion buttons share this path; the batch flag must be set before showModal, which
// returns only once the dialog is closed.
void Tfrm_pgd::complete(bool batch)
{
    DBGridEh1->commitEdit();
    if (!m_editable || !lines()->isActive() || lines()->isEmpty())
        return;
    (batch ? ToolButton4 : ToolButton3)->setEnabled(false);
    auto* dialog = WindowRegistry::instance<Tfrm_wg>();
    dialog->setBatch(batch);
    dialog->showModal();
    ToolButton3->setEnabled(true);
    ToolButton4->setEnabled(true);
}

void Tfrm_pgd::ToolButton3Click()
{
    complete(false);
}

void Tfrm_pgd::ToolButton4Click()
{
    complete(true);
}

// Prints the lines as they stand in the query, unsaved edits included.
void Tfrm_pgd::ToolButton5Click()
{
    DBGridEh1->commitEdit();
    G.PrintReportKey = QStringLiteral("pgd");
    SetPrintVariables(PartnerPrintVariables(m_header->isActive() ? m_header->str(QStringLiteral("wlid")) : QString()));
    OpenPrintForm(lines());
}

void Tfrm_pgd::ToolButton6Click()
{
    close();
}

// Answering yes closes the window only if the save succeeds; answering no cancels the batch, since
// the query is shared and would otherwise keep the edits.
bool Tfrm_pgd::FormCloseQuery()
{
    if (!pendingChanges())
        return true;
    if (Messages::show({QStringLiteral("提示"), QStringLiteral("是否对更改进行保存！"), Messages::Icon::Information,
                        Messages::Buttons::YesNo, Messages::Answer::No})
        == Messages::Answer::Yes)
        return ToolButton2Click();
    lines()->cancelBatch();
    return true;
}

#include "Tfrm_gdgl.h"

#include "DataSource.h"
#include "DbError.h"
#include "FilterSql.h"
#include "DisplayFormats.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "PrintService.h"
#include "PrintVariables.h"
#include "Query.h"
#include "ReleaseRows.h"
#include "RepairOrderRouting.h"
#include "RepairOrders.h"
#include "RightTargets.h"
#include "Tdm.h"
#include "Tfrm_jcd.h"
#include "WaitBox.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

Tfrm_gdgl::Tfrm_gdgl(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("汽修工单管理"));
    setDesignSize(QSize(900, 540));
    ado_gdgl = dm->query(QStringLiteral("ado_gdgl"));
    m_source = new DataSource(ado_gdgl, this);
    // Every showing reads the orders anew: a closed list holds none.
    ReleaseRowsWhenClosed(this, {ado_gdgl});

    auto* layout = new QVBoxLayout(this);
    QToolBar* toolbar = FormWidgets::makeToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    const auto button = [&](QToolButton*& b, const char* name, const QString& text, void (Tfrm_gdgl::*handler)()) {
        b = FormWidgets::addToolButton(toolbar, name, text);
        connect(b, &QToolButton::clicked, this, handler);
    };
    button(ToolButton1, "ToolButton1", QStringLiteral("接车"), &Tfrm_gdgl::ToolButton1Click);
    button(ToolButton2, "ToolButton2", QStringLiteral("车间维修"), &Tfrm_gdgl::ToolButton2Click);
    button(ToolButton3, "ToolButton3", QStringLiteral("完工结算"), &Tfrm_gdgl::ToolButton3Click);
    button(ToolButton4, "ToolButton4", QStringLiteral("出厂"), &Tfrm_gdgl::ToolButton4Click);
    button(ToolButton5, "ToolButton5", QStringLiteral("返修"), &Tfrm_gdgl::ToolButton5Click);
    button(ToolButton6, "ToolButton6", QStringLiteral("查看"), &Tfrm_gdgl::ToolButton6Click);
    toolbar->addSeparator();
    button(ToolButton7, "ToolButton7", QStringLiteral("查询"), &Tfrm_gdgl::ToolButton7Click);
    button(ToolButton8, "ToolButton8", QStringLiteral("打印"), &Tfrm_gdgl::ToolButton8Click);
    button(ToolButton9, "ToolButton9", QStringLiteral("退出"), &Tfrm_gdgl::ToolButton9Click);
    layout->addWidget(toolbar);

    // The rights applied at login govern a stand-in of each order button; the button itself
    // follows its stand-in and the current order's state.
    const QList<QPair<WorkOrderButton, QToolButton*>> governed{
        {WorkOrderButton::Receive, ToolButton1}, {WorkOrderButton::Workshop, ToolButton2},
        {WorkOrderButton::Settle, ToolButton3},  {WorkOrderButton::Exit, ToolButton4},
        {WorkOrderButton::Rework, ToolButton5},  {WorkOrderButton::View, ToolButton6}};
    for (int i = 0; i < governed.size(); ++i) {
        auto* right = new QAction(this);
        RightTargets::add(QStringLiteral("04030%1").arg(i + 1), right);
        connect(right, &QAction::changed, this, &Tfrm_gdgl::cdsx);
        m_buttons << OrderButton{governed.at(i).first, governed.at(i).second, right};
    }

    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSource(m_source);
    const auto column = [this](const char* field, const char* title, int width) -> GridColumn& {
        GridColumn& c = DBGridEh1->addColumn(QString::fromUtf8(field), QString::fromUtf8(title), width);
        c.readOnly = true;
        return c;
    };
    GridColumn& number = column("dh", "单号", 110);
    number.footer = GridFooterKind::Text;
    number.footerText = QStringLiteral("记录数：");
    column("cph", "车牌号", 80).footer = GridFooterKind::Count;
    column("rq", "登记日期", 80);
    column("jsrq", "结算日期", 125).dateFormat = QStringLiteral("yyyy-MM-dd");
    column("zt", "工单状态", 60);
    column("wldw", "单位名称", 150);
    column("zdr", "登记人", 80);
    column("bm", "部门", 80);
    DBGridEh1->setRowSelection(true);
    DBGridEh1->verticalHeader()->setVisible(true);  // 序号
    DBGridEh1->applyColumns();
    layout->addWidget(DBGridEh1, 1);
    m_listMoves << connect(ado_gdgl, &Query::currentRowChanged, this, &Tfrm_gdgl::cdsx)
                << connect(ado_gdgl, &Query::reset, this, &Tfrm_gdgl::cdsx);
}

Tfrm_gdgl::~Tfrm_gdgl()
{
    for (const QMetaObject::Connection& c : std::as_const(m_listMoves))
        disconnect(c);
}

void Tfrm_gdgl::FormShow()
{
    WorkOrderFilterSql = WorkOrderFilter{};
    WorkOrderFilterSql.from = G.PeriodStart;
    WorkOrderFilterSql.to = G.PeriodEnd;
    reload();
    ApplyDisplayFormat(QStringLiteral("gdgl"), DBGridEh1);
    cdsx();
}

void Tfrm_gdgl::reload()
{
    // The orders as they stand, on opening and after every button: the wait box says when they take
    // their time (another workstation's lock on the table, a long period).
    const WaitBox::Scope wait(this);
    const QString current = currentNumber();
    const FilterSql sql = WorkOrderStateSql(WorkOrderFilterSql);
    ado_gdgl->open(sql.sql(), sql.params());
    if (!current.isEmpty())
        ado_gdgl->locate(QStringLiteral("dh"), current);
    cdsx();
}

QString Tfrm_gdgl::currentNumber() const
{
    if (!ado_gdgl->isActive() || ado_gdgl->isEmpty() || ado_gdgl->row() < 0)
        return {};
    return ado_gdgl->str(QStringLiteral("dh")).trimmed();
}

void Tfrm_gdgl::cdsx()
{
    const QString state = currentNumber().isEmpty() ? QString() : ado_gdgl->str(QStringLiteral("zt"));
    const bool known = WorkOrderButtonEnabled(WorkOrderButton::View, state);
    for (const OrderButton& b : std::as_const(m_buttons)) {
        // A button whose right the operator lacks stays off; another state leaves the rest as
        // they stand.
        if (!b.right->isEnabled())
            b.widget->setEnabled(false);
        else if (known)
            b.widget->setEnabled(WorkOrderButtonEnabled(b.button, state));
        else if (b.button == WorkOrderButton::Receive)
            b.widget->setEnabled(true);
    }
}

bool Tfrm_gdgl::allowed(WorkOrderButton button) const
{
    for (const OrderButton& b : m_buttons)
        if (b.button == button && !b.right->isEnabled())
            return false;
    if (button == WorkOrderButton::Receive)
        return true;
    const QString number = currentNumber();
    return !number.isEmpty() && WorkOrderButtonEnabled(button, ado_gdgl->str(QStringLiteral("zt")));
}

void Tfrm_gdgl::openFor(WorkOrderButton button)
{
    if (!allowed(button))
        return;
    const WorkOrderOpener opener = WorkOrderButtonOpener(button, ado_gdgl->str(QStringLiteral("zt")));
    OpenWorkOrderWindow(opener.window, opener.method, currentNumber());
    reload();
}

void Tfrm_gdgl::ToolButton1Click()
{
    if (!allowed(WorkOrderButton::Receive))
        return;
    auto* reception = WindowRegistry::instance<Tfrm_jcd>();
    bool begun = false;
    {
        // A new number is read while another workstation may hold the table.
        const WaitBox::Scope wait(this);
        begun = reception->startNewOrder();
    }
    if (begun)
        reception->showModal();
    // The list shows what the reception wrote (the new order once saved), reading those orders
    // alone.
    followOrders(reception->writtenOrders());
}

void Tfrm_gdgl::followOrders(const QStringList& numbers)
{
    if (numbers.isEmpty())
        return;
    if (!ado_gdgl->isActive() || ado_gdgl->hasPendingChanges() || ado_gdgl->state() != Query::State::Browse) {
        reload();
        return;
    }
    const WaitBox::Scope wait(this);
    const QString current = currentNumber();
    const int dhColumn = ado_gdgl->fieldIndex(QStringLiteral("dh"));
    const int rqColumn = ado_gdgl->fieldIndex(QStringLiteral("rq"));
    const int idColumn = ado_gdgl->fieldIndex(QStringLiteral("id"));
    if (dhColumn < 0 || rqColumn < 0 || idColumn < 0) {
        reload();
        return;
    }
    // Read in full, the list stands on the order it stood on before.
    const auto readAgain = [&] {
        if (!current.isEmpty())
            ado_gdgl->locate(QStringLiteral("dh"), current);
        reload();
    };
    const auto rowOf = [&](const QString& number) {
        for (int r = 0; r < ado_gdgl->recordCount(); ++r)
            if (Query::valueToString(ado_gdgl->cell(r, dhColumn)).trimmed() == number)
                return r;
        return -1;
    };
    try {
        for (const QString& number : numbers) {
            // The order as stored now, when the list's filter takes it.
            FilterSql one = WorkOrderSelect(WorkOrderFilterSql);
            one.add(QStringLiteral(" and dh = :followed"), {{QStringLiteral("followed"), number}});
            Query stored(ado_gdgl->database());
            stored.open(one.sql(), one.params());
            const int row = rowOf(number);
            if (stored.isEmpty()) {
                ado_gdgl->dropRow(row);
                continue;
            }
            if (row >= 0) {
                ado_gdgl->refreshRow(row);
                continue;
            }
            // A new order joins the list at its end, where the list's order (date, then creation)
            // mostly puts it; one that belongs elsewhere has the list read again.
            const QString rq = stored.str(QStringLiteral("rq"));
            const qint64 id = stored.value(QStringLiteral("id")).toLongLong();
            const int last = ado_gdgl->recordCount() - 1;
            if (last >= 0) {
                const QString lastRq = Query::valueToString(ado_gdgl->cell(last, rqColumn));
                const qint64 lastId = ado_gdgl->cell(last, idColumn).toLongLong();
                if (rq < lastRq || (rq == lastRq && id < lastId)) {
                    readAgain();
                    return;
                }
            }
            ado_gdgl->append();
            ado_gdgl->setValue(QStringLiteral("id"), id);
            ado_gdgl->post();
            ado_gdgl->refreshRow(ado_gdgl->row());
        }
    } catch (const DbError&) {
        readAgain();
        return;
    }
    if (!current.isEmpty())
        ado_gdgl->locate(QStringLiteral("dh"), current);
    cdsx();
}

void Tfrm_gdgl::ToolButton2Click()
{
    openFor(WorkOrderButton::Workshop);
}

void Tfrm_gdgl::ToolButton3Click()
{
    openFor(WorkOrderButton::Settle);
}

void Tfrm_gdgl::ToolButton4Click()
{
    openFor(WorkOrderButton::Exit);
}

void Tfrm_gdgl::ToolButton5Click()
{
    if (!allowed(WorkOrderButton::Rework))
        return;
    if (Messages::confirm(QStringLiteral("确认进行返修？"))
        && MoveRepairOrder(*ado_gdgl->database(), currentNumber(), RepairMove::Rework))
        Messages::information(QStringLiteral("返修成功，请进入车间进行维修作业！"));
    // Every state is listed unless the filter names one: the moved order stays listed, and its row
    // alone is read again. A filter on the state is applied again to every order.
    if (!WorkOrderFilterSql.state.trimmed().isEmpty() || ado_gdgl->hasPendingChanges()) {
        reload();
        return;
    }
    try {
        ado_gdgl->refreshRow(ado_gdgl->row());
    } catch (const DbError&) {
        reload();
        return;
    }
    cdsx();
}

void Tfrm_gdgl::ToolButton6Click()
{
    // The order opens in the window of the state it is stored in now, which another workstation
    // may have moved on since the list was loaded.
    if (!allowed(WorkOrderButton::View))
        return;
    OpenRepairOrder(currentNumber());
    reload();
}

void Tfrm_gdgl::ToolButton7Click()
{
    WindowRegistry::open(QStringLiteral("Tfrm_gdglcx"));
}

void Tfrm_gdgl::ToolButton8Click()
{
    G.PrintReportKey = QStringLiteral("gdgl");
    SetPrintVariables(PartnerPrintVariables(currentNumber().isEmpty() ? QString() : ado_gdgl->str(QStringLiteral("wlid"))));
    OpenPrintForm(ado_gdgl);
}

void Tfrm_gdgl::ToolButton9Click()
{
    close();
}

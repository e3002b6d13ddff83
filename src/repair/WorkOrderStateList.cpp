/*
 * Lists work orders by state on the shared document list window and keeps the list in step with
 * orders changed from it. A button's order number comes from orderFor(), openWindow() runs the
 * order's window, and followOrder() then refreshes what is shown. The header dataset comes from
 * the data module by name, so moving its current row here moves it for whatever else uses that
 * dataset.
 */
#include "WorkOrderStateList.h"

#include "DataSource.h"
#include "DocumentListColumns.h"
#include "FormWidgets.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Tdm.h"
#include "WorkOrderRoutes.h"

#include <QToolButton>

WorkOrderStateList::WorkOrderStateList(QWidget* parent) : DocumentListWindow(parent) {}

void WorkOrderStateList::setupStateList(const WorkOrderStateListConfig& config)
{
    m_stateConfig = config;
    using namespace DocumentListColumns;
    DocumentListConfig c;
    c.kind = QStringLiteral("99");
    c.caption = config.caption;
    c.key = config.key;
    c.rightStem = config.rightStem;
    c.order = QStringLiteral("rq, id");
    c.queryDialog = config.queryDialog;
    c.header = dm->query(config.headerName);
    c.headerSource = new DataSource(c.header, this);
    c.rules = DocumentRules::withoutFollowUps();
    c.rules.makerOnly = false;
    c.ticks = false;
    c.formatButton = false;
    c.countCaption = QStringLiteral("记录数：");
    // A reload ignores the dataset it is passed and goes through reopen(), which restores the
    // opening states and the current order.
    c.open = [this](Query&) { reopen(); };
    c.ownButtons = config.buttons;
    c.columns = {column("dh", "单号", 110), column("zt", "状态", 60), column("rq", "登记日期")};
    if (config.settlementDate)
        c.columns << date("jsrq", "结算日期");
    // 单位名称 and 车型 as wide as the reception list has them.
    c.columns << column("wldw", "单位名称", 200) << column("cph", "车牌号") << column("fdjh", "发动机号", 100)
              << column("dph", "底盘号", 100) << column("lc", "里程", 70) << column("wxlx", "维修类型")
              << column("qclx", "车型", 120) << column("qcmc", "车名") << tick("fx", "返修", 40);
    setupList(c);
    // The lists neither start, change nor delete an order.
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton3})
        FormWidgets::setToolButtonVisible(b, false);
}

void WorkOrderStateList::reopen(const QStringList& states)
{
    Query* h = config().header;
    // The number is noted before the dataset is opened again, since opening loses the row. It
    // stays empty when there is no row to read, and then no search is made.
    const QString current = h->isActive() && !h->isEmpty() && h->row() >= 0 ? h->str(QStringLiteral("dh")) : QString();
    OpenRepairOrders(*h, states.isEmpty() ? m_stateConfig.states : states);
    if (!current.isEmpty())
        h->locate(QStringLiteral("dh"), current);
}

// First the changed order is brought up to date; if the list does not hold it as expected,
// everything is read again. Then the order the list stood on is followed too, which puts the
// cursor back on it and replaces the first result. So standing on A while B leaves the list keeps
// A current, and the first row is chosen only when the order followed last has left.
void WorkOrderStateList::followOrder(const QString& number)
{
    Query* h = config().header;
    const QString current = h->isActive() && !h->isEmpty() && h->row() >= 0 ? h->str(QStringLiteral("dh")).trimmed() : QString();
    RepairOrderFollowed followed = FollowRepairOrder(*h, number, m_stateConfig.states);
    if (followed == RepairOrderFollowed::NotHeld) {
        reopen();
        return;
    }
    if (!current.isEmpty() && current != number.trimmed())
        followed = FollowRepairOrder(*h, current, m_stateConfig.states);
    if (followed == RepairOrderFollowed::Left && !h->isEmpty())
        h->setRow(0);
}

// An empty result covers a missing button, a disabled one and a list with no current row.
// openWindow() does nothing on an empty number, so callers can pass the result straight on.
QString WorkOrderStateList::orderFor(const QString& buttonName) const
{
    Query* h = config().header;
    const auto* button = findChild<QToolButton*>(buttonName);
    if (!button || !button->isEnabled() || !h->isActive() || h->isEmpty() || h->row() < 0)
        return {};
    return h->str(QStringLiteral("dh")).trimmed();
}

QString WorkOrderStateList::shownState() const
{
    return config().header->str(QStringLiteral("zt"));
}

void WorkOrderStateList::openWindow(const QString& window, const QString& method, const QString& number)
{
    if (number.isEmpty())
        return;
    // The result is not used: the list follows the order even when no window was shown.
    OpenWorkOrderWindow(window, method, number);
    followOrder(number);
}

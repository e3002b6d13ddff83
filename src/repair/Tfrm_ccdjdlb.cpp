/*
 * Lists the orders in the gone state and wires two buttons, one opening the chosen order's window
 * and one moving the order back for rework. Each handler asks orderFor for the order under its own
 * button's name.
 */
#include "Tfrm_ccdjdlb.h"

#include "Messages.h"
#include "Query.h"
#include "RepairOrders.h"

Tfrm_ccdjdlb::Tfrm_ccdjdlb(QWidget* parent) : WorkOrderStateList(parent)
{
    WorkOrderStateListConfig c;
    c.caption = QStringLiteral("出厂登记单列表");
    c.key = QStringLiteral("ccdjdlb");
    c.rightStem = QStringLiteral("0407");
    c.headerName = QStringLiteral("ado_ccdjd");
    c.queryDialog = QStringLiteral("Tfrm_ccdjdlbcx");
    c.states = {RepairState::gone()};
    c.settlementDate = true;
    c.buttons = {{QStringLiteral("viewButton"), QStringLiteral("单据查看"), QStringLiteral("040701"),
                  [this] { viewClick(); }},
                 {QStringLiteral("reworkButton"), QStringLiteral("返修"), QStringLiteral("040702"),
                  [this] { reworkClick(); }}};
    setupStateList(c);
}

void Tfrm_ccdjdlb::viewClick()
{
    openWindow(QStringLiteral("Tfrm_ccdjd"), QStringLiteral("openOrder"), orderFor(QStringLiteral("viewButton")));
}

void Tfrm_ccdjdlb::reworkClick()
{
    const QString number = orderFor(QStringLiteral("reworkButton"));
    // With no number the click ends before the question is put.
    if (number.isEmpty() || !Messages::confirm(QStringLiteral("确认进行返修？")))
        return;
    if (MoveRepairOrder(*config().header->database(), number, RepairMove::Rework))
        Messages::information(QStringLiteral("返修成功，请进入车间进行维修作业！"));
    // Runs after a refused move as well; only the message depends on success.
    followOrder(number);
}

/*
 * Shows the orders in the gone state and sends the current one back for repair through
 * MoveRepairOrder.
 */
#include "Tfrm_ccdjd.h"

#include "Messages.h"
#include "Query.h"

Tfrm_ccdjd::Tfrm_ccdjd(QWidget* parent)
    : RepairOrderViewWindow({QStringLiteral("ado_ccdjd"), QStringLiteral("ccdjd"), QStringLiteral("出厂登记单"),
                             QStringLiteral("0407"), RepairState::gone()},
                            parent)
{
    DocumentButton rework{QStringLiteral("ToolButton7"), QStringLiteral("返修"), QStringLiteral("02")};
    rework.handler = [this] { ToolButton7Click(); };
    setupView({rework});
}

void Tfrm_ccdjd::ToolButton7Click()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("确认进行返修？")))
        return;
    // A refused move puts the stored order on show again and ends here; the message and the reload
    // of the gone orders follow a successful move only.
    if (!MoveRepairOrder(*sets().header.database(), number, RepairMove::Rework)) {
        showStoredOrder();
        return;
    }
    Messages::information(QStringLiteral("返修成功，请进入车间进行维修作业！"));
    reloadState(RepairState::gone(), number);
}

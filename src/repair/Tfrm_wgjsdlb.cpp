#include "Tfrm_wgjsdlb.h"

#include "Messages.h"
#include "Query.h"
#include "RepairOrders.h"

Tfrm_wgjsdlb::Tfrm_wgjsdlb(QWidget* parent) : WorkOrderStateList(parent)
{
    WorkOrderStateListConfig c;
    c.caption = QStringLiteral("完工结算单列表");
    c.key = QStringLiteral("wgjsdlb");
    c.rightStem = QStringLiteral("0406");
    c.headerName = QStringLiteral("ado_wgjsd");
    c.queryDialog = QStringLiteral("Tfrm_wgjsdlbcx");
    c.states = {RepairState::finished(), RepairState::settled()};
    c.settlementDate = true;
    c.buttons = {{QStringLiteral("settleButton"), QStringLiteral("完工结算"), QStringLiteral("040601"),
                  [this] { settleClick(); }},
                 {QStringLiteral("exitButton"), QStringLiteral("出厂"), QStringLiteral("040602"), [this] { exitClick(); }}};
    setupStateList(c);
}

void Tfrm_wgjsdlb::settleClick()
{
    openWindow(QStringLiteral("Tfrm_wgjsd"), QStringLiteral("openOrder"), orderFor(QStringLiteral("settleButton")));
}

void Tfrm_wgjsdlb::exitClick()
{
    const QString number = orderFor(QStringLiteral("exitButton"));
    if (number.isEmpty())
        return;
    if (Messages::show({QStringLiteral("信息"), QStringLiteral("是否确认出厂！"), Messages::Icon::Information,
                        Messages::Buttons::YesNo, Messages::Answer::Yes})
        == Messages::Answer::No)
        return;
    // Refused with "单据未结算不能出厂！" unless the order is stored settled; an order another
    // workstation moved since the list read it is told so.
    if (MoveRepairOrder(*config().header->database(), number, RepairMove::Exit,
                        QStringLiteral("存在未完工记录，不能转出车间！"), shownState())) {
        // As the window's own 出厂 leaves it: the completed orders, the first shown; the moved one
        // leaves them, the others are not read again.
        followOrder(number);
        NarrowRepairOrders(*config().header, {RepairState::finished()});
        if (!config().header->isEmpty())
            config().header->setRow(0);
    }
    else
        ShowStoredRepairOrder(*config().header);  // the row as the order is stored now
}

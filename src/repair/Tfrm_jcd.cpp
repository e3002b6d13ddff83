#include "Tfrm_jcd.h"

#include "GlobalState.h"
#include "Messages.h"
#include "OperationLog.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Tfrm_qczk.h"
#include "WindowRegistry.h"

Tfrm_jcd::Tfrm_jcd(QWidget* parent)
    : RepairOrderWindow({QStringLiteral("ado_jcd"), QStringLiteral("jcd"), QStringLiteral("接车单"),
                         QStringLiteral("0404"), RepairState::waiting()},
                        parent)
{
    DocumentConfig c = orderConfig();
    DocumentButton checklist{QStringLiteral("ToolButton9"), QStringLiteral("车况登记"), QStringLiteral("05")};
    checklist.handler = [this] { ToolButton9Click(); };
    DocumentButton workshop{QStringLiteral("ToolButton10"), QStringLiteral("转入车间"), QStringLiteral("06"),
                            DocumentButton::Browse};
    workshop.handler = [this] { ToolButton10Click(); };
    DocumentButton print{QStringLiteral("ToolButton12"), QStringLiteral("打印")};
    print.handler = [this] { PrintClick(); };
    c.buttons = {button(DocumentAction::New, QStringLiteral("ToolButton1")),
                 button(DocumentAction::Delete, QStringLiteral("ToolButton2")),
                 button(DocumentAction::Change, QStringLiteral("ToolButton3")),
                 button(DocumentAction::Save, QStringLiteral("ToolButton4")),
                 separator(),
                 button(DocumentAction::Previous, QStringLiteral("ToolButton6")),
                 button(DocumentAction::Next, QStringLiteral("ToolButton7")),
                 separator(),
                 checklist,
                 workshop,
                 separator(),
                 print,
                 button(DocumentAction::Exit, QStringLiteral("ToolButton13"))};
    setupOrder(c);
}

bool Tfrm_jcd::startNewOrder()
{
    // The new order is read in its own time: the waiting orders are walked from the first of them
    // (the order the window stands on when the new one is given up), read alone, and 前单 and 后单
    // read the others one at a time.
    forgetWrittenOrders();
    OpenFirstRepairOrder(sets().header, headerStates());
    setEditState(EditState::New);
    if (!startNewDocument()) {
        setEditState(EditState::Browse);
        return false;
    }
    WriteOperationLog(QStringLiteral("进入接车单"));
    ApplyEditState();
    return true;
}

void Tfrm_jcd::newHeaderDefaults()
{
    Query& h = sets().header;
    h.setValue(QStringLiteral("wgrq"), G.WorkDate.left(10));
    h.setValue(QStringLiteral("je"), 0);
    h.setValue(QStringLiteral("fx"), 0);
    h.setValue(QStringLiteral("zt"), RepairState::waiting());
}

void Tfrm_jcd::ToolButton9Click()
{
    Tfrm_qczk::OpenChecklist(fieldText(QStringLiteral("dh")).trimmed(), QStringLiteral("jcd"));
    G.PickTarget = config().key;
    // The checklist found the order deleted by another workstation (refused on opening or on its
    // save): the reception no longer shows it, and goes on from what is stored.
    if (editState() == EditState::Browse && WindowRegistry::instance<Tfrm_qczk>()->orderGone())
        showStoredOrder();
}

void Tfrm_jcd::ToolButton10Click()
{
    Query& h = sets().header;
    if (!h.isActive() || h.isEmpty())
        return;
    if (Messages::show({QStringLiteral("信息"), QStringLiteral("是否确认转入车间！"), Messages::Icon::Information,
                        Messages::Buttons::YesNo, Messages::Answer::Yes})
        != Messages::Answer::Yes)
        return;
    const QString number = h.str(QStringLiteral("dh"));
    if (!MoveRepairOrder(*h.database(), number, RepairMove::ToWorkshop)) {
        showStoredOrder();
        return;
    }
    noteWritten(number);
    // The moved order leaves the waiting orders and the window shows the first of them, without
    // reading them all again, and without showing the orders passed over on the way.
    {
        const Query::RowMovesHeld shownOnce(h);
        if (WalksRepairOrders(h, headerStates()))
            OpenFirstRepairOrder(h, headerStates());
        else if (followOrder(number) == RepairOrderFollowed::NotHeld)
            openHeaders();
        else if (!h.isEmpty())
            h.setRow(0);
    }
    ReloadDocument();
}

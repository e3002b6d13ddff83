#include "Tfrm_jcd.h"

#include "GlobalState.h"
#include "Messages.h"
#include "OperationLog.h"
#include "Query.h"
#include "Tfrm_qczk.h"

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
    openHeaders();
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
    // The moved order leaves the waiting orders and the window shows the first of them, without
    // reading them all again.
    if (followOrder(number) == RepairOrderFollowed::NotHeld)
        openHeaders();
    else if (!h.isEmpty())
        h.setRow(0);
    ReloadDocument();
}

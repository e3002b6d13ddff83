/*
 * Runs the window on an order in the workshop: the constructor lays out the buttons, and their
 * handlers work on the header dataset. Dispatch and requisition share one path: check for Browse
 * state and a current order, have the other window open the order, show that window, put this
 * window's key in G.PickTarget and read the order again through showOrderAgain. Moving out asks
 * first, then leaves the change of state to MoveRepairOrder. Callers enter through editOrder,
 * which goes straight to the edit state.
 */
#include "Tfrm_cjwx.h"

#include "GlobalState.h"
#include "Messages.h"
#include "Query.h"
#include "Tfrm_qczk.h"
#include "WindowRegistry.h"

namespace {
DocumentButton own(const char* name, const char* caption, const char* right, unsigned states,
                   std::function<void()> handler)
{
    // The caption holds Chinese text and so goes through fromUtf8; the name and the right are
    // plain ASCII, for which fromLatin1 is enough.
    DocumentButton b{QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(right), states};
    b.handler = std::move(handler);
    return b;
}

DocumentButton withRight(DocumentButton b, const char* right)
{
    b.right = QString::fromLatin1(right);
    return b;
}
} // namespace

Tfrm_cjwx::Tfrm_cjwx(QWidget* parent)
    : RepairOrderWindow({QStringLiteral("ado_cjwx"), QStringLiteral("cjwx"), QStringLiteral("车间维修"),
                         QStringLiteral("0405"), RepairState::inWorkshop()},
                        parent)
{
    using S = DocumentButton::State;
    DocumentConfig c = orderConfig();
    DocumentButton print{QStringLiteral("ToolButton12"), QStringLiteral("打印")};
    print.handler = [this] { PrintClick(); };
    // Change, Save and Delete get rights of their own, 0101 to 0103; the browsing, print and exit
    // buttons are given none here.
    c.buttons = {withRight(button(DocumentAction::Change, QStringLiteral("ToolButton3")), "0101"),
                 withRight(button(DocumentAction::Save, QStringLiteral("ToolButton4")), "0102"),
                 withRight(button(DocumentAction::Delete, QStringLiteral("ToolButton2")), "0103"),
                 separator(),
                 button(DocumentAction::Previous, QStringLiteral("ToolButton6")),
                 button(DocumentAction::Next, QStringLiteral("ToolButton7")),
                 separator(),
                 own("ToolButton8", "派工", "02", S::Browse, [this] { ToolButton8Click(); }),
                 own("ToolButton9", "领料", "03", S::Browse, [this] { ToolButton9Click(); }),
                 own("ToolButton10", "车况查看", "04", S::Always, [this] { ToolButton10Click(); }),
                 own("ToolButton11", "转出车间", "05", S::Browse, [this] { ToolButton11Click(); }),
                 separator(),
                 print,
                 button(DocumentAction::Exit, QStringLiteral("ToolButton13"))};
    setupOrder(c);
}

bool Tfrm_cjwx::editOrder(const QString& dh)
{
    if (!openOrder(dh))
        return false;
    Query& h = sets().header;
    G.CurrentDocNo = h.str(QStringLiteral("dh"));
    setEditState(EditState::Edit);
    LoadOrderDetails();
    h.edit();
    ApplyEditState();
    return true;
}

void Tfrm_cjwx::showOrderAgain(const QString& dh)
{
    Query& h = sets().header;
    // The order as the other window wrote it, read alone when the window holds the orders in the
    // workshop; otherwise the opener's orders read again.
    if (followOrder(dh) == RepairOrderFollowed::NotHeld) {
        if (h.isActive())
            h.open();  // the opener's orders, with what the other window wrote
        else
            openHeaders();
        // Puts the header back on the order by its number, so that ReloadDocument below works from
        // the right row.
        h.locate(QStringLiteral("dh"), dh);
    }
    ReloadDocument();
}

void Tfrm_cjwx::ToolButton8Click()
{
    Query& h = sets().header;
    if (editState() != EditState::Browse || !h.isActive() || h.isEmpty()
        || !WindowRegistry::isRegistered(QStringLiteral("Tfrm_pgd")))
        return;
    // The number is copied out now because showOrderAgain needs it after the other window has run,
    // when the header may be read anew.
    const QString dh = h.str(QStringLiteral("dh")).trimmed();
    G.PickTarget = config().key;
    bool opened = false;
    QWidget* sheet = WindowRegistry::window(QStringLiteral("Tfrm_pgd"));
    // The sheet is called by name, and directly, since a return value can only come back from a
    // call that runs at once. A call that cannot be made and an openOrder that answers false both
    // end here, with the sheet not shown.
    if (!QMetaObject::invokeMethod(sheet, "openOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                   Q_ARG(QString, dh), Q_ARG(bool, true))
        || !opened)
        return;
    WindowRegistry::open(QStringLiteral("Tfrm_pgd"));
    // G.PickTarget is shared by the windows and others write it too (Tfrm_clda clears it on
    // closing), so this window's key is set again.
    G.PickTarget = config().key;
    showOrderAgain(dh);
}

void Tfrm_cjwx::ToolButton9Click()
{
    Query& h = sets().header;
    // The requisition window comes with the stock side of the workshop; without it 领料 does nothing.
    if (editState() != EditState::Browse || !h.isActive() || h.isEmpty()
        || !WindowRegistry::isRegistered(QStringLiteral("Tfrm_lld")))
        return;
    const QString dh = h.str(QStringLiteral("dh")).trimmed();
    bool opened = false;
    QWidget* requisition = WindowRegistry::window(QStringLiteral("Tfrm_lld"));
    // The same pattern as for the dispatch sheet, but openForOrder takes the number alone, and the
    // key is written only after the window was opened.
    if (!QMetaObject::invokeMethod(requisition, "openForOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                   Q_ARG(QString, dh))
        || !opened)
        return;
    WindowRegistry::open(QStringLiteral("Tfrm_lld"));
    G.PickTarget = config().key;
    showOrderAgain(dh);
}

void Tfrm_cjwx::ToolButton10Click()
{
    // No check for Browse state here, unlike the other three handlers: the button is declared
    // S::Always, so the checklist can be reached during a change too.
    Tfrm_qczk::OpenChecklist(fieldText(QStringLiteral("dh")).trimmed(), config().key);
    G.PickTarget = config().key;
}

void Tfrm_cjwx::ToolButton11Click()
{
    Query& h = sets().header;
    if (editState() != EditState::Browse || !h.isActive() || h.isEmpty())
        return;
    if (Messages::show({QStringLiteral("信息"), QStringLiteral("是否确认转出车间！"), Messages::Icon::Information,
                        Messages::Buttons::YesNo, Messages::Answer::Yes})
        != Messages::Answer::Yes)
        return;
    // Taken before the move, as followOrder below still needs the number once the order has left
    // the workshop.
    const QString number = h.str(QStringLiteral("dh")).trimmed();
    if (!MoveRepairOrder(*h.database(), number, RepairMove::OutOfWorkshop)) {
        showStoredOrder();
        return;
    }
    // Every order in the workshop, whatever the opener had chosen, the first shown: the moved one
    // leaves them, the others are not read again when the window holds them all.
    if (followOrder(number) == RepairOrderFollowed::NotHeld)
        openHeaders();
    else if (!h.isEmpty())
        h.setRow(0);
    ReloadDocument();
}

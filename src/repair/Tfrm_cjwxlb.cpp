/*
 * Lists the orders in the workshop and offers four actions on the chosen one. The workshop and
 * requisition buttons hand the order to another window through openWindow, while dispatch makes
 * that call itself so that it can follow the order afterwards. Moving out counts the unfinished
 * labour lines, asks, and then calls MoveRepairOrder.
 */
#include "Tfrm_cjwxlb.h"

#include "Messages.h"
#include "Query.h"
#include "RepairOrders.h"
#include "WindowRegistry.h"

#include <QMetaObject>

namespace {
const QString unfinished = QStringLiteral("还有未完工项目，不能转出车间！");
}

Tfrm_cjwxlb::Tfrm_cjwxlb(QWidget* parent) : WorkOrderStateList(parent)
{
    WorkOrderStateListConfig c;
    c.caption = QStringLiteral("车间维修列表");
    c.key = QStringLiteral("cjwxlb");
    c.rightStem = QStringLiteral("0405");
    c.headerName = QStringLiteral("ado_cjwx");
    c.queryDialog = QStringLiteral("Tfrm_cjwxdlbcx");
    c.states = {RepairState::inWorkshop()};
    // The endings 02, 03 and 05 are those Tfrm_cjwx gives its buttons for the same three actions;
    // its 04, the checklist, has no button here.
    c.buttons = {{QStringLiteral("workshopButton"), QStringLiteral("车间维修"), QStringLiteral("040501"),
                  [this] { workshopClick(); }},
                 {QStringLiteral("dispatchButton"), QStringLiteral("派工"), QStringLiteral("040502"),
                  [this] { dispatchClick(); }},
                 {QStringLiteral("requisitionButton"), QStringLiteral("领料"), QStringLiteral("040503"),
                  [this] { requisitionClick(); }},
                 {QStringLiteral("moveOutButton"), QStringLiteral("转出车间"), QStringLiteral("040505"),
                  [this] { moveOutClick(); }}};
    setupStateList(c);
}

void Tfrm_cjwxlb::workshopClick()
{
    openWindow(QStringLiteral("Tfrm_cjwx"), QStringLiteral("editOrder"), orderFor(QStringLiteral("workshopButton")));
}

void Tfrm_cjwxlb::dispatchClick()
{
    const QString number = orderFor(QStringLiteral("dispatchButton"));
    if (number.isEmpty() || !WindowRegistry::isRegistered(QStringLiteral("Tfrm_pgd")))
        return;
    bool ok = false;
    QMetaObject::invokeMethod(WindowRegistry::window(QStringLiteral("Tfrm_pgd")), "openOrder", Qt::DirectConnection,
                              Q_RETURN_ARG(bool, ok), Q_ARG(QString, number), Q_ARG(bool, true));
    // The flag stays false when the call cannot be made or openOrder refuses. The sheet is then
    // not shown, but the list follows the order all the same.
    if (ok)
        WindowRegistry::open(QStringLiteral("Tfrm_pgd"));
    followOrder(number);
}

void Tfrm_cjwxlb::requisitionClick()
{
    openWindow(QStringLiteral("Tfrm_lld"), QStringLiteral("openForOrder"), orderFor(QStringLiteral("requisitionButton")));
}

void Tfrm_cjwxlb::moveOutClick()
{
    const QString number = orderFor(QStringLiteral("moveOutButton"));
    if (number.isEmpty())
        return;
    // The coalesce counts a NULL wgrq as unfinished, like an empty one: of two lines, one without
    // wgrq gives 1 and stops the move. An order with no labour lines gives 0 and goes on to the
    // question.
    Query* h = config().header;
    // The list looks for an unfinished labour line before it asks.
    if (h->database()->scalar(QStringLiteral("select count(*) from wxxmmx where dh = :dh and coalesce(wgrq, '') = ''"),
                              {{QStringLiteral("dh"), number}})
            .toInt()
        > 0) {
        Messages::information(unfinished);
        return;
    }
    if (Messages::show({QStringLiteral("信息"), QStringLiteral("是否确认转出车间！"), Messages::Icon::Information,
                        Messages::Buttons::YesNo, Messages::Answer::Yes})
        == Messages::Answer::No)
        return;
    // The count above was taken before the question, and lines may have changed while it stood
    // open; the same text goes along with the move. The result is not needed, as followOrder runs
    // either way.
    MoveRepairOrder(*h->database(), number, RepairMove::OutOfWorkshop, unfinished);
    followOrder(number);
}

/*
 * Gives repair order windows a view-only form and builds the completion settlement on it.
 * RepairOrderViewWindow assembles the toolbar, opens the checklist and the dispatch sheet for the
 * current order, and repositions the window after an order has moved. Tfrm_wgjsd adds settling and
 * exit. These actions work on the row where the header query stands, and once that row or its
 * state changes, ReloadDocument and RefreshAuditCaption must follow so that the lines and caption
 * belong to it.
 */
#include "Tfrm_wgjsd.h"

#include "GlobalState.h"
#include "Messages.h"
#include "Query.h"
#include "RepairRequisitions.h"
#include "RepairSettlement.h"
#include "Tfrm_qczk.h"
#include "Tfrm_wxjs.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QToolButton>

RepairOrderViewWindow::RepairOrderViewWindow(const RepairOrderSetup& setup, QWidget* parent)
    : RepairOrderWindow(setup, parent)
{
}

void RepairOrderViewWindow::setupView(const QList<DocumentButton>& moves)
{
    DocumentConfig c = orderConfig();
    DocumentButton checklist{QStringLiteral("ToolButton4"), QStringLiteral("车况查看")};
    checklist.handler = [this] { ToolButton4Click(); };
    DocumentButton dispatch{QStringLiteral("ToolButton5"), QStringLiteral("派工情况")};
    dispatch.handler = [this] { ToolButton5Click(); };
    DocumentButton print{QStringLiteral("ToolButton10"), QStringLiteral("打印")};
    print.handler = [this] { PrintClick(); };
    c.buttons = {button(DocumentAction::Previous, QStringLiteral("ToolButton1")),
                 button(DocumentAction::Next, QStringLiteral("ToolButton2")),
                 separator(),
                 checklist,
                 dispatch,
                 separator()};
    c.buttons << moves << separator() << print << button(DocumentAction::Exit, QStringLiteral("ToolButton11"));
    // The repair views on screen show the moved order anew when the window closes.
    setupOrder(c);
    // Nothing is entered here: the lines' popups have nothing to offer.
    for (int s = 0; s < c.lineSets.size(); ++s)
        if (QMenu* menu = lineSetMenu(s))
            menu->setEnabled(false);
}

QString RepairOrderViewWindow::currentNumber() const
{
    Query& h = const_cast<RepairOrderViewWindow*>(this)->sets().header;
    // The tests come first because a closed or empty query has no row to read. The const_cast is
    // there because this method is const while the header set is taken as modifiable.
    return h.isActive() && !h.isEmpty() ? h.str(QStringLiteral("dh")).trimmed() : QString();
}

void RepairOrderViewWindow::reloadState(const QString& state, const QString& number)
{
    Query& h = sets().header;
    // The window's own follow is tried first, then one on the header set for the target state.
    // Only when neither holds the order are the orders opened anew; otherwise the loaded set is
    // just narrowed to the state.
    if (followOrder(number) == RepairOrderFollowed::NotHeld
        && FollowRepairOrder(h, number, {state}) == RepairOrderFollowed::NotHeld)
        OpenRepairOrders(h, {state});
    else
        NarrowRepairOrders(h, {state});
    // An empty set has no row to stand on, but the document is still reloaded.
    if (!h.isEmpty())
        h.setRow(0);
    ReloadDocument();
    RefreshAuditCaption();
}

void RepairOrderViewWindow::ToolButton4Click()
{
    G.PickTarget = config().key;
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    Tfrm_qczk::OpenChecklist(number, config().key);
    // Set again because the target is global and may have changed while the checklist was open.
    G.PickTarget = config().key;
}

void RepairOrderViewWindow::ToolButton5Click()
{
    G.PickTarget = config().key;
    const QString number = currentNumber();
    const QString sheet = QStringLiteral("Tfrm_pgd");
    // The sheet is reached by its registered name only, so this window does not depend on its
    // class; without a registration the button does nothing.
    if (number.isEmpty() || !WindowRegistry::isRegistered(sheet))
        return;
    QWidget* w = WindowRegistry::window(sheet);
    bool opened = false;
    // The call goes by name, so openOrder must stay invokable with a QString and a bool and return
    // a bool. The direct connection makes the result available at once. The sheet is shown only if
    // the method was found and returned true.
    if (QMetaObject::invokeMethod(w, "openOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                  Q_ARG(QString, number), Q_ARG(bool, false))
        && opened)
        WindowRegistry::open(sheet);
    G.PickTarget = config().key;
}

// ---- 完工结算单 ----

Tfrm_wgjsd::Tfrm_wgjsd(QWidget* parent)
    : RepairOrderViewWindow({QStringLiteral("ado_wgjsd"), QStringLiteral("wgjsd"), QStringLiteral("完工结算单"),
                             QStringLiteral("0406"), RepairState::finished()},
                            parent)
{
    DocumentButton settle{QStringLiteral("ToolButton7"), QStringLiteral("结算"), QStringLiteral("01")};
    settle.handler = [this] { ToolButton7Click(); };
    DocumentButton exit{QStringLiteral("ToolButton8"), QStringLiteral("出厂"), QStringLiteral("02")};
    exit.handler = [this] { ToolButton8Click(); };
    setupView({settle, exit});

    // 返修, beside the last header field.
    DBCheckBoxEh1 = new QCheckBox(QStringLiteral("返修"), this);
    DBCheckBoxEh1->setObjectName(QStringLiteral("DBCheckBoxEh1"));
    // The box only displays the flag; onLinesLoaded sets it.
    DBCheckBoxEh1->setEnabled(false);
    DBCheckBoxEh1->setStyleSheet(QStringLiteral("QCheckBox { color: red; font-weight: bold; }"));
    // The search has to follow setupView, since the header fields are looked up among the window's
    // children. rowCount() is one past the last row, so the box gets a new row of its own in
    // column 1.
    if (QWidget* due = findChild<QWidget*>(QStringLiteral("DBDateTimeEditEh2")))
        if (auto* grid = qobject_cast<QGridLayout*>(due->parentWidget()->layout())) {
            DBCheckBoxEh1->setParent(due->parentWidget());
            grid->addWidget(DBCheckBoxEh1, grid->rowCount(), 1);
        }
}

QStringList Tfrm_wgjsd::headerStates() const
{
    // With the settled state included, an order can stay in the set after it is settled here.
    return {RepairState::finished(), RepairState::settled()};
}

void Tfrm_wgjsd::onLinesLoaded()
{
    Query& h = sets().header;
    // Any nonzero fx ticks the box; a closed or empty set clears it.
    DBCheckBoxEh1->setChecked(h.isActive() && !h.isEmpty() && h.field(QStringLiteral("fx")).asFloat() != 0);
}

void Tfrm_wgjsd::ToolButton7Click()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    Query& h = sets().header;
    // The material question concerns finished orders only; a settled one goes straight to the
    // dialog. Any answer but Yes stops here.
    if (h.str(QStringLiteral("zt")).trimmed() == RepairState::finished()
        && UnissuedRepairMaterials(*h.database(), number) > 0
        && Messages::show({QStringLiteral("信息"), QStringLiteral("该单有材料尚未领料出库，是否继续结算？"),
                           Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No})
               != Messages::Answer::Yes)
        return;
    auto* dialog = WindowRegistry::instance<Tfrm_wxjs>();
    // The dialog receives the state and keys as this window read them, not as they may be stored
    // by now.
    dialog->setOrder(number, h.str(QStringLiteral("zt")).trimmed(),
                     {number, std::nullopt, h.str(QStringLiteral("bh")).trimmed(), h.str(QStringLiteral("wlid")).trimmed()});
    // The result is not looked at: the steps below also run after a cancelled dialog and then show
    // the order again.
    dialog->showModal();
    // The settled order is shown in its new state, on the same row (among the finished and
    // settled orders when the set held the finished ones only).
    if (followOrder(number) == RepairOrderFollowed::Stays) {
        ReloadDocument();
        RefreshAuditCaption();
        return;
    }
    // The row is noted before the set is reopened, as it serves as the fallback position.
    const int row = h.row();
    h.open();
    if (!h.locate(QStringLiteral("dh"), number)) {
        // The reopened set no longer has the order, so the headers are opened anew and searched
        // again.
        openHeaders();
        // If the order is still not found, the nearest row is shown: from row 7 with 5 records
        // left, qMin(7, 4) gives row 4, the last one.
        if (!h.locate(QStringLiteral("dh"), number) && !h.isEmpty())
            h.setRow(qMin(row, h.recordCount() - 1));
    }
    ReloadDocument();
    RefreshAuditCaption();
}

void Tfrm_wgjsd::ToolButton8Click()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    if (Messages::show({QStringLiteral("信息"), QStringLiteral("是否确认出厂！"), Messages::Icon::Information,
                        Messages::Buttons::YesNo, Messages::Answer::Yes})
        == Messages::Answer::No)
        return;
    // The state shown here goes along with the request. When the move is refused, the window shows
    // the order as stored.
    if (!MoveRepairOrder(*sets().header.database(), number, RepairMove::Exit, QStringLiteral("存在未完工记录，不能转出车间！"),
                         sets().header.str(QStringLiteral("zt")))) {
        showStoredOrder();
        return;
    }
    // After the exit the window continues with the finished orders only, even if settled ones were
    // listed before.
    reloadState(RepairState::finished(), number);
}

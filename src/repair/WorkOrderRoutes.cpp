/*
 * Decides which order states enable each order button, which window and opener method it leads to,
 * and carries out the opening. The window and its method are plain strings, resolved at run time
 * through the window registry and Qt's meta-object system.
 */
#include "WorkOrderRoutes.h"

#include "RepairOrderRouting.h"
#include "RepairOrders.h"
#include "WindowRegistry.h"

#include <QMetaObject>
#include <QWidget>

bool WorkOrderButtonEnabled(WorkOrderButton button, const QString& state)
{
    switch (button) {
    case WorkOrderButton::Receive:
        return true;
    case WorkOrderButton::Workshop:
        return state == RepairState::inWorkshop();
    case WorkOrderButton::Settle:
        return state == RepairState::finished();
    case WorkOrderButton::Exit:
        return state == RepairState::settled();
    case WorkOrderButton::Rework:
        return state == RepairState::gone();
    case WorkOrderButton::View:
        return state == RepairState::waiting() || state == RepairState::inWorkshop() || state == RepairState::finished()
            || state == RepairState::settled() || state == RepairState::gone();
    }
    return false;
}

// Receive is answered before the state check because it needs no current order. Rework passes the
// check for an order that is gone but ends in the default branch, so it yields no window. For a
// finished order, Settle gives Tfrm_wgjsd with openOrder.
WorkOrderOpener WorkOrderButtonOpener(WorkOrderButton button, const QString& state)
{
    const QString open = QStringLiteral("openOrder");
    if (button == WorkOrderButton::Receive)
        return {QStringLiteral("Tfrm_jcd"), QStringLiteral("startNewOrder")};
    if (!WorkOrderButtonEnabled(button, state))
        return {};
    switch (button) {
    case WorkOrderButton::Workshop:
        return {QStringLiteral("Tfrm_cjwx"), QStringLiteral("editOrder")};
    case WorkOrderButton::Settle:
    case WorkOrderButton::Exit:
        return {QStringLiteral("Tfrm_wgjsd"), open};
    case WorkOrderButton::View:
        return {RepairOrderWindowOf(state), open};
    default:
        return {};
    }
}

// The opener must be invokable by name, take one QString and return bool. The direct connection
// makes it run at once, so its answer is in ok before the window is shown.
bool OpenWorkOrderWindow(const QString& window, const QString& method, const QString& number)
{
    if (!WindowRegistry::isRegistered(window))
        return false;
    QWidget* w = WindowRegistry::window(window);
    bool ok = false;
    if (!w
        || !QMetaObject::invokeMethod(w, method.toLatin1().constData(), Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                                      Q_ARG(QString, number))
        || !ok)
        return false;
    WindowRegistry::open(window);
    return true;
}

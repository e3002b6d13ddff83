/*
 * Maps an order's state to a window class and opens the order there. OpenRepairOrder reads the
 * state from the database, so the choice follows what is stored now, then has the window load the
 * order before showing it.
 */
#include "RepairOrderRouting.h"

#include "Database.h"
#include "RepairOrders.h"
#include "Tdm.h"
#include "WaitBox.h"
#include "WindowRegistry.h"

QString RepairOrderWindowOf(const QString& state)
{
    if (state == RepairState::waiting())
        return QStringLiteral("Tfrm_jcd");
    if (state == RepairState::inWorkshop())
        return QStringLiteral("Tfrm_cjwx");
    if (state == RepairState::finished() || state == RepairState::settled())
        return QStringLiteral("Tfrm_wgjsd");
    if (state == RepairState::gone())
        return QStringLiteral("Tfrm_ccdjd");
    return {};
}

bool OpenRepairOrder(const QString& number)
{
    const QString dh = number.trimmed();
    if (dh.isEmpty())
        return false;
    QString cls;
    {
        // The order is found and read before its window is shown.
        const WaitBox::Scope wait;
        const QString state = dm->ADOConnection1
                                  ->scalar(QStringLiteral("SELECT zt FROM wxhz WHERE dh = :dh"), {{QStringLiteral("dh"), dh}})
                                  .toString()
                                  .trimmed();
        cls = RepairOrderWindowOf(state);
        // A state without a window, or a window not registered, ends the call before anything is
        // created.
        if (cls.isEmpty() || !WindowRegistry::isRegistered(cls))
            return false;
        QWidget* w = WindowRegistry::window(cls);
        bool opened = false;
        // The method is called by name, so a window must expose openOrder to Qt with exactly this
        // signature.
        if (!w
            || !QMetaObject::invokeMethod(w, "openOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                          Q_ARG(QString, dh))
            || !opened)
            return false;
    }
    WindowRegistry::open(cls);
    return true;
}

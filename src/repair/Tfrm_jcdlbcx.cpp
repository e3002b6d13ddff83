/*
 * Binds the shared query dialog to ado_jcd, limited to waiting orders.
 */
#include "Tfrm_jcdlbcx.h"

#include "RepairOrders.h"
#include "Tdm.h"

Tfrm_jcdlbcx::Tfrm_jcdlbcx(QWidget* parent) : WorkOrderQueryDialog(parent)
{
    setupStateListQuery(dm->query(QStringLiteral("ado_jcd")), {RepairState::waiting()});
}

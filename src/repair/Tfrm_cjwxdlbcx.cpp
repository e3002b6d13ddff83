/*
 * Sets up the list query on ado_cjwx, limited to workshop orders.
 */
#include "Tfrm_cjwxdlbcx.h"

#include "RepairOrders.h"
#include "Tdm.h"

Tfrm_cjwxdlbcx::Tfrm_cjwxdlbcx(QWidget* parent) : WorkOrderQueryDialog(parent)
{
    setupStateListQuery(dm->query(QStringLiteral("ado_cjwx")), {RepairState::inWorkshop()});
}

/*
 * Sets up the list query on ado_ccdjd, limited to gone orders.
 */
#include "Tfrm_ccdjdlbcx.h"

#include "RepairOrders.h"
#include "Tdm.h"

Tfrm_ccdjdlbcx::Tfrm_ccdjdlbcx(QWidget* parent) : WorkOrderQueryDialog(parent)
{
    setupStateListQuery(dm->query(QStringLiteral("ado_ccdjd")), {RepairState::gone()});
}

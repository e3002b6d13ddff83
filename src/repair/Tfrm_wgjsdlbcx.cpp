/*
 * Sets up the list's query dialog on ado_wgjsd for finished orders.
 */
#include "Tfrm_wgjsdlbcx.h"

#include "RepairOrders.h"
#include "Tdm.h"

Tfrm_wgjsdlbcx::Tfrm_wgjsdlbcx(QWidget* parent) : WorkOrderQueryDialog(parent)
{
    setupStateListQuery(dm->query(QStringLiteral("ado_wgjsd")), {RepairState::finished()});
}

/*
 * Sets up the opening stock query by removing the warehouse filters and both date adjustments from
 * the common configuration.
 */
#include "Tfrm_kcqccx.h"

#include "StockLists.h"

Tfrm_kcqccx::Tfrm_kcqccx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c = StockLists::query(QStringLiteral("01"), QStringLiteral("ado_kcqcd"), false);
    c.warehouseFilters.clear();
    c.raiseFromDate = false;
    c.clampFromDate = false;
    setupQuery(c);
}

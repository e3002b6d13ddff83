/*
 * Ties the query dialog to the manager window; the filter is stored there before reload(), which
 * builds its select from it.
 */
#include "Tfrm_gdglcx.h"

#include "Tfrm_gdgl.h"
#include "WindowRegistry.h"

Tfrm_gdglcx::Tfrm_gdglcx(QWidget* parent) : WorkOrderQueryDialog(parent)
{
    auto* manager = WindowRegistry::instance<Tfrm_gdgl>();
    setupWorkOrderQuery(manager->ado_gdgl, true, [manager](const WorkOrderFilter& f) {
        manager->WorkOrderFilterSql = f;
        manager->reload();
        return true;
    });
}

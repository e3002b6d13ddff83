/*
 * Sets up the shared repair line picker for table qtfy.
 */
#include "Tfrm_fycx.h"

Tfrm_fycx::Tfrm_fycx(QWidget* parent)
    : RepairLinePicker(QStringLiteral("其他费用快速查询"), QStringLiteral("ado_fycx"), QStringLiteral("qtfy"), RepairPicks::Line::Fee,
                       false, parent)
{
}

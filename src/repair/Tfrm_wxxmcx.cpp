/*
 * Sets up the shared line picker over wxxm with the Labour kind.
 */
#include "Tfrm_wxxmcx.h"

Tfrm_wxxmcx::Tfrm_wxxmcx(QWidget* parent)
    : RepairLinePicker(QStringLiteral("维修项目快速查询"), QStringLiteral("ado_wxxmcx"), QStringLiteral("wxxm"), RepairPicks::Line::Labour,
                       true, parent)
{
}

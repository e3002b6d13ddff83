/*
 * Sets up the shared line picker over wxgz with the Fault kind.
 */
#include "Tfrm_wxgzcx.h"

Tfrm_wxgzcx::Tfrm_wxgzcx(QWidget* parent)
    : RepairLinePicker(QStringLiteral("维修故障快速查询"), QStringLiteral("ado_wxgzcx"), QStringLiteral("wxgz"), RepairPicks::Line::Fault,
                       true, parent)
{
}

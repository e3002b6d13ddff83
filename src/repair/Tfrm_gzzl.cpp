/*
 * Supplies the captions and the mc and bz names; SimpleMasterEditor does the rest.
 */
#include "Tfrm_gzzl.h"

Tfrm_gzzl::Tfrm_gzzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("故障资料"), QStringLiteral("Tfrm_wxgz"), QStringLiteral("故障名称："),
                         QStringLiteral("mc"), parent,
                         QStringLiteral("备注："), QStringLiteral("bz"))
{
}

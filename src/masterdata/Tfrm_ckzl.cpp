/*
 * Binds SimpleMasterEditor to the warehouse list; 备注 keeps its default field.
 */
#include "Tfrm_ckzl.h"

Tfrm_ckzl::Tfrm_ckzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("仓库资料"), QStringLiteral("Tfrm_ckda"), QStringLiteral("名称："),
                         QStringLiteral("mc"), parent)
{
}

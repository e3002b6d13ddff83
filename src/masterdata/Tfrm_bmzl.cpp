/*
 * Binds SimpleMasterEditor to the department list; 备注 keeps its default field.
 */
#include "Tfrm_bmzl.h"

Tfrm_bmzl::Tfrm_bmzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("部门资料"), QStringLiteral("Tfrm_bmda"), QStringLiteral("名称："),
                         QStringLiteral("mc"), parent)
{
}

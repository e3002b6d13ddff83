/*
 * Sets up the shared master editor for repair types, adding a remark field on bz.
 */
#include "Tfrm_wxlxzl.h"

Tfrm_wxlxzl::Tfrm_wxlxzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("维修类型资料"), QStringLiteral("Tfrm_wxlx"), QStringLiteral("维修类型："),
                         QStringLiteral("mc"), parent,
                         QStringLiteral("备注："), QStringLiteral("bz"))
{
}

/*
 * Sets up the shared master editor with a name field and no remark field.
 */
#include "Tfrm_wxgyzl.h"

Tfrm_wxgyzl::Tfrm_wxgyzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("维修工艺资料"), QStringLiteral("Tfrm_wxgy"), QStringLiteral("工艺："),
                         QStringLiteral("mc"), parent,
                         QString(), QString())
{
}

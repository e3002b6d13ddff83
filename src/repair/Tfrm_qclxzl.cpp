/*
 * Configures the shared master editor for a car type's two fields, mc and cj.
 */
#include "Tfrm_qclxzl.h"

Tfrm_qclxzl::Tfrm_qclxzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("车型资料"), QStringLiteral("Tfrm_qclx"), QStringLiteral("车型："),
                         QStringLiteral("mc"), parent,
                         QStringLiteral("厂家："), QStringLiteral("cj"))
{
}

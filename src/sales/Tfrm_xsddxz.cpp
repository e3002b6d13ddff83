/*
 * Gives the shared pick dialog its sales texts and view, in positional order.
 */
#include "Tfrm_xsddxz.h"

Tfrm_xsddxz::Tfrm_xsddxz(QWidget* parent) : OrderPickDialog(parent)
{
    setupPick({QStringLiteral("选择销售订单"), QStringLiteral("客户："), QStringLiteral("客户"), QStringLiteral("销售订单号"),
               QStringLiteral("xsddmxb")});
}

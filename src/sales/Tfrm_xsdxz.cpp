/*
 * Gives the allocation picker its sales wording; the picking itself stays in the base class.
 */
#include "Tfrm_xsdxz.h"

Tfrm_xsdxz::Tfrm_xsdxz(QWidget* parent) : AllocationPickDialog(parent)
{
    AllocationPickConfig c;
    c.caption = QStringLiteral("销售出库单选择");
    c.partnerLabel = QStringLiteral("客户：");
    c.partnerTitle = QStringLiteral("客户");
    c.settledTitle = QStringLiteral("已结算金额");
    c.openTitle = QStringLiteral("未结算金额");
    setupPick(c);
}

/*
 * Gives the shared allocation pick dialog its purchasing titles; listing and picking stay in the
 * base class.
 */
#include "Tfrm_cgdxz.h"

Tfrm_cgdxz::Tfrm_cgdxz(QWidget* parent) : AllocationPickDialog(parent)
{
    AllocationPickConfig c;
    c.caption = QStringLiteral("选择采购入库单");
    c.partnerLabel = QStringLiteral("供应商：");
    c.partnerTitle = QStringLiteral("供应商");
    c.settledTitle = QStringLiteral("已结算金额");
    c.openTitle = QStringLiteral("未结算金额");
    setupPick(c);
}

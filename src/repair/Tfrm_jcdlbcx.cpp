#include "Tfrm_jcdlbcx.h"

#include "RepairOrders.h"
#include "Tdm.h"

Tfrm_jcdlbcx::Tfrm_jcdlbcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("99");
    c.header = dm->query(QStringLiteral("ado_jcd"));
    c.headerTable = QStringLiteral("wxhz");
    c.order = QStringLiteral("rq, id");
    c.partnerKind = 2;
    c.partnerLabel = QStringLiteral("单位名称：");
    c.numberEditName = QStringLiteral("Edit1");
    c.partnerEditName = QStringLiteral("Edit5");
    c.textBoxes = {{QStringLiteral("Edit2"), QStringLiteral("车牌号："), QStringLiteral("cph")},
                   {QStringLiteral("Edit3"), QStringLiteral("发动机号："), QStringLiteral("fdjh")},
                   {QStringLiteral("Edit4"), QStringLiteral("底盘号："), QStringLiteral("dph")}};
    c.fixedFilters = {{QStringLiteral("zt"), RepairState::waiting()}};
    setupQuery(c);
}

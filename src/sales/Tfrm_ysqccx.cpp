#include "Tfrm_ysqccx.h"

#include "Tdm.h"

Tfrm_ysqccx::Tfrm_ysqccx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("02");
    c.header = dm->query(QStringLiteral("ado_ysqc"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = false;
    c.partnerKind = 1;
    c.partnerLabel = QStringLiteral("客户：");
    c.partnerEditName = QStringLiteral("kh");
    // Opening receivables lie before the opening date: the from-date stays as chosen.
    c.raiseFromDate = false;
    setupQuery(c);
}

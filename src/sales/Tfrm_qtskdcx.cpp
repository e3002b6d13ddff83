/*
 * Configures the shared query dialog for receipts of kind 26, with audit state and customer, on
 * the receipts' header query, sorted by date and then number.
 */
#include "Tfrm_qtskdcx.h"

#include "Tdm.h"

Tfrm_qtskdcx::Tfrm_qtskdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("26");
    c.header = dm->query(QStringLiteral("ado_qtskd"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    c.partnerKind = 1;
    c.partnerLabel = QStringLiteral("客户：");
    c.numberEditName = QStringLiteral("edit1");
    c.partnerEditName = QStringLiteral("edit2");
    setupQuery(c);
}

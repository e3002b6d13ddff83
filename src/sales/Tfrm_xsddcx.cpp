/*
 * Sets up the shared query dialog for orders of kind 09, without the audit state the delivery
 * dialog offers.
 */
#include "Tfrm_xsddcx.h"

#include "Tdm.h"

Tfrm_xsddcx::Tfrm_xsddcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("09");
    c.header = dm->query(QStringLiteral("ado_xsdd"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = false;
    c.partnerKind = 1;
    c.partnerLabel = QStringLiteral("客户：");
    setupQuery(c);
}

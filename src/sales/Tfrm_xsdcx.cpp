/*
 * Sets up the shared query dialog to find deliveries of kind 10, sorted by date and then number.
 */
#include "Tfrm_xsdcx.h"

#include "Tdm.h"

Tfrm_xsdcx::Tfrm_xsdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("10");
    c.header = dm->query(QStringLiteral("ado_xsd"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    c.partnerKind = 1;
    c.partnerLabel = QStringLiteral("客户：");
    setupQuery(c);
}

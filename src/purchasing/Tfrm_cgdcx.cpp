/*
 * Sets up the receipt list's filter dialog over ado_cgd, with the audit state offered.
 */
#include "Tfrm_cgdcx.h"

#include "Tdm.h"

Tfrm_cgdcx::Tfrm_cgdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("06");
    c.header = dm->query(QStringLiteral("ado_cgd"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    setupQuery(c);
}

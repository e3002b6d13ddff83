/*
 * Queries purchase returns by giving DocumentQueryDialog their kind, header query and order, with
 * the audit state as a filter.
 */
#include "Tfrm_cgthdcx.h"

#include "Tdm.h"

Tfrm_cgthdcx::Tfrm_cgthdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("07");
    c.header = dm->query(QStringLiteral("ado_cgthd"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    setupQuery(c);
}

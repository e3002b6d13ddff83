/*
 * Sets up the returns query with the same kind, query name and sort order as Tfrm_xsthdlb, the
 * list that opens it.
 */
#include "Tfrm_xsthdcx.h"

#include "Tdm.h"

Tfrm_xsthdcx::Tfrm_xsthdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("11");
    c.header = dm->query(QStringLiteral("ado_xsthd"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    c.partnerKind = 1;
    c.partnerLabel = QStringLiteral("客户：");
    setupQuery(c);
}

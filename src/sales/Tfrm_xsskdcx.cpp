/*
 * Sets up the collection query with the same kind, query name and sort order as Tfrm_xsskdlb, the
 * list that opens it.
 */
#include "Tfrm_xsskdcx.h"

#include "Tdm.h"

Tfrm_xsskdcx::Tfrm_xsskdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("12");
    c.header = dm->query(QStringLiteral("ado_xsskd"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    c.partnerKind = 1;
    c.partnerLabel = QStringLiteral("客户：");
    setupQuery(c);
}

/*
 * Queries the other payments by kind, with its number and partner edits under names of their own,
 * set before setupQuery runs.
 */
#include "Tfrm_qtfkdcx.h"

#include "Tdm.h"

Tfrm_qtfkdcx::Tfrm_qtfkdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("27");
    c.header = dm->query(QStringLiteral("ado_qtfkd"));
    c.order = QStringLiteral("rq, dh");
    c.hasAuditState = true;
    c.numberEditName = QStringLiteral("edit1");
    c.partnerEditName = QStringLiteral("edit2");
    setupQuery(c);
}

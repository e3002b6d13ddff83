/*
 * Sets up the order list's filter dialog over ado_cgdd, sorted by date and then number.
 */
#include "Tfrm_cgddcx.h"

#include "Tdm.h"

Tfrm_cgddcx::Tfrm_cgddcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("05");
    c.header = dm->query(QStringLiteral("ado_cgdd"));
    c.order = QStringLiteral("rq, dh");
    // No 单据状态 here.
    c.hasAuditState = false;
    setupQuery(c);
}

#include "Tfrm_yfqccx.h"

#include "Tdm.h"

Tfrm_yfqccx::Tfrm_yfqccx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c;
    c.kind = QStringLiteral("03");
    c.header = dm->query(QStringLiteral("ado_yfqc"));
    c.order = QStringLiteral("rq, dh");
    // Opening payables lie before the opening date: the from-date stays as chosen.
    c.raiseFromDate = false;
    setupQuery(c);
}

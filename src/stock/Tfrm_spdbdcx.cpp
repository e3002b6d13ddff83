/*
 * Sets up the transfer query; single-warehouse queries pass false where this passes true.
 */
#include "Tfrm_spdbdcx.h"

#include "StockLists.h"

Tfrm_spdbdcx::Tfrm_spdbdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c = StockLists::query(QStringLiteral("16"), QStringLiteral("ado_spdbd"), true);
    setupQuery(c);
}

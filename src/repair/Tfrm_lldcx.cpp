/*
 * Hands the shared stock query setup for kind 24 to the base dialog.
 */
#include "Tfrm_lldcx.h"

#include "StockLists.h"

Tfrm_lldcx::Tfrm_lldcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c = StockLists::query(QStringLiteral("24"), QStringLiteral("ado_lld"), false);
    setupQuery(c);
}

/*
 * Sets up the stock loss query on kind 19 without further changes.
 */
#include "Tfrm_pkckdcx.h"

#include "StockLists.h"

Tfrm_pkckdcx::Tfrm_pkckdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c = StockLists::query(QStringLiteral("19"), QStringLiteral("ado_pkckd"), false);
    setupQuery(c);
}

/*
 * Sets up the other issue query on kind 15 without further changes.
 */
#include "Tfrm_qtckdcx.h"

#include "StockLists.h"

Tfrm_qtckdcx::Tfrm_qtckdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c = StockLists::query(QStringLiteral("15"), QStringLiteral("ado_qtckd"), false);
    setupQuery(c);
}

/*
 * Sets up the other receipt query on kind 14 without further changes.
 */
#include "Tfrm_qtrkdcx.h"

#include "StockLists.h"

Tfrm_qtrkdcx::Tfrm_qtrkdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c = StockLists::query(QStringLiteral("14"), QStringLiteral("ado_qtrkd"), false);
    setupQuery(c);
}

/*
 * Sets up the stock gain query on kind 18 without further changes.
 */
#include "Tfrm_pyrkdcx.h"

#include "StockLists.h"

Tfrm_pyrkdcx::Tfrm_pyrkdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c = StockLists::query(QStringLiteral("18"), QStringLiteral("ado_pyrkd"), false);
    setupQuery(c);
}

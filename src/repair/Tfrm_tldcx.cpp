/*
 * Sets up the return list's filter dialog for kind 25 on ado_tld.
 */
#include "Tfrm_tldcx.h"

#include "StockLists.h"

Tfrm_tldcx::Tfrm_tldcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c = StockLists::query(QStringLiteral("25"), QStringLiteral("ado_tld"), false);
    setupQuery(c);
}

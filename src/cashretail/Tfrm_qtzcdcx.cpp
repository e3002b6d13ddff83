/*
 * Sets up the query dialog for documents of the expense kind.
 */
#include "Tfrm_qtzcdcx.h"

#include "CashLists.h"

Tfrm_qtzcdcx::Tfrm_qtzcdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    setupQuery(CashLists::itemQuery(CashItemDocument::expense()));
}

/*
 * Hands the shared transfer query definition from CashLists to the query dialog base, which does
 * the rest.
 */
#include "Tfrm_yhcqkdcx.h"

#include "CashLists.h"

Tfrm_yhcqkdcx::Tfrm_yhcqkdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    setupQuery(CashLists::transferQuery());
}

/*
 * Sets up the query dialog for documents of the income kind.
 */
#include "Tfrm_qtsrdcx.h"

#include "CashLists.h"

Tfrm_qtsrdcx::Tfrm_qtsrdcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    setupQuery(CashLists::itemQuery(CashItemDocument::income()));
}

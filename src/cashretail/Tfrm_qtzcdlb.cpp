/*
 * Sets up the list window for documents of the expense kind.
 */
#include "Tfrm_qtzcdlb.h"

#include "CashLists.h"

Tfrm_qtzcdlb::Tfrm_qtzcdlb(QWidget* parent) : DocumentListWindow(parent)
{
    setupList(CashLists::itemList(CashItemDocument::expense(), this));
}

/*
 * Sets up the list window for documents of the income kind.
 */
#include "Tfrm_qtsrdlb.h"

#include "CashLists.h"

Tfrm_qtsrdlb::Tfrm_qtsrdlb(QWidget* parent) : DocumentListWindow(parent)
{
    setupList(CashLists::itemList(CashItemDocument::income(), this));
}

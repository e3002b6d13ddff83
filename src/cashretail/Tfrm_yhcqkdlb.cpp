/*
 * Hands the shared transfer list definition from CashLists to the list window base, passing itself
 * along for it.
 */
#include "Tfrm_yhcqkdlb.h"

#include "CashLists.h"

Tfrm_yhcqkdlb::Tfrm_yhcqkdlb(QWidget* parent) : DocumentListWindow(parent)
{
    setupList(CashLists::transferList(this));
}

/*
 * Configures the shared document query dialog for kind 17 and dataset ado_sppdd.
 */
#include "Tfrm_sppddcx.h"

#include "StockLists.h"

Tfrm_sppddcx::Tfrm_sppddcx(QWidget* parent) : DocumentQueryDialog(parent)
{
    DocumentQueryConfig c = StockLists::query(QStringLiteral("17"), QStringLiteral("ado_sppdd"), false);
    setupQuery(c);
}

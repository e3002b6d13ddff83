/*
 * Sets up the stock loss document, kind 19.
 */
#include "Tfrm_pkckd.h"

#include "StockPrint.h"
#include "StockRules.h"

Tfrm_pkckd::Tfrm_pkckd(QWidget* parent) : StockDocumentWindow(parent)
{
    DocumentConfig c = stockConfig(QStringLiteral("19"), QStringLiteral("盘亏出库单"), QStringLiteral("PK"), QStringLiteral("0509"),
                                   QStringLiteral("pkckd"), QStringLiteral("盘亏出库单"));
    // Names 18, the gain document, as the counterpart: one stock-taking sheet can produce both.
    c.rules = StockRules::countResult(QStringLiteral("18"));
    setupStock(c, StockPrint::oneWarehouse());
}

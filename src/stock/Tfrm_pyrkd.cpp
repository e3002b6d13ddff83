/*
 * Sets up the stock gain document, kind 18.
 */
#include "Tfrm_pyrkd.h"

#include "StockPrint.h"
#include "StockRules.h"

Tfrm_pyrkd::Tfrm_pyrkd(QWidget* parent) : StockDocumentWindow(parent)
{
    DocumentConfig c = stockConfig(QStringLiteral("18"), QStringLiteral("盘盈入库单"), QStringLiteral("PY"), QStringLiteral("0508"),
                                   QStringLiteral("pyrkd"), QStringLiteral("盘盈入库单"));
    // Names 19, the loss document, as the counterpart: one stock-taking sheet can produce both.
    c.rules = StockRules::countResult(QStringLiteral("19"));
    setupStock(c, StockPrint::oneWarehouse());
}

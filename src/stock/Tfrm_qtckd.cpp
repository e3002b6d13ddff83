#include "Tfrm_qtckd.h"

#include "StockPrint.h"

Tfrm_qtckd::Tfrm_qtckd(QWidget* parent) : StockDocumentWindow(parent)
{
    DocumentConfig c = stockConfig(QStringLiteral("15"), QStringLiteral("其他出库单"), QStringLiteral("QO"), QStringLiteral("0502"),
                                   QStringLiteral("qtckd"), QStringLiteral("其他出库单"));
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Outbound;
    // With the stock warning on, lines (and the goods window) wait for the warehouse.
    c.lineRules.warehouseGate = true;
    setupStock(c, StockPrint::oneWarehouse());
}

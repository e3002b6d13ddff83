#include "Tfrm_qtrkd.h"

#include "StockPrint.h"

Tfrm_qtrkd::Tfrm_qtrkd(QWidget* parent) : StockDocumentWindow(parent)
{
    DocumentConfig c = stockConfig(QStringLiteral("14"), QStringLiteral("其他入库单"), QStringLiteral("QI"), QStringLiteral("0501"),
                                   QStringLiteral("qtrkd"), QStringLiteral("其他入库单"));
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Inbound;
    // With the stock warning on, lines wait for the warehouse; the goods window always does.
    c.lineRules.warehouseGate = true;
    c.lineRules.ellipsisNeedsWarehouse = true;
    setupStock(c, StockPrint::oneWarehouse());
}

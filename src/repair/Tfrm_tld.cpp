/*
 * Configures the stock document window for material returns, kind 25.
 */
#include "Tfrm_tld.h"

#include "StockPrint.h"

Tfrm_tld::Tfrm_tld(QWidget* parent) : StockDocumentWindow(parent)
{
    DocumentConfig c = stockConfig(QStringLiteral("25"), QStringLiteral("退料单"), QStringLiteral("TL"), QStringLiteral("0504"),
                                   QStringLiteral("tld"), QStringLiteral("退料单"));
    // Must be set before setupStock, which receives the finished configuration.
    c.lineRules.stockCheck = DocumentLineRules::StockCheck::Inbound;
    setupStock(c, StockPrint::oneWarehouse());
}

/*
 * Asks for a goods item, a warehouse and a period and fills the actual-stock ledger with them. A
 * blank goods name is refused before G or the report is touched, so the ledger stays as it was.
 * drillDown of Tfrm_sjkchzb writes the same ledger fields of G, so they hold the values of
 * whichever ran last.
 */
#include "Tfrm_sjkcmxbcx.h"

#include "GlobalState.h"
#include "Messages.h"
#include "StockLedger.h"
#include "StockReportQuery.h"
#include "Tfrm_sjkcmxb.h"
#include "WindowRegistry.h"

#include <QLineEdit>

Tfrm_sjkcmxbcx::Tfrm_sjkcmxbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    setupQuery(StockReportQuery::ledger());
}

bool Tfrm_sjkcmxbcx::runQuery()
{
    if (spmc->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("请先选择商品资料！"));
        return false;
    }
    // A name typed without the picker leaves the code empty: the ledger comes out empty.
    G.LedgerDateFrom = fromDate().toString(Qt::ISODate);
    G.LedgerDateTo = toDate().toString(Qt::ISODate);
    G.LedgerItemCode = goodsCode();
    G.LedgerWarehouseId = warehouseCode();
    auto* report = WindowRegistry::instance<Tfrm_sjkcmxb>();
    report->setPeriod(fromDate(), toDate());
    report->runBuilder(StockQtyLedgerColumns(), [from = G.LedgerDateFrom, to = G.LedgerDateTo,
                                                     item = G.LedgerItemCode, w = G.LedgerWarehouseId](Query* r) {
        BuildStockQtyLedger(r, from, to, item, w);
    });
    return true;
}

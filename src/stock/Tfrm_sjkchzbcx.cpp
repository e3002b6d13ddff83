/*
 * Turns the dialog's filters into a run of the actual-stock summary. runQuery stores them in G,
 * where drillDown of Tfrm_sjkchzb later reads the dates and the warehouse for the ledger. It then
 * gives the report its period and a builder that holds copies of the same values.
 */
#include "Tfrm_sjkchzbcx.h"

#include "GlobalState.h"
#include "StockReportQuery.h"
#include "StockSummary.h"
#include "Tfrm_sjkchzb.h"
#include "WindowRegistry.h"

Tfrm_sjkchzbcx::Tfrm_sjkchzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    setupQuery(StockReportQuery::summary());
}

bool Tfrm_sjkchzbcx::runQuery()
{
    // No filter is needed: without them the summary lists every goods item that moved.
    G.SummaryDateFrom = fromDate().toString(Qt::ISODate);
    G.SummaryDateTo = toDate().toString(Qt::ISODate);
    G.SummaryItemCode = goodsCode();
    G.SummaryCategoryCode = categoryCode();
    G.SummaryWarehouseId = warehouseCode();
    auto* report = WindowRegistry::instance<Tfrm_sjkchzb>();
    report->setPeriod(fromDate(), toDate());
    report->runBuilder(StockQtySummaryColumns(),
                       [from = G.SummaryDateFrom, to = G.SummaryDateTo, item = G.SummaryItemCode,
                        category = G.SummaryCategoryCode, w = G.SummaryWarehouseId](Query* r) {
                           BuildStockQtySummary(r, from, to, item, category, w);
                       });
    return true;
}

/*
 * Runs the book-stock summary with the dialog's choices: runQuery stores them in G, passes the
 * period to the report window and lets it build the rows from copies of them. They stay in G
 * afterwards because the report's drill-down takes its period and warehouse from there.
 */
#include "Tfrm_zmkchzbcx.h"

#include "GlobalState.h"
#include "StockReportQuery.h"
#include "StockSummary.h"
#include "Tfrm_zmkchzb.h"
#include "WindowRegistry.h"

Tfrm_zmkchzbcx::Tfrm_zmkchzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    setupQuery(StockReportQuery::summary());
}

bool Tfrm_zmkchzbcx::runQuery()
{
    // No filter is needed: without them the summary lists every goods item that moved.
    G.SummaryDateFrom = fromDate().toString(Qt::ISODate);
    G.SummaryDateTo = toDate().toString(Qt::ISODate);
    G.SummaryItemCode = goodsCode();
    G.SummaryCategoryCode = categoryCode();
    G.SummaryWarehouseId = warehouseCode();
    auto* report = WindowRegistry::instance<Tfrm_zmkchzb>();
    report->setPeriod(fromDate(), toDate());
    report->runBuilder(StockBookSummaryColumns(),
                       [from = G.SummaryDateFrom, to = G.SummaryDateTo, item = G.SummaryItemCode,
                        category = G.SummaryCategoryCode, w = G.SummaryWarehouseId](Query* r) {
                           BuildStockBookSummary(r, from, to, item, category, w);
                       });
    // Reports success even when the summary has no rows.
    return true;
}

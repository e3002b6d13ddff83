/*
 * Shows book stock per goods item and opens the detailed ledger for the current row. The
 * constructor ties the window to dataset ado_zmkchzb, while the rows come from the query dialog
 * through runBuilder. drillDown depends on the Summary filters which that dialog left in G, and
 * copies them to the Ledger ones.
 */
#include "Tfrm_zmkchzb.h"

#include "GlobalState.h"
#include "StockLedger.h"
#include "StockReportColumns.h"
#include "Tdm.h"
#include "Tfrm_zmkcmxb.h"
#include "WindowRegistry.h"

Tfrm_zmkchzb::Tfrm_zmkchzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("帐面库存汇总表");
    c.key = QStringLiteral("zmkchzb");
    c.rightStem = QStringLiteral("0510");
    c.queryDialog = QStringLiteral("Tfrm_zmkchzbcx");
    c.result = dm->query(QStringLiteral("ado_zmkchzb"));
    c.columns = columns();
    c.size = QSize(1180, 560);
    c.ownRows = ReportOwnRowRules::totalRow("bh", "lxmc");
    setupReport(c);
}

QList<ReportColumn> Tfrm_zmkchzb::columns()
{
    // The display format puts each pair under its group's title ("期初结余|数量").
    using namespace StockReportColumns;
    // The captions repeat, so the field names tell the pairs apart: qc opening, bqsr receipts,
    // bqfc issues, qmjc closing.
    return goods() + QList<ReportColumn>{figure("qcsl", "数量", 55),   money("qcje", "金额"),
                                         figure("bqsrsl", "数量", 55), money("bqsrje", "金额"),
                                         figure("bqfcsl", "数量", 55), money("bqfcje", "金额"),
                                         figure("qmjcsl", "数量", 55), money("qmjcje", "金额")};
}

void Tfrm_zmkchzb::drillDown()
{
    G.LedgerDateFrom = G.SummaryDateFrom;
    G.LedgerDateTo = G.SummaryDateTo;
    G.LedgerItemCode = result()->str(QStringLiteral("bh")).trimmed();
    G.LedgerWarehouseId = G.SummaryWarehouseId;
    auto* ledger = WindowRegistry::instance<Tfrm_zmkcmxb>();
    // The window gets the period as dates and the builder gets it as text from G; the query dialog
    // set both from the same two dates.
    ledger->setPeriod(periodFrom(), periodTo());
    // The 合计 row names no goods: the ledger comes out empty.
    ledger->runBuilder(StockBookLedgerColumns(), [from = G.LedgerDateFrom, to = G.LedgerDateTo,
                                                  item = G.LedgerItemCode, w = G.LedgerWarehouseId](Query* r) {
        // Uses values captured by copy, so a later change to G cannot alter this run.
        BuildStockBookLedger(r, from, to, item, w);
    });
    ledger->showModal();
}

/*
 * Sets up the actual-stock summary window and opens the ledger of the goods item in the current
 * row. The query dialog Tfrm_sjkchzbcx fills the summary and leaves its dates and warehouse in G.
 * drillDown copies those into the ledger's fields of G, adds the row's goods code and runs the
 * ledger before showing it modally.
 */
#include "Tfrm_sjkchzb.h"

#include "GlobalState.h"
#include "StockLedger.h"
#include "StockReportColumns.h"
#include "Tdm.h"
#include "Tfrm_sjkcmxb.h"
#include "WindowRegistry.h"

Tfrm_sjkchzb::Tfrm_sjkchzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("实际库存汇总表");
    c.key = QStringLiteral("sjkchzb");
    c.rightStem = QStringLiteral("0512");
    c.queryDialog = QStringLiteral("Tfrm_sjkchzbcx");
    c.result = dm->query(QStringLiteral("ado_sjkchzb"));
    c.columns = columns();
    c.size = QSize(960, 560);
    c.ownRows = ReportOwnRowRules::totalRow("bh", "lxmc");
    setupReport(c);
}

QList<ReportColumn> Tfrm_sjkchzb::columns()
{
    using namespace StockReportColumns;
    QList<ReportColumn> columns = goods();
    // The first column is swapped for its blankFooter form before the four quantity columns are
    // appended.
    columns.first() = blankFooter(columns.first());
    return columns + QList<ReportColumn>{figure("qcsl", "期初结存数量", 90), figure("bqsrsl", "本期收入数量", 90),
                                         figure("bqfcsl", "本期发出数量", 90), figure("qmjcsl", "期末结存数量", 90)};
}

void Tfrm_sjkchzb::drillDown()
{
    G.LedgerDateFrom = G.SummaryDateFrom;
    G.LedgerDateTo = G.SummaryDateTo;
    G.LedgerItemCode = result()->str(QStringLiteral("bh")).trimmed();
    G.LedgerWarehouseId = G.SummaryWarehouseId;
    auto* ledger = WindowRegistry::instance<Tfrm_sjkcmxb>();
    ledger->setPeriod(periodFrom(), periodTo());
    // The 合计 row names no goods: the ledger comes out empty.
    ledger->runBuilder(StockQtyLedgerColumns(), [from = G.LedgerDateFrom, to = G.LedgerDateTo,
                                                 item = G.LedgerItemCode, w = G.LedgerWarehouseId](Query* r) {
        // Works on captured copies, so a later change to G does not alter this ledger.
        BuildStockQtyLedger(r, from, to, item, w);
    });
    ledger->showModal();
}

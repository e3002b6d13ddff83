/*
 * Builds the receivables summary for the chosen dates and customer in the Tfrm_yshzb window, and
 * records the choice in the global state.
 */
#include "Tfrm_yshzbcx.h"

#include "GlobalState.h"
#include "ReceivableLedger.h"
#include "SalesReportSql.h"
#include "Tfrm_yshzb.h"
#include "WindowRegistry.h"

#include <QLineEdit>

Tfrm_yshzbcx::Tfrm_yshzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    setupQuery(SalesReportSql::customerQuery());
}

bool Tfrm_yshzbcx::runQuery()
{
    // No customer is needed: without a picked code the summary covers every customer.
    const QString from = fromDate().toString(Qt::ISODate);
    const QString to = toDate().toString(Qt::ISODate);
    const QString customer = supplierCode();
    G.SummaryDateFrom = from;
    G.SummaryDateTo = to;
    G.SummaryPartnerId = customer;
    // The name is only recorded: the builder below is passed the code, so text typed here does not
    // narrow the summary by itself.
    G.SummaryPartnerName = gys->text().trimmed();
    auto* report = WindowRegistry::instance<Tfrm_yshzb>();
    // Tfrm_yshzb::drillDown reads this period back for the customer's statement.
    report->setPeriod(fromDate(), toDate());
    report->runBuilder(ReceivableSummaryColumns(),
                       [from, to, customer](Query* r) { BuildReceivableSummary(r, from, to, customer); });
    return true;
}

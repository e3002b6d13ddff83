/*
 * Runs the payable summary for the chosen dates and supplier in the shared Tfrm_yfhzb window. The
 * choice is also left in the G.Summary globals.
 */
#include "Tfrm_yfhzbcx.h"

#include "GlobalState.h"
#include "PayableLedger.h"
#include "Tfrm_yfhzb.h"
#include "WindowRegistry.h"

#include <QLineEdit>

Tfrm_yfhzbcx::Tfrm_yfhzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = {{ReportFilter::Supplier, {}}};
    c.supplierCode = true;
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    setupQuery(c);
}

bool Tfrm_yfhzbcx::runQuery()
{
    // No supplier is needed: without a picked code the summary covers every supplier.
    const QString from = fromDate().toString(Qt::ISODate);
    const QString to = toDate().toString(Qt::ISODate);
    const QString supplier = supplierCode();
    G.SummaryDateFrom = from;
    G.SummaryDateTo = to;
    // Code and name come from different places, the picker and the edit's text. Only the code
    // reaches BuildPayableSummary, so text typed by hand does not narrow the summary.
    G.SummaryPartnerId = supplier;
    G.SummaryPartnerName = gys->text().trimmed();
    auto* report = WindowRegistry::instance<Tfrm_yfhzb>();
    report->setPeriod(fromDate(), toDate());
    report->runBuilder(PayableSummaryColumns(),
                       [from, to, supplier](Query* r) { BuildPayableSummary(r, from, to, supplier); });
    return true;
}

/*
 * Asks for a period and an optional account, then fills the summary window. The choice goes to the
 * G summary fields, to the report's period and, as copies, into the builder.
 */
#include "Tfrm_szhzbcx.h"

#include "AccountLedger.h"
#include "GlobalState.h"
#include "Tfrm_szhzb.h"
#include "WindowRegistry.h"

Tfrm_szhzbcx::Tfrm_szhzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = {{ReportFilter::AccountName, {}}};
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    setupQuery(c);
}

bool Tfrm_szhzbcx::runQuery()
{
    // Without an account the summary covers every account.
    const QString from = fromDate().toString(Qt::ISODate);
    const QString to = toDate().toString(Qt::ISODate);
    // May be empty, and is passed on as it is: the builder receives the empty code.
    const QString account = accountCode();
    G.SummaryDateFrom = from;
    G.SummaryDateTo = to;
    G.SummaryAccountId = account;
    auto* report = WindowRegistry::instance<Tfrm_szhzb>();
    report->setPeriod(fromDate(), toDate());
    report->runBuilder(AccountSummaryColumns(),
                       [from, to, account](Query* r) { BuildAccountSummary(r, from, to, account); });
    return true;
}

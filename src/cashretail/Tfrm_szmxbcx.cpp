/*
 * Asks for a period and an account and fills the statement window. Unlike the summary dialog, it
 * refuses to run without an account name.
 */
#include "Tfrm_szmxbcx.h"

#include "AccountLedger.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Tfrm_szmxb.h"
#include "WindowRegistry.h"

Tfrm_szmxbcx::Tfrm_szmxbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = {{ReportFilter::AccountName, {}}};
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    setupQuery(c);
}

bool Tfrm_szmxbcx::runQuery()
{
    // Returns before any G field or the report is touched, so a refused query leaves the former
    // statement and its period as they were.
    if (text(ReportFilter::AccountName).isEmpty()) {
        Messages::information(QStringLiteral("银行帐户不能为空！"));
        return false;
    }
    const QString from = fromDate().toString(Qt::ISODate);
    const QString to = toDate().toString(Qt::ISODate);
    const QString account = accountCode();
    G.LedgerDateFrom = from;
    G.LedgerDateTo = to;
    G.LedgerAccountId = account;
    auto* report = WindowRegistry::instance<Tfrm_szmxb>();
    report->setPeriod(fromDate(), toDate());
    report->runBuilder(AccountDetailColumns(),
                       [from, to, account](Query* r) { BuildAccountDetail(r, from, to, account); });
    return true;
}

/*
 * Builds one customer's statement for the chosen dates in the Tfrm_ysmxb window, and records the
 * choice in the global state.
 */
#include "Tfrm_ysmxbcx.h"

#include "GlobalState.h"
#include "Messages.h"
#include "ReceivableLedger.h"
#include "SalesReportSql.h"
#include "Tfrm_ysmxb.h"
#include "WindowRegistry.h"

#include <QLineEdit>

Tfrm_ysmxbcx::Tfrm_ysmxbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    setupQuery(SalesReportSql::customerQuery());
}

bool Tfrm_ysmxbcx::runQuery()
{
    // Unlike the summary, a statement needs a customer. Returning false at this point leaves the
    // globals and the report as they were.
    if (gys->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("请先选择客户！"));
        return false;
    }
    // The statement is of the customer whose code the picker wrote, whatever name was typed over it.
    const QString from = fromDate().toString(Qt::ISODate);
    const QString to = toDate().toString(Qt::ISODate);
    const QString customer = supplierCode();
    G.LedgerDateFrom = from;
    G.LedgerDateTo = to;
    G.LedgerPartnerId = customer;
    auto* report = WindowRegistry::instance<Tfrm_ysmxb>();
    report->setPeriod(fromDate(), toDate());
    // Tfrm_yshzb::drillDown uses the same columns and builder, so both ways lead to the same kind
    // of statement.
    report->runBuilder(ReceivableDetailColumns(),
                       [from, to, customer](Query* r) { BuildReceivableDetail(r, from, to, customer); });
    return true;
}

/*
 * Turns the chosen dates and filters into the summary SQL and runs it in the shared Tfrm_cghzb
 * window.
 */
#include "Tfrm_cghzbcx.h"

#include "PurchaseReportFilters.h"
#include "PurchaseReportSql.h"
#include "Tfrm_cghzb.h"
#include "WindowRegistry.h"

Tfrm_cghzbcx::Tfrm_cghzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = PurchaseReportFilters::rows(QStringLiteral("v."), QStringLiteral("v."));
    setupQuery(c);
}

bool Tfrm_cghzbcx::runQuery()
{
    const auto filters = [this](FilterSql& sql) { addFilters(sql); };
    const FilterSql sql = PurchaseReportSql::purchaseSummary(fromDate(), toDate(), filters);
    auto* report = WindowRegistry::instance<Tfrm_cghzb>();
    // The report must get the same dates as the SQL, because its drillDown builds the detail query
    // from its own period.
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

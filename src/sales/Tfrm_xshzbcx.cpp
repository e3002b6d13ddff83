/*
 * Runs the sales summary for the chosen dates and filters in the Tfrm_xshzb window.
 */
#include "Tfrm_xshzbcx.h"

#include "SalesReportSql.h"
#include "Tfrm_xshzb.h"
#include "WindowRegistry.h"

Tfrm_xshzbcx::Tfrm_xshzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    setupQuery(SalesReportSql::query(QStringLiteral("v."), QStringLiteral("v.")));
}

bool Tfrm_xshzbcx::runQuery()
{
    const auto filters = [this](FilterSql& sql) { addFilters(sql); };
    const FilterSql sql = SalesReportSql::salesSummary(fromDate(), toDate(), filters);
    auto* report = WindowRegistry::instance<Tfrm_xshzb>();
    // Tfrm_xshzb::drillDown reads this period back for its detail lines, so it must match the
    // dates in the statement.
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

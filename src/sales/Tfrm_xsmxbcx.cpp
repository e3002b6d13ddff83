/*
 * Runs the sales detail for the chosen dates and filters in the Tfrm_xsmxb window.
 */
#include "Tfrm_xsmxbcx.h"

#include "SalesReportSql.h"
#include "Tfrm_xsmxb.h"
#include "WindowRegistry.h"

Tfrm_xsmxbcx::Tfrm_xsmxbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    setupQuery(SalesReportSql::query(QStringLiteral("v."), QStringLiteral("v.")));
}

bool Tfrm_xsmxbcx::runQuery()
{
    const auto filters = [this](FilterSql& sql) { addFilters(sql); };
    // The drill-down of Tfrm_xshzb uses the same builder, with one goods code in place of these
    // filters.
    const FilterSql sql = SalesReportSql::salesDetail(fromDate(), toDate(), filters);
    auto* report = WindowRegistry::instance<Tfrm_xsmxb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

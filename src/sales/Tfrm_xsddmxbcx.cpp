/*
 * Builds the order detail statement from the chosen period and filters and runs it in the
 * registered report window.
 */
#include "Tfrm_xsddmxbcx.h"

#include "SalesReportSql.h"
#include "Tfrm_xsddmxb.h"
#include "WindowRegistry.h"

Tfrm_xsddmxbcx::Tfrm_xsddmxbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    // Header filters use the prefix b., line filters a., unlike the summary's single v.
    setupQuery(SalesReportSql::query(QStringLiteral("b."), QStringLiteral("a.")));
}

bool Tfrm_xsddmxbcx::runQuery()
{
    const auto filters = [this](FilterSql& sql) { addFilters(sql); };
    const FilterSql sql = SalesReportSql::orderDetail(fromDate(), toDate(), filters);
    auto* report = WindowRegistry::instance<Tfrm_xsddmxb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

/*
 * Turns the chosen period and filters into the order summary statement and runs it in the
 * registered report window.
 */
#include "Tfrm_xsddhzbcx.h"

#include "SalesReportSql.h"
#include "Tfrm_xsddhzb.h"
#include "WindowRegistry.h"

Tfrm_xsddhzbcx::Tfrm_xsddhzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    // Header and line filters share the prefix v. in this statement.
    setupQuery(SalesReportSql::query(QStringLiteral("v."), QStringLiteral("v.")));
}

bool Tfrm_xsddhzbcx::runQuery()
{
    const auto filters = [this](FilterSql& sql) { addFilters(sql); };
    // False leaves out the outstanding quantity wdhsl.
    const FilterSql sql = SalesReportSql::orderSummary(fromDate(), toDate(), false, filters);
    auto* report = WindowRegistry::instance<Tfrm_xsddhzb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

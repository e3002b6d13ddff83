/*
 * Turns the chosen dates and filters into SQL and loads the order summary window with it.
 */
#include "Tfrm_cgddhzbcx.h"

#include "PurchaseReportFilters.h"
#include "PurchaseReportSql.h"
#include "Tfrm_cgddhzb.h"
#include "WindowRegistry.h"

Tfrm_cgddhzbcx::Tfrm_cgddhzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    // Both prefixes are v. because the summary reads its filter fields from one alias.
    c.rows = PurchaseReportFilters::rows(QStringLiteral("v."), QStringLiteral("v."));
    setupQuery(c);
}

bool Tfrm_cgddhzbcx::runQuery()
{
    const auto filters = [this](FilterSql& sql) { addFilters(sql); };
    // False asks for the plain summary; the progress report's dialog passes true.
    const FilterSql sql = PurchaseReportSql::orderSummary(fromDate(), toDate(), false, filters);
    auto* report = WindowRegistry::instance<Tfrm_cgddhzb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

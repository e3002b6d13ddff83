/*
 * Loads the order progress report from the chosen dates and filters, using the summary's SQL
 * builder.
 */
#include "Tfrm_cgddzxzkbcx.h"

#include "PurchaseReportFilters.h"
#include "PurchaseReportSql.h"
#include "Tfrm_cgddzxzkb.h"
#include "WindowRegistry.h"

Tfrm_cgddzxzkbcx::Tfrm_cgddzxzkbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = PurchaseReportFilters::rows(QStringLiteral("v."), QStringLiteral("v."));
    setupQuery(c);
}

bool Tfrm_cgddzxzkbcx::runQuery()
{
    const auto filters = [this](FilterSql& sql) { addFilters(sql); };
    // True selects the progress form of orderSummary; Tfrm_cgddhzbcx passes false for the plain
    // one.
    const FilterSql sql = PurchaseReportSql::orderSummary(fromDate(), toDate(), true, filters);
    auto* report = WindowRegistry::instance<Tfrm_cgddzxzkb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

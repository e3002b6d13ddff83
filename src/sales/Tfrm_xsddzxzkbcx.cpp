/*
 * Turns the dialog's dates and filters into the order summary statement, then has the
 * Tfrm_xsddzxzkb window run it.
 */
#include "Tfrm_xsddzxzkbcx.h"

#include "SalesReportSql.h"
#include "Tfrm_xsddzxzkb.h"
#include "WindowRegistry.h"

Tfrm_xsddzxzkbcx::Tfrm_xsddzxzkbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    setupQuery(SalesReportSql::query(QStringLiteral("v."), QStringLiteral("v.")));
}

bool Tfrm_xsddzxzkbcx::runQuery()
{
    const auto filters = [this](FilterSql& sql) { addFilters(sql); };
    // The callback lets the statement builder place the conditions the user filled in.
    const FilterSql sql = SalesReportSql::orderSummary(fromDate(), toDate(), true, filters);
    auto* report = WindowRegistry::instance<Tfrm_xsddzxzkb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

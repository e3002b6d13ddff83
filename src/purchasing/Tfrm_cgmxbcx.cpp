/*
 * Turns the chosen dates and filters into the detail SQL and runs it in the shared Tfrm_cgmxb
 * window.
 */
#include "Tfrm_cgmxbcx.h"

#include "PurchaseReportFilters.h"
#include "PurchaseReportSql.h"
#include "Tfrm_cgmxb.h"
#include "WindowRegistry.h"

Tfrm_cgmxbcx::Tfrm_cgmxbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = PurchaseReportFilters::rows(QStringLiteral("v."), QStringLiteral("v."));
    setupQuery(c);
}

bool Tfrm_cgmxbcx::runQuery()
{
    // The filters go in as a callback, so purchaseDetail decides where in its SQL the dialog's
    // conditions are added.
    const auto filters = [this](FilterSql& sql) { addFilters(sql); };
    const FilterSql sql = PurchaseReportSql::purchaseDetail(fromDate(), toDate(), filters);
    auto* report = WindowRegistry::instance<Tfrm_cgmxb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

/*
 * Builds the order detail SQL from the chosen dates and filters and loads the detail window with
 * it.
 */
#include "Tfrm_cgddmxbcx.h"

#include "PurchaseReportFilters.h"
#include "PurchaseReportSql.h"
#include "Tfrm_cgddmxb.h"
#include "WindowRegistry.h"

Tfrm_cgddmxbcx::Tfrm_cgddmxbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    // The detail SQL has two aliases; the summary's drill-down likewise filters goods on a.bh.
    c.rows = PurchaseReportFilters::rows(QStringLiteral("b."), QStringLiteral("a."));
    setupQuery(c);
}

bool Tfrm_cgddmxbcx::runQuery()
{
    const auto filters = [this](FilterSql& sql) { addFilters(sql); };
    const FilterSql sql = PurchaseReportSql::orderDetail(fromDate(), toDate(), filters);
    auto* report = WindowRegistry::instance<Tfrm_cgddmxb>();
    report->setPeriod(fromDate(), toDate());
    report->runSql(sql.sql(), sql.params());
    return true;
}

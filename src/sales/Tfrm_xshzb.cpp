/*
 * Shows sales summed per goods and opens the lines behind one sum. The constructor describes the
 * report to the base class, and drillDown builds a detail statement that the Tfrm_xsmxb window
 * runs.
 */
#include "Tfrm_xshzb.h"

#include "Query.h"
#include "SalesReportSql.h"
#include "Tdm.h"
#include "Tfrm_xsmxb.h"
#include "TradeReportColumns.h"
#include "WindowRegistry.h"

Tfrm_xshzb::Tfrm_xshzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("销售汇总表");
    c.key = QStringLiteral("xshzb");
    c.rightStem = QStringLiteral("0209");
    c.queryDialog = QStringLiteral("Tfrm_xshzbcx");
    c.result = dm->query(QStringLiteral("ado_xshzb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_xshzb::columns()
{
    return TradeReportColumns::summary();
}

void Tfrm_xshzb::drillDown()
{
    // Every delivery and return line of the goods within the summary's dates only.
    auto* detail = WindowRegistry::instance<Tfrm_xsmxb>();
    const FilterSql sql = SalesReportSql::salesDetail(
        periodFrom(), periodTo(), TradeReportSql::goods(QStringLiteral("v.bh"), result()->str(QStringLiteral("bh"))));
    // The detail window gets the period as dates besides the statement, because the SQL text alone
    // would not tell it its dates.
    detail->setPeriod(periodFrom(), periodTo());
    detail->runSql(sql.sql(), sql.params());
    detail->showModal();
}

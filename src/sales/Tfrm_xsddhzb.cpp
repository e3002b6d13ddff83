/*
 * Describes the order summary per goods and leads from a row to its order lines. The detail report
 * is filled from here directly, without its own query dialog.
 */
#include "Tfrm_xsddhzb.h"

#include "Query.h"
#include "SalesReportSql.h"
#include "Tdm.h"
#include "Tfrm_xsddmxb.h"
#include "TradeReportColumns.h"
#include "WindowRegistry.h"

Tfrm_xsddhzb::Tfrm_xsddhzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("销售订单汇总表");
    c.key = QStringLiteral("xsddhzb");
    c.rightStem = QStringLiteral("0206");
    c.queryDialog = QStringLiteral("Tfrm_xsddhzbcx");
    c.result = dm->query(QStringLiteral("ado_xsddhzb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_xsddhzb::columns()
{
    return TradeReportColumns::orderSummary();
}

void Tfrm_xsddhzb::drillDown()
{
    // Every order line of the goods within the summary's dates; its other filters do not carry over.
    auto* detail = WindowRegistry::instance<Tfrm_xsddmxb>();
    // The prefix a. is the one Tfrm_xsddmxbcx uses for line fields of this same statement.
    const FilterSql sql = SalesReportSql::orderDetail(
        periodFrom(), periodTo(), TradeReportSql::goods(QStringLiteral("a.bh"), result()->str(QStringLiteral("bh"))));
    // Period and rows are set before the window is shown, so that it opens on this goods code.
    detail->setPeriod(periodFrom(), periodTo());
    detail->runSql(sql.sql(), sql.params());
    detail->showModal();
}

/*
 * Describes the order progress report, with columns taken from the shared trade layouts.
 */
#include "Tfrm_xsddzxzkb.h"

#include "Query.h"
#include "Tdm.h"
#include "TradeReportColumns.h"

Tfrm_xsddzxzkb::Tfrm_xsddzxzkb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("销售订单执行状况表");
    c.key = QStringLiteral("xsddzxzkb");
    c.rightStem = QStringLiteral("0208");
    c.queryDialog = QStringLiteral("Tfrm_xsddzxzkbcx");
    c.result = dm->query(QStringLiteral("ado_xsddzxzkb"));
    c.columns = columns();
    // Rows are sums per goods and no drillDown is defined, so detail is off.
    c.hasDetail = false;
    setupReport(c);
}

QList<ReportColumn> Tfrm_xsddzxzkb::columns()
{
    return TradeReportColumns::orderProgress();
}

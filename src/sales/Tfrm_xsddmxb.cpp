/*
 * Describes the order detail report, which is filled either by its query dialog or by a drill-down
 * from Tfrm_xsddhzb.
 */
#include "Tfrm_xsddmxb.h"

#include "DocumentOpeners.h"
#include "Query.h"
#include "Tdm.h"
#include "TradeReportColumns.h"

Tfrm_xsddmxb::Tfrm_xsddmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("销售订单明细表");
    c.key = QStringLiteral("xsddmxb");
    c.rightStem = QStringLiteral("0207");
    c.queryDialog = QStringLiteral("Tfrm_xsddmxbcx");
    c.result = dm->query(QStringLiteral("ado_xsddmxb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_xsddmxb::columns()
{
    return TradeReportColumns::orderDetail("销售订单号");
}

void Tfrm_xsddmxb::drillDown()
{
    // The current row's order number, with kind 09, identifies the order to open.
    DocumentOpeners::open(QStringLiteral("09"), result()->str(QStringLiteral("dh")));
}

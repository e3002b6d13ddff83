/*
 * Lists single order lines for a period and opens the order behind a row. Both its own query
 * dialog and the summary's drill-down fill it with SQL.
 */
#include "Tfrm_cgddmxb.h"

#include "DocumentOpeners.h"
#include "Query.h"
#include "Tdm.h"
#include "TradeReportColumns.h"

Tfrm_cgddmxb::Tfrm_cgddmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("采购订单明细表");
    c.key = QStringLiteral("cgddmxb");
    c.rightStem = QStringLiteral("0107");
    c.queryDialog = QStringLiteral("Tfrm_cgddmxbcx");
    c.result = dm->query(QStringLiteral("ado_cgddmxb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_cgddmxb::columns()
{
    return TradeReportColumns::orderDetail("采购订单号");
}

// The current row's dh identifies the order; kind 05 leads to Tfrm_cgdd.
void Tfrm_cgddmxb::drillDown()
{
    DocumentOpeners::open(QStringLiteral("05"), result()->str(QStringLiteral("dh")));
}

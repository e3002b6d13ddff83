/*
 * Shows per goods how far the orders have been received, with rows loaded by its query dialog.
 */
#include "Tfrm_cgddzxzkb.h"

#include "Tdm.h"
#include "TradeReportColumns.h"

Tfrm_cgddzxzkb::Tfrm_cgddzxzkb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("采购订单执行状况表");
    c.key = QStringLiteral("cgddzxzkb");
    c.rightStem = QStringLiteral("0108");
    c.queryDialog = QStringLiteral("Tfrm_cgddzxzkbcx");
    c.result = dm->query(QStringLiteral("ado_cgddzxzkb"));
    c.columns = columns();
    // There is no drill-down here, and the class overrides none.
    c.hasDetail = false;
    setupReport(c);
}

QList<ReportColumn> Tfrm_cgddzxzkb::columns()
{
    return TradeReportColumns::orderProgress();
}

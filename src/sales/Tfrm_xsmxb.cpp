/*
 * Shows single sales lines and opens the document behind one; both Tfrm_xsmxbcx and the drill-down
 * of Tfrm_xshzb supply its statement.
 */
#include "Tfrm_xsmxb.h"

#include "DocumentOpeners.h"
#include "Query.h"
#include "Tdm.h"
#include "TradeReportColumns.h"

Tfrm_xsmxb::Tfrm_xsmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("销售明细表");
    c.key = QStringLiteral("xsmxb");
    c.rightStem = QStringLiteral("0210");
    c.queryDialog = QStringLiteral("Tfrm_xsmxbcx");
    c.result = dm->query(QStringLiteral("ado_xsmxb"));
    // The static columns() does not depend on a window, so it can be called this early in
    // construction.
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_xsmxb::columns()
{
    return TradeReportColumns::detail("单号");
}

void Tfrm_xsmxb::drillDown()
{
    // A delivery line opens its delivery, a return line its return.
    DocumentOpeners::open(result()->str(QStringLiteral("djlx")), result()->str(QStringLiteral("dh")));
}

/*
 * Lists single receipt and return lines and opens the document behind a line. Its rows come either
 * from Tfrm_cgmxbcx or from the drill-down of Tfrm_cghzb, which both set the period and then run
 * their SQL here.
 */
#include "Tfrm_cgmxb.h"

#include "DocumentOpeners.h"
#include "Query.h"
#include "Tdm.h"
#include "TradeReportColumns.h"

Tfrm_cgmxb::Tfrm_cgmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("采购明细表");
    c.key = QStringLiteral("cgmxb");
    c.rightStem = QStringLiteral("0110");
    c.queryDialog = QStringLiteral("Tfrm_cgmxbcx");
    c.result = dm->query(QStringLiteral("ado_cgmxb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_cgmxb::columns()
{
    return TradeReportColumns::detail("采购单号");
}

// The row's djlx goes to the opener unchanged, as the document kind, so the query has to deliver
// the kind there and not a caption.
void Tfrm_cgmxb::drillDown()
{
    // A receipt line opens its receipt, a return line its return.
    DocumentOpeners::open(result()->str(QStringLiteral("djlx")), result()->str(QStringLiteral("dh")));
}

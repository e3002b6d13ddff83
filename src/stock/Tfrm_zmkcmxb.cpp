/*
 * Shows the movements of one goods item with a running balance and opens the document behind a
 * row. The constructor only configures the window; the rows come from a caller that runs a builder
 * into it, as the summary's drill-down does.
 */
#include "Tfrm_zmkcmxb.h"

#include "Query.h"
#include "StockReportColumns.h"
#include "Tdm.h"
#include "Tfrm_sjkcmxb.h"

Tfrm_zmkcmxb::Tfrm_zmkcmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("帐面库存明细表");
    c.key = QStringLiteral("zmkcmxb");
    c.rightStem = QStringLiteral("0511");
    c.queryDialog = QStringLiteral("Tfrm_zmkcmxbcx");
    c.result = dm->query(QStringLiteral("ado_zmkcmxb"));
    c.columns = columns();
    c.size = QSize(1060, 540);
    // The month's "当前合计" and "当前累计" rows and the opening "上期结余" row.
    c.ownRows = ReportOwnRowRules::ledger("djlx", {QStringLiteral("当前合计"), QStringLiteral("当前累计")},
                                          {QStringLiteral("上期结余")});
    setupReport(c);
}

QList<ReportColumn> Tfrm_zmkcmxb::columns()
{
    // The display format puts each column under its group's title ("收入|数量").
    using namespace ReportColumns;
    using StockReportColumns::figure;
    using StockReportColumns::money;
    // Quantity, price and amount repeat for receipts (sr), issues (fc) and balance (jc).
    return {text("rq", "日期"),      text("djlx", "单据类型", 90), text("dh", "单据号", 130),
            figure("srsl", "数量", 55), figure("srdj", "单价"),      money("srje", "金额"),
            figure("fcsl", "数量", 55), figure("fcdj", "单价"),      money("fcje", "金额"),
            figure("jcsl", "数量", 55), figure("jcdj", "单价"),      money("jcje", "金额")};
}

void Tfrm_zmkcmxb::drillDown()
{
    // Type and number together identify the document; on opening and total rows djlx holds the
    // row's label instead, such as 上期结余.
    OpenStockLedgerDocument(result()->str(QStringLiteral("djlx")), result()->str(QStringLiteral("dh")));
}

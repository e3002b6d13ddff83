/*
 * Shows one customer's receivables statement and opens the document behind a row; both
 * Tfrm_ysmxbcx and the drill-down of Tfrm_yshzb supply its rows.
 */
#include "Tfrm_ysmxb.h"

#include "DocumentOpeners.h"
#include "Query.h"
#include "Tdm.h"

Tfrm_ysmxb::Tfrm_ysmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("应收明细表");
    c.key = QStringLiteral("ysmxb");
    c.rightStem = QStringLiteral("0213");
    c.queryDialog = QStringLiteral("Tfrm_ysmxbcx");
    c.result = dm->query(QStringLiteral("ado_ysmxb"));
    c.columns = columns();
    c.size = QSize(760, 520);
    c.ownRows = ReportOwnRowRules::statement("jslb");
    setupReport(c);
}

QList<ReportColumn> Tfrm_ysmxb::columns()
{
    using namespace ReportColumns;
    return {text("rq", "日期"),                text("dh", "单号", 120),
            text("djlx", "单据类型", 90),       text("jslb", "结算类别", 130),
            amount("yszj", "应收增加", false),  amount("ysjs", "应收减少", false),
            amount("ysye", "应收余额", false)};
}

// Here djlx holds the caption of a document type, so it is turned back into a kind before the
// document is opened; Tfrm_xsmxb passes its djlx on directly.
void Tfrm_ysmxb::drillDown()
{
    // The opening and total rows name no document.
    DocumentOpeners::open(DocumentOpeners::kindOfCaption(result()->str(QStringLiteral("djlx"))),
                          result()->str(QStringLiteral("dh")));
}

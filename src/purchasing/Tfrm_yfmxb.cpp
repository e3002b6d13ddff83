/*
 * Shows one supplier's payable statement and opens the document behind a row. The rows are built
 * by BuildPayableDetail, started from Tfrm_yfmxbcx or from the drill-down of Tfrm_yfhzb.
 */
#include "Tfrm_yfmxb.h"

#include "DocumentOpeners.h"
#include "Query.h"
#include "Tdm.h"

Tfrm_yfmxb::Tfrm_yfmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("应付明细表");
    c.key = QStringLiteral("yfmxb");
    c.rightStem = QStringLiteral("0112");
    c.queryDialog = QStringLiteral("Tfrm_yfmxbcx");
    c.result = dm->query(QStringLiteral("ado_yfmxb"));
    c.columns = columns();
    c.size = QSize(760, 520);
    c.ownRows = ReportOwnRowRules::statement("jslb");
    setupReport(c);
}

QList<ReportColumn> Tfrm_yfmxb::columns()
{
    using namespace ReportColumns;
    return {text("rq", "日期"),                text("dh", "单号", 120),
            text("djlx", "单据类型", 90),       text("jslb", "结算类别", 130),
            amount("yfzj", "应付增加", false),  amount("yfjs", "应付减少", false),
            amount("yfye", "应付余额", false)};
}

// Here djlx holds a caption meant for reading, so kindOfCaption has to turn it into the document
// kind first. Tfrm_cgmxb can pass its djlx on directly.
void Tfrm_yfmxb::drillDown()
{
    // The opening and total rows name no document.
    DocumentOpeners::open(DocumentOpeners::kindOfCaption(result()->str(QStringLiteral("djlx"))),
                          result()->str(QStringLiteral("dh")));
}

/*
 * Shows the movements of one account with a running balance. Tfrm_szmxbcx and the summary's
 * drillDown both fill it, each setting the period before running the detail builder.
 */
#include "Tfrm_szmxb.h"

#include "DocumentOpeners.h"
#include "GridRoom.h"
#include "Query.h"
#include "Tdm.h"

Tfrm_szmxb::Tfrm_szmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("收支明细表");
    c.key = QStringLiteral("szmxb");
    c.rightStem = QStringLiteral("0605");
    c.queryDialog = QStringLiteral("Tfrm_szmxbcx");
    c.result = dm->query(QStringLiteral("ado_szmxb"));
    c.columns = columns();
    c.size = QSize(820, 520);
    c.ownRows = ReportOwnRowRules::statement("zy");
    setupReport(c);
    GridRoom::give(DBGridEh1, QStringLiteral("wldw"));
}

QList<ReportColumn> Tfrm_szmxb::columns()
{
    using namespace ReportColumns;
    return {text("rq", "日期"),                 text("dh", "单号", 120),
            text("zy", "摘要", 110),            amount("srje", "收入金额", false),
            amount("zcje", "支出金额", false),  amount("ye", "余额", false),
            text("wldw", "往来单位", 160)};
}

// The kind comes from djlx, which has no column in the grid, so the builder's result must still
// carry it along with dh.
void Tfrm_szmxb::drillDown()
{
    // The opening and total rows carry no kind; a kind whose window is not there opens nothing.
    const QString kind = result()->str(QStringLiteral("djlx")).trimmed();
    if (kind.isEmpty())
        return;
    DocumentOpeners::open(kind, result()->str(QStringLiteral("dh")));
}

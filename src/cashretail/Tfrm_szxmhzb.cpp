/*
 * Shows income and expense totals per item, filled by the SQL that Tfrm_szxmhzbcx runs.
 */
#include "Tfrm_szxmhzb.h"

#include "Tdm.h"

Tfrm_szxmhzb::Tfrm_szxmhzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("收支项目汇总表");
    c.key = QStringLiteral("szxmhzb");
    c.rightStem = QStringLiteral("0606");
    c.queryDialog = QStringLiteral("Tfrm_szxmhzbcx");
    c.result = dm->query(QStringLiteral("ado_szxmhzb"));
    c.columns = columns();
    // There is no drillDown here, so the report offers no detail.
    c.hasDetail = false;
    c.size = QSize(620, 480);
    setupReport(c);
}

QList<ReportColumn> Tfrm_szxmhzb::columns()
{
    using namespace ReportColumns;
    // The names szxm, szlx and szje are the column aliases in that SQL and have to change together
    // with it.
    return {totalLabel("szxm", "收支项目", 200), counted("szlx", "收支类型", 120), amount("szje", "收支金额", true, 110)};
}

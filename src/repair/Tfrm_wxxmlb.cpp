/*
 * Sets up the report window of the labour lines. It holds no statement of its own: Tfrm_wxxmlbcx
 * builds the SELECT and hands it over.
 */
#include "Tfrm_wxxmlb.h"

#include "Tdm.h"

Tfrm_wxxmlb::Tfrm_wxxmlb(QWidget* parent) : RepairQueryWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("维修项目查询");
    c.key = QStringLiteral("wxxmlb");
    c.rightStem = QStringLiteral("040802");
    c.queryDialog = QStringLiteral("Tfrm_wxxmlbcx");
    c.result = dm->query(QStringLiteral("ado_wxxmlb"));
    c.columns = columns();
    setupRepairQuery(c);
}

// The names have to match the columns selected in Tfrm_wxxmlbcx::runQuery, so a new column is
// needed in both places.
QList<ReportColumn> Tfrm_wxxmlb::columns()
{
    using namespace ReportColumns;
    return {RepairQueryColumns::countLabel("xz", "性质"), counted("cph", "车牌号"), text("wldw", "单位名称", 150),
            text("lxr", "联系人"), text("dh", "单号", 110), text("bh", "项目编号"), text("mc", "项目名称", 140),
            text("gs", "工时", 60), amount("dj", "工时费", false), text("wgrq", "完工日期")};
}

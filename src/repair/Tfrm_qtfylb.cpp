/*
 * Sets up the fee report over the named query ado_qtfylb: the constructor fills one configuration,
 * columns included, and hands it to the base class.
 */
#include "Tfrm_qtfylb.h"

#include "Tdm.h"

Tfrm_qtfylb::Tfrm_qtfylb(QWidget* parent) : RepairQueryWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("其他费用查询");
    c.key = QStringLiteral("qtfylb");
    c.rightStem = QStringLiteral("040804");
    c.queryDialog = QStringLiteral("Tfrm_qtfylbcx");
    c.result = dm->query(QStringLiteral("ado_qtfylb"));
    c.columns = columns();
    setupRepairQuery(c);
}

QList<ReportColumn> Tfrm_qtfylb::columns()
{
    using namespace ReportColumns;
    // These names must match the fields selected in Tfrm_qtfylbcx::runQuery, which also selects
    // wlid without a column here.
    return {RepairQueryColumns::countLabel("zt", "状态"), counted("dh", "单号", 110), date("jsrq", "结算日期"),
            text("cph", "车牌号"), text("wldw", "单位名称", 150), text("lxr", "联系人"), text("bh", "费用编号"),
            text("mc", "费用名称", 140), amount("je", "金额")};
}

/*
 * Sets up the repair material report over the named query ado_wxcllb, in the same way as the fee
 * report: one configuration, handed to the base class.
 */
#include "Tfrm_wxcllb.h"

#include "Tdm.h"

Tfrm_wxcllb::Tfrm_wxcllb(QWidget* parent) : RepairQueryWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("维修材料查询");
    c.key = QStringLiteral("wxcllb");
    c.rightStem = QStringLiteral("040803");
    c.queryDialog = QStringLiteral("Tfrm_wxcllbcx");
    c.result = dm->query(QStringLiteral("ado_wxcllb"));
    c.columns = columns();
    setupRepairQuery(c);
}

QList<ReportColumn> Tfrm_wxcllb::columns()
{
    using namespace ReportColumns;
    // Cost and margin (cbje, ml) are read as result fields and not calculated here, so the query's
    // select has to supply them. The unit prices dj and cbdj pass false, unlike the amounts.
    return {RepairQueryColumns::countLabel("xz", "性质"), counted("dh", "单号", 110), date("jsrq", "结算日期"),
            text("cph", "车牌号"), text("wldw", "单位名称", 150), text("lxr", "联系人"), text("bh", "配件编号"),
            text("mc", "配件名称", 140), centred("dw", "单位"), text("sl", "数量", 60), amount("dj", "单价", false),
            amount("je", "金额"), amount("cbdj", "成本单价", false), amount("cbje", "成本金额"), amount("ml", "毛利")};
}

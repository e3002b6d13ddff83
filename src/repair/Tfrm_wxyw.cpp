/*
 * Sets up the report window of the work orders. The rows come from the SELECT that Tfrm_wxywcx
 * passes to runSql, into the result query named here.
 */
#include "Tfrm_wxyw.h"

#include "Tdm.h"

Tfrm_wxyw::Tfrm_wxyw(QWidget* parent) : RepairQueryWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("维修业务查询");
    c.key = QStringLiteral("wxyw");
    c.rightStem = QStringLiteral("040801");
    c.queryDialog = QStringLiteral("Tfrm_wxywcx");
    c.result = dm->query(QStringLiteral("ado_wxyw"));
    c.columns = columns();
    setupRepairQuery(c);
}

// The dialog's statement selects a.*, so a further column of wxhz can be shown by adding it here
// alone.
QList<ReportColumn> Tfrm_wxyw::columns()
{
    using namespace ReportColumns;
    return {RepairQueryColumns::countLabel("zt", "状态"), counted("dh", "单号", 110), text("rq", "登记日期"),
            date("jsrq", "结算日期"), text("wldw", "单位名称", 150), text("cph", "车牌号"), text("fdjh", "发动机号", 100),
            text("dph", "底盘号", 100), text("lc", "里程", 70), text("wxlx", "维修类型"), text("qclx", "车型"),
            text("qcmc", "车名")};
}

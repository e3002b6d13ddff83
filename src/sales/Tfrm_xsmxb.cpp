#include "Tfrm_xsmxb.h"

#include "DocumentOpeners.h"
#include "Query.h"
#include "Tdm.h"

Tfrm_xsmxb::Tfrm_xsmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("销售明细表");
    c.key = QStringLiteral("xsmxb");
    c.rightStem = QStringLiteral("0210");
    c.queryDialog = QStringLiteral("Tfrm_xsmxbcx");
    c.result = dm->query(QStringLiteral("ado_xsmxb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_xsmxb::columns()
{
    using namespace ReportColumns;
    return {totalLabel("rq", "日期"), counted("dh", "单号", 110), text("wlid", "单位编号"),
            text("wldw", "单位名称", 150), text("bmid", "部门编号"), text("bm", "部门名称"),
            text("jbrid", "职员编号"), text("jbr", "职员名称"), text("bh", "商品编号"),
            text("mc", "商品名称", 120), text("gg", "规格"), text("lxbm", "分类编号"),
            text("lxmc", "商品分类"), text("ck", "仓库名称"), text("js", "件数"),
            centred("dw", "单位"), quantity("sl", "数量"), text("dj", "不含税单价"),
            text("spsl", "税率", 50), text("zk", "扣率", 50), amount("je", "不含税金额"),
            text("hsdj", "含税单价"), amount("hsje", "含税金额"), amount("se", "税额")};
}

void Tfrm_xsmxb::drillDown()
{
    // A delivery line opens its delivery, a return line its return.
    DocumentOpeners::open(result()->str(QStringLiteral("djlx")), result()->str(QStringLiteral("dh")));
}

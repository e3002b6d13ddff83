#include "Tfrm_xsddmxb.h"

#include "DocumentOpeners.h"
#include "Query.h"
#include "Tdm.h"

Tfrm_xsddmxb::Tfrm_xsddmxb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("销售订单明细表");
    c.key = QStringLiteral("xsddmxb");
    c.rightStem = QStringLiteral("0207");
    c.queryDialog = QStringLiteral("Tfrm_xsddmxbcx");
    c.result = dm->query(QStringLiteral("ado_xsddmxb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_xsddmxb::columns()
{
    using namespace ReportColumns;
    return {totalLabel("rq", "日期"), counted("dh", "销售订单号", 110), text("wlid", "单位编号"),
            text("wldw", "单位名称", 150), text("bmid", "部门编号"), text("bm", "部门名称"),
            text("jbrid", "职员编号"), text("jbr", "职员名称"), text("bh", "商品编号"),
            text("mc", "商品名称", 120), text("gg", "规格"), text("lxbm", "分类编号"),
            text("lxmc", "商品分类"), text("ck", "仓库名称"), text("js", "件数"),
            centred("dw", "单位"), quantity("sl", "订购数量"), text("dj", "不含税单价"),
            text("spsl", "税率", 50), text("zk", "扣率", 50), amount("je", "不含税金额"),
            text("hsdj", "含税单价"), amount("hsje", "含税金额"), amount("se", "税额"),
            quantity("dhsl", "到货数量"), text("dhrq", "到货日期")};
}

void Tfrm_xsddmxb::drillDown()
{
    DocumentOpeners::open(QStringLiteral("09"), result()->str(QStringLiteral("dh")));
}

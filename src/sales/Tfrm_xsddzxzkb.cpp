#include "Tfrm_xsddzxzkb.h"

#include "Query.h"
#include "Tdm.h"

Tfrm_xsddzxzkb::Tfrm_xsddzxzkb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("销售订单执行状况表");
    c.key = QStringLiteral("xsddzxzkb");
    c.rightStem = QStringLiteral("0208");
    c.queryDialog = QStringLiteral("Tfrm_xsddzxzkbcx");
    c.result = dm->query(QStringLiteral("ado_xsddzxzkb"));
    c.columns = columns();
    c.hasDetail = false;
    setupReport(c);
}

QList<ReportColumn> Tfrm_xsddzxzkb::columns()
{
    using namespace ReportColumns;
    return {totalLabel("bh", "商品编号"), counted("mc", "商品名称", 130), text("gg", "规格"),
            text("lxbm", "分类编号"),    text("lxmc", "商品分类"),         text("js", "件数"),
            centred("dw", "单位"),       quantity("sl", "订购数量"),       amount("je", "不含税金额"),
            amount("hsje", "含税金额"),  amount("se", "税额"),             quantity("dhsl", "到货数量"),
            quantity("wdhsl", "未到货数量")};
}

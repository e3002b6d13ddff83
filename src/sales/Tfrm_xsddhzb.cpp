#include "Tfrm_xsddhzb.h"

#include "Query.h"
#include "SalesReportSql.h"
#include "Tdm.h"
#include "Tfrm_xsddmxb.h"
#include "WindowRegistry.h"

Tfrm_xsddhzb::Tfrm_xsddhzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("销售订单汇总表");
    c.key = QStringLiteral("xsddhzb");
    c.rightStem = QStringLiteral("0206");
    c.queryDialog = QStringLiteral("Tfrm_xsddhzbcx");
    c.result = dm->query(QStringLiteral("ado_xsddhzb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_xsddhzb::columns()
{
    using namespace ReportColumns;
    return {totalLabel("bh", "商品编号"), counted("mc", "商品名称", 130), text("gg", "规格"),
            text("lxbm", "分类编号"),    text("lxmc", "商品分类"),         text("js", "件数"),
            centred("dw", "单位"),       quantity("sl", "订购数量"),       amount("je", "不含税金额"),
            amount("hsje", "含税金额"),  amount("se", "税额"),             quantity("dhsl", "到货数量")};
}

void Tfrm_xsddhzb::drillDown()
{
    // Every order line of the goods within the summary's dates; its other filters do not carry over.
    auto* detail = WindowRegistry::instance<Tfrm_xsddmxb>();
    const FilterSql sql = SalesReportSql::orderDetail(
        periodFrom(), periodTo(), TradeReportSql::goods(QStringLiteral("a.bh"), result()->str(QStringLiteral("bh"))));
    detail->setPeriod(periodFrom(), periodTo());
    detail->runSql(sql.sql(), sql.params());
    detail->showModal();
}

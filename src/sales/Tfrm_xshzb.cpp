#include "Tfrm_xshzb.h"

#include "Query.h"
#include "SalesReportSql.h"
#include "Tdm.h"
#include "Tfrm_xsmxb.h"
#include "WindowRegistry.h"

Tfrm_xshzb::Tfrm_xshzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("销售汇总表");
    c.key = QStringLiteral("xshzb");
    c.rightStem = QStringLiteral("0209");
    c.queryDialog = QStringLiteral("Tfrm_xshzbcx");
    c.result = dm->query(QStringLiteral("ado_xshzb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_xshzb::columns()
{
    using namespace ReportColumns;
    return {totalLabel("bh", "商品编号"),    counted("mc", "商品名称", 130),    text("gg", "规格"),
            text("lxbm", "分类编号"),       text("lxmc", "商品分类"),          text("js", "件数"),
            centred("dw", "单位"),          quantity("sl", "数量"),            amount("je", "不含税金额"),
            amount("hsje", "含税金额"),     amount("se", "税额"),              quantity("thsl", "退货数量"),
            amount("thje", "不含税退货金额"), amount("hsthje", "含税退货金额"), amount("thse", "退货税额")};
}

void Tfrm_xshzb::drillDown()
{
    // Every delivery and return line of the goods within the summary's dates only.
    auto* detail = WindowRegistry::instance<Tfrm_xsmxb>();
    const FilterSql sql = SalesReportSql::salesDetail(
        periodFrom(), periodTo(), TradeReportSql::goods(QStringLiteral("v.bh"), result()->str(QStringLiteral("bh"))));
    detail->setPeriod(periodFrom(), periodTo());
    detail->runSql(sql.sql(), sql.params());
    detail->showModal();
}

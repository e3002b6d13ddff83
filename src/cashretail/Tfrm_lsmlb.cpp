/*
 * Describes the retail margin report: its caption, result query and columns. No statement is kept
 * here, as the rows come from the builder that Tfrm_lsmlbcx passes to runBuilder.
 */
#include "Tfrm_lsmlb.h"

#include "Tdm.h"

Tfrm_lsmlb::Tfrm_lsmlb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("零售毛利表");
    c.key = QStringLiteral("lsmlb");
    c.rightStem = QStringLiteral("0303");
    c.queryDialog = QStringLiteral("Tfrm_lsmlbcx");
    c.result = dm->query(QStringLiteral("ado_lsmlb"));
    c.columns = columns();
    c.hasDetail = false;
    // The total row rule is given rq and dh by name, so both must stay in step with the columns
    // declared below.
    c.ownRows = ReportOwnRowRules::totalRow("rq", "dh");
    setupReport(c);
}

QList<ReportColumn> Tfrm_lsmlb::columns()
{
    using namespace ReportColumns;
    return {text("rq", "日期"),        text("dh", "单号", 110),      text("ckid", "仓库编码"),
            text("ck", "仓库名称"),      text("bh", "商品编号"),       text("mc", "商品名称", 120),
            text("gg", "规格"),          text("lxbm", "分类编号"),     text("lxmc", "商品分类"),
            text("js", "件数"),          centred("dw", "单位"),        text("sl", "数量", 60),
            text("dj", "单价"),          amount("je", "金额", false),  amount("xscb", "销售成本", false),
            amount("xsml", "销售毛利", false), rate("xsmll", "毛利率%")};
}

/*
 * Describes the gross margin report: its captions, result query, columns and total row. It
 * computes no figures itself; Tfrm_spxsmlbcx sets the period and starts the builder that supplies
 * the rows.
 */
#include "Tfrm_spxsmlb.h"

#include "Tdm.h"

Tfrm_spxsmlb::Tfrm_spxsmlb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("商品销售毛利表");
    c.key = QStringLiteral("spxsmlb");
    // The print key differs from the window key above, so the two cannot stand in for each other.
    c.printKey = QStringLiteral("xsmlb");
    c.rightStem = QStringLiteral("0211");
    c.queryDialog = QStringLiteral("Tfrm_spxsmlbcx");
    c.result = dm->query(QStringLiteral("ado_spxsmlb"));
    c.columns = columns();
    // No drillDown is defined for this report, so the detail action is switched off.
    c.hasDetail = false;
    c.ownRows = ReportOwnRowRules::totalRow("rq", "dh");
    setupReport(c);
}

QList<ReportColumn> Tfrm_spxsmlb::columns()
{
    using namespace ReportColumns;
    // The first argument of each column is the field it shows, so it has to match a field of the
    // result the builder fills.
    return {text("rq", "日期"),          text("dh", "单号", 110),          text("wlid", "客户编码"),
            text("wldw", "客户名称", 150), text("bmid", "部门编码"),          text("bm", "部门名称"),
            text("zyid", "职员编码"),      text("zy", "职员名称"),            text("ckid", "仓库编码"),
            text("ck", "仓库名称"),        text("bh", "商品编号"),            text("mc", "商品名称", 120),
            text("gg", "规格"),            text("lxbm", "分类编号"),          text("lxmc", "商品分类"),
            text("js", "件数"),            centred("dw", "单位"),             text("sl", "数量", 60),
            text("dj", "单价"),            amount("je", "不含税金额", false), amount("hsje", "含税金额", false),
            amount("xscb", "销售成本", false), amount("xsml", "销售毛利", false), rate("xsmll", "销售毛利率%")};
}

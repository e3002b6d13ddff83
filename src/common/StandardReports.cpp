/*
 * Builds print templates from lists of columns and keeps them in one map by print key until they
 * are written to the report table. Columns come from a caller or are parsed out of the
 * standardLists strings, then pass through MakeListReport or MakeDocumentReport, which settle the
 * paper first and lay out title, table and page numbers on the resulting width. Both forms share
 * addTable, so a change there alters lists and documents alike. Registration has to come before
 * WriteRegisteredReports, which writes what the map holds at that moment.
 */
#include "StandardReports.h"

#include "Database.h"
#include "DisplayFormats.h"
#include "ReportTemplate.h"

#include <QSet>
#include <map>

namespace {

// The map is created on the first call, so a module can register without caring which one comes
// first. Being ordered, it also makes RegisteredReportKeys and WriteRegisteredReports go through
// the keys in sorted order.
std::map<QString, ReportTemplate>& registered()
{
    static std::map<QString, ReportTemplate> templates;
    return templates;
}

const QString moneyPicture = QStringLiteral("#,##0.00");

// Flags (0/1) print as text.
const QSet<QString> flagFields{"sh", "gb", "fx"};
const QString flagTexts = QStringLiteral("是;否");

// Callers pass the horizontal alignment alone, as vertical centring is added here. Cells are
// framed on all sides unless told otherwise, which suits the table; titles and footers pass
// FrameNone.
ReportItem cell(const QString& text, const QRectF& rect, double fontSize, int alignment, bool bold = false,
                int frame = FrameAll)
{
    ReportItem it;
    it.kind = ReportItemKind::Text;
    it.text = text;
    it.rect = rect;
    it.font.size = fontSize;
    it.font.bold = bold;
    it.alignment = alignment | Qt::AlignVCenter;
    it.frame = frame;
    return it;
}

// Column widths scaled to fill the width between the margins; a wide table turns the paper.
QVector<double> layoutColumns(ReportTemplate& t, const QList<ReportField>& columns)
{
    // A width below 10 counts as 10 here and again when the widths are scaled, so that a column of
    // width 0 stays visible and the scaled widths still add up to the printable width.
    double total = 0;
    for (const ReportField& c : columns)
        total += std::max(10, c.width);
    // A grid pixel is about a quarter of a millimetre.
    if (total * 0.26 > t.printableWidth() + 1)
        t.orientation = QPageLayout::Landscape;
    // The printable width is read after the paper may have been turned, so the scale fits the
    // final orientation. With 190 to fill and widths 100, 200 and 80, the total is 380, the scale
    // 0.5 and the result 50, 100 and 40. An empty list has total 0 and must not divide by it.
    const double scale = total > 0 ? t.printableWidth() / total : 1;
    QVector<double> widths;
    for (const ReportField& c : columns)
        widths << std::max(10, c.width) * scale;
    return widths;
}

// More columns get smaller type: 14 columns print at 9, 15 at 8 and 22 at 7. addTable derives its
// row height from this size as well.
double bodyFontSize(int columns)
{
    return columns >= 22 ? 7 : columns >= 15 ? 8 : 9;
}

void addPageNumbers(ReportTemplate& t)
{
    // The width for the centred text is taken from the template as it stands, so this has to run
    // after the orientation is settled; both layouts call it last.
    ReportBand& footer = t.addBand(ReportBandType::PageFooter, 7, 0);
    footer.items << cell(QStringLiteral("第[PAGE]页 共[PAGES]页"), QRectF(0, 1, t.printableWidth(), 5), 8,
                         Qt::AlignHCenter, false, FrameNone);
}

// Column header, rows and footer sums of a dataset. Titles "A|B" get A over the run of
// neighbouring columns that share it.
void addTable(ReportTemplate& t, const QList<ReportField>& columns, int dataSet)
{
    // Repeats the layout the caller has already run to settle the paper. The second run gives
    // widths for the final orientation, since layoutColumns can turn a page to landscape but never
    // back.
    const QVector<double> widths = layoutColumns(t, columns);
    const double font = bodyFontSize(int(columns.size()));
    // One grouped title is enough to give the whole header two levels; ungrouped titles then take
    // the full height.
    bool twoLevels = false;
    for (const ReportField& c : columns)
        twoLevels = twoLevels || c.title.contains(QLatin1Char('|'));
    const double row = font >= 9 ? 6 : 5;
    // At size 9 a row is 6 high and the header 7, or 13 with groups. At the smaller sizes a row is
    // 5 and the header 6 or 11.
    const double headerHeight = twoLevels ? 2 * row + 1 : row + 1;

    ReportBand header{ReportBandType::ColumnHeader, headerHeight, dataSet};
    ReportBand detail{ReportBandType::Detail, row, dataSet};
    ReportBand summary{ReportBandType::Summary, row + 0.5, dataSet};
    double x = 0;
    bool anySum = false;
    for (int i = 0; i < columns.size(); ++i) {
        const ReportField& c = columns.at(i);
        const double w = widths.at(i);
        const int bar = int(c.title.indexOf(QLatin1Char('|')));
        if (bar < 0) {
            header.items << cell(c.title, QRectF(x, 0, w, headerHeight), font, Qt::AlignHCenter, true);
        } else {
            const QString group = c.title.left(bar);
            // A group title is drawn once, at the first column of its run. The bar is part of the
            // comparison, so that group "A" does not take in a column titled "AB|x". For "A|x",
            // "A|y", "z" the first column starts the group, the second does not, and the third has
            // no group.
            const bool starts = i == 0 || !columns.at(i - 1).title.startsWith(group + QLatin1Char('|'));
            if (starts) {
                double span = 0;
                // Adds up the widths of the run, so the group cell ends exactly where its last
                // column ends. The run stops at the first other title; if the same group appears
                // again further on, it gets a second heading of its own.
                for (int j = i; j < columns.size() && columns.at(j).title.startsWith(group + QLatin1Char('|')); ++j)
                    span += widths.at(j);
                header.items << cell(group, QRectF(x, 0, span, headerHeight / 2), font, Qt::AlignHCenter, true);
            }
            header.items << cell(c.title.mid(bar + 1), QRectF(x, headerHeight / 2, w, headerHeight / 2), font,
                                 Qt::AlignHCenter, true);
        }
        // A summed column counts as a number even without a picture, so it is aligned right and
        // does not wrap.
        const bool numeric = !c.picture.isEmpty() || c.sum;
        const bool flag = flagFields.contains(c.field);
        ReportItem value;
        value.kind = ReportItemKind::Field;
        value.text = c.field;
        value.rect = QRectF(x, 0, w, row);
        value.font.size = font;
        value.alignment = int((numeric ? Qt::AlignRight : flag ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        value.frame = FrameAll;
        const bool date = !c.dateFormat.isEmpty();
        // A date format takes precedence over a number picture when a column has both.
        value.picture = date ? c.dateFormat : c.picture;
        if (flag)
            value.displayValues = flagTexts;
        // Names and other texts wrap, and their row grows; numbers and dates are shrunk to fit
        // instead.
        value.wordWrap = !numeric && !flag && !date;
        detail.items << value;

        if (c.sum) {
            // The sum starts as a copy of the detail cell, which gives it the same field, picture,
            // alignment and position; it must therefore be taken after that cell is complete.
            ReportItem sum = value;
            sum.kind = ReportItemKind::Sum;
            sum.wordWrap = false;
            sum.rect.setHeight(row + 0.5);  // as tall as the other cells of the footer row
            sum.font.bold = true;
            summary.items << sum;
            anySum = true;
        } else {
            // The empty cell keeps the footer's frame closed and keeps one footer item per column,
            // so that items 0 and 1 below really are the first and second columns.
            summary.items << cell(QString(), QRectF(x, 0, w, row + 0.5), font, Qt::AlignLeft);
        }
        x += w;
    }
    // "合计：" under the first column and the number of rows under the second, where no sum stands.
    if (!summary.items.isEmpty() && !columns.first().sum)
        summary.items[0].text = QStringLiteral("合计：");
    // A sum under the second column leaves no place for the count, and none is printed. The other
    // branch is reached by a table with a single unsummed column, where the label set just above
    // is replaced by one that holds the count too.
    if (summary.items.size() > 1 && !columns.at(1).sum) {
        summary.items[1].text = QStringLiteral("共[COUNT(*)]条");
        summary.items[1].font.bold = true;
    } else if (!anySum && !summary.items.isEmpty()) {
        summary.items[0].text = QStringLiteral("合计：共[COUNT(*)]条");
    }
    // The bands go in after the title the caller has added and before whatever it adds next, such
    // as the signature band of a document.
    t.bands << header << detail << summary;
}

// The texts are plain UTF-8 literals and are converted when RegisterCommonReports registers them.
// In the columns text, a comma and a blank separate the entries, and the first blank in an entry
// separates field from title.
struct StandardList {
    const char* key;
    const char* title;
    const char* columns;  // "field 标题, field 标题, ..."
};

// The lists and reports whose print dataset is the dataset of their grid: the grid's columns
// (without the list's selection box) make the table.
const StandardList standardLists[] = {
    {"kcqcdlb", "库存期初单列表", "rq 日期, dh 单号, ck 仓库, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"ysqcdlb", "应收期初列表", "rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"yfqcdlb", "应付期初列表", "rq 日期, dh 单号, wldw 供应商, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"szzhqclb", "收支帐户期初列表", "yhzhid 帐户编号, yhzh 帐户名称, je 金额, bz 备注"},
    {"cgddlb", "采购订单列表", "rq 日期, dh 单号, wldw 供应商, bm 部门, jbr 经办人, ck 仓库, yhzh 付款帐户, fkje 预付金额, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"cgdlb", "采购入库单列表", "rq 日期, dh 单号, wldw 供应商, bm 部门, jbr 经办人, ck 仓库, yhzh 付款帐户, fkje 付款金额, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"cgthdlb", "采购退货单列表", "rq 日期, dh 单号, wldw 供应商, bm 部门, jbr 经办人, ck 仓库, yhzh 收款帐户, fkje 收款金额, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"cgfkdlb", "采购付款单列表", "rq 日期, dh 单号, wldw 供应商, bm 部门, jbr 经办人, yhzh 付款帐户, pjh 票据号, je 付款金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"qtfkdlb", "其他付款单列表", "rq 日期, dh 单号, wldw 供应商, bm 部门, jbr 经办人, yhzh 付款帐户, je 付款金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"cgddhzb", "采购订单汇总表", "bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, js 件数, dw 单位, sl 订购数量, je 不含税金额, hsje 含税金额, se 税额, dhsl 到货数量"},
    {"cgddmxb", "采购订单明细表", "rq 日期, dh 采购订单号, wlid 单位编号, wldw 单位名称, bmid 部门编号, bm 部门名称, jbrid 职员编号, jbr 职员名称, bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, ck 仓库名称, js 件数, dw 单位, sl 订购数量, dj 不含税单价, spsl 税率, zk 扣率, je 不含税金额, hsdj 含税单价, hsje 含税金额, se 税额, dhsl 到货数量, dhrq 到货日期"},
    {"cgddzxzkb", "采购订单执行状况表", "bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, js 件数, dw 单位, sl 订购数量, je 不含税金额, hsje 含税金额, se 税额, dhsl 到货数量, wdhsl 未到货数量"},
    {"cghzb", "采购汇总表", "bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, js 件数, dw 单位, sl 数量, je 不含税金额, hsje 含税金额, se 税额, thsl 退货数量, thje 不含税退货金额, hsthje 含税退货金额, thse 退货税额"},
    {"cgmxb", "采购明细表", "rq 日期, dh 采购单号, wlid 单位编号, wldw 单位名称, bmid 部门编号, bm 部门名称, jbrid 职员编号, jbr 职员名称, bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, ck 仓库名称, js 件数, dw 单位, sl 数量, dj 不含税单价, spsl 税率, zk 扣率, je 不含税金额, hsdj 含税单价, hsje 含税金额, se 税额"},
    {"yfhzb", "应付汇总表", "wlid 供应商编号, wldw 供应商名称, qcye 期初余额, yfzj 应付增加, yfjs 应付减少, yfye 应付余额"},
    {"yfmxb", "应付明细表", "rq 日期, dh 单号, djlx 单据类型, jslb 结算类别, yfzj 应付增加, yfjs 应付减少, yfye 应付余额"},
    {"xsddlb", "销售订单列表", "rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, ck 仓库, yhzh 收款帐户, skje 预收金额, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"xsdlb", "销售出库单列表", "rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, ck 仓库, yhzh 收款帐户, skje 收款金额, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"xsthdlb", "销售退货单列表", "rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, ck 仓库, yhzh 付款帐户, skje 付款金额, sh 审核, shr 审核人, je 金额, zdr 制单人, bz 备注"},
    {"xsskdlb", "销售收款单列表", "rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, yhzh 收款帐户, pjh 票据号, je 收款金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"qtskdlb", "其他收款单列表", "rq 日期, dh 单号, wldw 客户, bm 部门, jbr 经办人, yhzh 收款帐户, je 收款金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"xsddhzb", "销售订单汇总表", "bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, js 件数, dw 单位, sl 订购数量, je 不含税金额, hsje 含税金额, se 税额, dhsl 到货数量"},
    {"xsddmxb", "销售订单明细表", "rq 日期, dh 销售订单号, wlid 单位编号, wldw 单位名称, bmid 部门编号, bm 部门名称, jbrid 职员编号, jbr 职员名称, bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, ck 仓库名称, js 件数, dw 单位, sl 订购数量, dj 不含税单价, spsl 税率, zk 扣率, je 不含税金额, hsdj 含税单价, hsje 含税金额, se 税额, dhsl 到货数量, dhrq 到货日期"},
    {"xsddzxzkb", "销售订单执行状况表", "bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, js 件数, dw 单位, sl 订购数量, je 不含税金额, hsje 含税金额, se 税额, dhsl 到货数量, wdhsl 未到货数量"},
    {"xshzb", "销售汇总表", "bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, js 件数, dw 单位, sl 数量, je 不含税金额, hsje 含税金额, se 税额, thsl 退货数量, thje 不含税退货金额, hsthje 含税退货金额, thse 退货税额"},
    {"xsmxb", "销售明细表", "rq 日期, dh 单号, wlid 单位编号, wldw 单位名称, bmid 部门编号, bm 部门名称, jbrid 职员编号, jbr 职员名称, bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, ck 仓库名称, js 件数, dw 单位, sl 数量, dj 不含税单价, spsl 税率, zk 扣率, je 不含税金额, hsdj 含税单价, hsje 含税金额, se 税额"},
    {"xsmlb", "商品销售毛利表", "rq 日期, dh 单号, wlid 客户编码, wldw 客户名称, bmid 部门编码, bm 部门名称, zyid 职员编码, zy 职员名称, ckid 仓库编码, ck 仓库名称, bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, js 件数, dw 单位, sl 数量, dj 单价, je 不含税金额, hsje 含税金额, xscb 销售成本, xsml 销售毛利, xsmll 销售毛利率%"},
    {"yshzb", "应收汇总表", "wlid 客户编码, wldw 客户名称, qcye 期初余额, yszj 应收增加, ysjs 应收减少, ysye 应收余额"},
    {"ysmxb", "应收明细表", "rq 日期, dh 单号, djlx 单据类型, jslb 结算类别, yszj 应收增加, ysjs 应收减少, ysye 应收余额"},
    {"lsdjylb", "零售单据一览表", "rq 日期, dh 单号, ck 仓库, bh 商品编号, mc 商品名称, gg 规格, js 件数, dw 单位, sl 数量, dj 单价, zk 折扣, je 金额, zkje 折扣金额"},
    {"lsmlb", "零售毛利表", "rq 日期, dh 单号, ckid 仓库编码, ck 仓库名称, bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, js 件数, dw 单位, sl 数量, dj 单价, je 金额, xscb 销售成本, xsml 销售毛利, xsmll 毛利率%"},
    {"qtrkdlb", "其他入库单列表", "rq 日期, dh 单号, ck 仓库, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"qtckdlb", "其他出库单列表", "rq 日期, dh 单号, ck 仓库, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"lldlb", "领料单列表", "rq 日期, dh 单号, ck 仓库, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"tldlb", "退料单列表", "rq 日期, dh 单号, ck 仓库, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"spdbdlb", "商品调拨单列表", "rq 日期, dh 单号, ck 发出仓, ck1 转入仓, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"dbhzb", "调拨汇总表", "bh 商品编号, mc 商品名称, txm 条形码, gg 规格, lxbm 分类编号, lxmc 商品分类, dw 单位, ck 发出仓, ck1 转入仓, sl 数量, je 金额"},
    {"sppddlb", "商品盘点单列表", "rq 日期, dh 单号, ck 仓库, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"pyrkdlb", "盘盈入库单列表", "rq 日期, dh 单号, ck 仓库, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"pkckdlb", "盘亏出库单列表", "rq 日期, dh 单号, ck 仓库, bm 部门, jbr 经办人, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"zmkchzb", "帐面库存汇总表", "bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, js 件数, dw 单位, qcsl 数量, qcje 金额, bqsrsl 数量, bqsrje 金额, bqfcsl 数量, bqfcje 金额, qmjcsl 数量, qmjcje 金额"},
    {"zmkcmxb", "帐面库存明细表", "rq 日期, djlx 单据类型, dh 单据号, srsl 数量, srdj 单价, srje 金额, fcsl 数量, fcdj 单价, fcje 金额, jcsl 数量, jcdj 单价, jcje 金额"},
    {"sjkchzb", "实际库存汇总表", "bh 商品编号, mc 商品名称, gg 规格, lxbm 分类编号, lxmc 商品分类, js 件数, dw 单位, qcsl 期初结存数量, bqsrsl 本期收入数量, bqfcsl 本期发出数量, qmjcsl 期末结存数量"},
    {"sjkcmxb", "实际库存明细表", "rq 日期, djlx 单据类型, dh 单据号, srsl 收入数量, fcsl 发出数量, jcsl 结存数量"},
    {"qtsrdlb", "其他收入单列表", "rq 日期, dh 单号, bm 部门, jbr 经办人, yhzh 银行帐户, pjh 票据号, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"qtzcdlb", "其他支出单列表", "rq 日期, dh 单号, bm 部门, jbr 经办人, yhzh 银行帐户, pjh 票据号, je 金额, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"yhcqkdlb", "银行存取款单列表", "rq 日期, dh 单号, bm 部门, jbr 经办人, yhzh 转出银行帐户, yhzh1 转入银行帐户, je 金额, pjh 票据号, sh 审核, shr 审核人, zdr 制单人, bz 备注"},
    {"szhzb", "收支汇总表", "yhzhid 帐户编码, yhzh 帐户名称, qcje 期初金额, bqsrje 本期收入金额, bqzcje 本期支出金额, qmye 期末余额"},
    {"szmxb", "收支明细表", "rq 日期, dh 单号, zy 摘要, srje 收入金额, zcje 支出金额, ye 余额, wldw 往来单位"},
    {"szxmhzb", "收支项目汇总表", "szxm 收支项目, szlx 收支类型, szje 收支金额"},
};

// Amounts and quantities that add up; a ledger's running balance does not.
const QSet<QString> summedFields{"je", "fkje", "skje", "sl", "hsje", "se", "dhsl", "wdhsl", "thsl", "thje", "hsthje",
                                 "thse", "qcye", "yfzj", "yfjs", "yfye", "yszj", "ysjs", "ysye", "qcsl", "qcje",
                                 "bqsrsl", "bqsrje", "bqfcsl", "bqfcje", "qmjcsl", "qmjcje", "srsl", "srje", "fcsl",
                                 "fcje", "xscb", "xsml", "zkje", "bqzcje", "qmye", "zcje", "szje"};
// Some of these are in summedFields too, because the same field adds up in one report and runs on
// in another: yfye is summed in yfhzb, with one balance per supplier, but not in the ledger yfmxb.
const QSet<QString> balanceFields{"yfye", "ysye", "jcsl", "jcje", "ye"};
// Membership decides the picture, not the sum: spsl and zk print as whole numbers without being
// added up. A field in neither this set nor moneyFields, such as js, gets no picture and is laid
// out as text.
const QSet<QString> quantityFields{"sl", "dhsl", "wdhsl", "thsl", "qcsl", "bqsrsl", "bqfcsl", "qmjcsl", "srsl",
                                   "fcsl", "jcsl", "sl1", "sl2", "spsl", "zk"};
// Unit prices such as dj and hsdj are here for their picture and are left out of summedFields,
// since adding prices means nothing.
const QSet<QString> moneyFields{"je", "fkje", "skje", "hsje", "se", "thje", "hsthje", "thse", "qcye", "yfzj", "yfjs",
                                "yfye", "yszj", "ysjs", "ysye", "qcje", "bqsrje", "bqfcje", "qmjcje", "srje",
                                "fcje", "jcje", "xscb", "xsml", "zkje", "bqzcje", "qmye", "zcje", "szje", "ye",
                                "dj", "hsdj", "srdj", "fcdj", "jcdj"};

// These are relative widths that layoutColumns scales to the page; what counts is their ratio and
// whether their total turns the paper. An unlisted field gets 75.
int widthOf(const QString& field)
{
    static const QHash<QString, int> widths{{"mc", 130}, {"wldw", 130}, {"spmc", 130}, {"bz", 110}, {"dh", 110},
                                            {"rq", 80},  {"gg", 80},    {"title", 260}, {"czy", 90}};
    return widths.value(field, 75);
}

// Turns one standardLists text into columns. For key cgdlb the entry "je 金额" gives field je, the
// default width 75, a footer sum and the money picture. A new field has to be added to the sets
// above to get a sum or a number picture.
QList<ReportField> parseColumns(const QString& key, const QString& text)
{
    const bool ledger = key.endsWith(QLatin1String("mxb")) || key == QLatin1String("szmxb");
    QList<ReportField> columns;
    for (const QString& part : text.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        ReportField f;
        f.field = part.section(QLatin1Char(' '), 0, 0);
        // Everything after the first blank is the title, so a title may contain blanks itself.
        // What gets printed is the result of DisplayFormatTitle for this key and field, not
        // necessarily the text in the list.
        f.title = DisplayFormatTitle(key, f.field, part.section(QLatin1Char(' '), 1), true);
        f.width = widthOf(f.field);
        // In a ledger the balance columns lose their sum while the movements keep theirs: yfmxb
        // totals yfzj and yfjs but not yfye.
        f.sum = summedFields.contains(f.field) && !(ledger && balanceFields.contains(f.field));
        // Money is tested first, so a field put into both sets would print with two decimals.
        if (moneyFields.contains(f.field))
            f.picture = moneyPicture;
        else if (quantityFields.contains(f.field))
            f.picture = QStringLiteral("0");
        columns << f;
    }
    return columns;
}

} // namespace

ReportTemplate MakeListReport(const QString& title, const QList<ReportField>& columns)
{
    ReportTemplate t;
    t.variables << QStringLiteral("期间");  // only the reports with a period pass it
    // The returned widths are not needed yet. The call has to precede the reading of the width
    // below, or the title cells of a wide list would be placed for upright paper.
    layoutColumns(t, columns);  // settles the paper's orientation
    const double width = t.printableWidth();
    // Fill this band completely before another one is added: the reference points into the
    // template, and a growing list may move its elements.
    ReportBand& top = t.addBand(ReportBandType::Title, 24, 0);
    top.items << cell(QStringLiteral("[本单位名称]"), QRectF(0, 0, width, 7), 11, Qt::AlignHCenter, false, FrameNone);
    top.items << cell(title, QRectF(0, 7, width, 9), 16, Qt::AlignHCenter, true, FrameNone);
    top.items << cell(QStringLiteral("[期间]"), QRectF(0, 17, width / 2, 6), 9, Qt::AlignLeft, false, FrameNone);
    top.items << cell(QStringLiteral("打印日期：[DATE]"), QRectF(width / 2, 17, width / 2, 6), 9, Qt::AlignRight, false,
                      FrameNone);
    addTable(t, columns, 1);
    addPageNumbers(t);
    return t;
}

ReportTemplate MakeDocumentReport(const QString& title, const QList<ReportField>& headerFields,
                                  const QList<ReportField>& lineColumns, int lineDataSet)
{
    ReportTemplate t;
    // With no line columns the total is 0, so the paper keeps its default orientation.
    layoutColumns(t, lineColumns);
    const double width = t.printableWidth();
    const int perRow = 3;
    // Rounds up to whole rows of three: 7 fields need (7 + 2) / 3 = 3 rows, and no fields need
    // none.
    const int headerRows = int((headerFields.size() + perRow - 1) / perRow);
    // The fields start 20 below the top, under company name and title, and take 6 per row with 2
    // to spare; three rows give a band of 40. The 20 and the 6 have to match the positions used in
    // the loop below.
    ReportBand& top = t.addBand(ReportBandType::Title, 20 + headerRows * 6 + 2, 0);
    top.items << cell(QStringLiteral("[本单位名称]"), QRectF(0, 0, width, 8), 14, Qt::AlignHCenter, true, FrameNone);
    ReportItem caption = cell(title, QRectF(0, 8, width, 10), 16, Qt::AlignHCenter, true, FrameNone);
    caption.font.underline = true;
    top.items << caption;
    for (int i = 0; i < headerFields.size(); ++i) {
        const ReportField& f = headerFields.at(i);
        // A header field without a field name prints its title alone, as fixed text. Otherwise the
        // name goes in brackets as a placeholder to be filled when printing. Both texts are put in
        // by one arg call, so a percent sign in a title is not taken for a place marker.
        const QString text = f.field.isEmpty() ? f.title : QStringLiteral("%1：[%2]").arg(f.title, f.field);
        // Fields run from left to right and then down. Field 4 falls in column 1 of row 1, at a
        // third of the width and at height 26.
        top.items << cell(text, QRectF((i % perRow) * width / perRow, 20 + (i / perRow) * 6, width / perRow, 6), 9,
                          Qt::AlignLeft, false, FrameNone);
    }
    if (!lineColumns.isEmpty())
        addTable(t, lineColumns, lineDataSet);
    // Added after the table, so that it follows the table's own sums. It carries dataset 0, like
    // the title and the page footer, where the table's bands carry lineDataSet.
    ReportBand& end = t.addBand(ReportBandType::Summary, 9, 0);
    end.items << cell(QStringLiteral("制单人：[制单人]"), QRectF(0, 2, width / 3, 6), 9, Qt::AlignLeft, false, FrameNone);
    end.items << cell(QStringLiteral("审核人：[审核人]"), QRectF(width / 3, 2, width / 3, 6), 9, Qt::AlignLeft, false,
                      FrameNone);
    end.items << cell(QStringLiteral("打印日期：[DATE]"), QRectF(2 * width / 3, 2, width / 3, 6), 9, Qt::AlignRight,
                      false, FrameNone);
    addPageNumbers(t);
    return t;
}

void RegisterReportTemplate(const QString& key, const ReportTemplate& templ)
{
    // Assigning through the index replaces an earlier template of the same key, where an insert
    // would keep the old one.
    registered()[key] = templ;
}

void RegisterListReport(const QString& key, const QString& title, const QList<ReportField>& columns)
{
    RegisterReportTemplate(key, MakeListReport(title, columns));
}

void RegisterDocumentReport(const QString& key, const QString& title, const QList<ReportField>& headerFields,
                            const QList<ReportField>& lineColumns, int lineDataSet)
{
    RegisterReportTemplate(key, MakeDocumentReport(title, headerFields, lineColumns, lineDataSet));
}

QStringList RegisteredReportKeys()
{
    QStringList keys;
    for (const auto& [key, templ] : registered())
        keys << key;
    return keys;
}

void WriteRegisteredReports(Database& db)
{
    // Deleting before inserting leaves one system template per key however often this runs. Rows
    // of the same form under another report name are not touched, nor are the rows of keys that
    // are no longer registered.
    for (const auto& [key, templ] : registered()) {
        db.exec(QStringLiteral("delete from report where form = :form and reportname = :name"),
                {{"form", key}, {"name", QStringLiteral("系统提供模板")}});
        db.exec(QStringLiteral("insert into report (id, form, reportname, report) values (1, :form, :name, :report)"),
                {{"form", key}, {"name", QStringLiteral("系统提供模板")}, {"report", templ.save()}});
    }
}

// The values are positional: field, title, width, sum, picture. Quantity and the three amounts are
// summed; price and rates are not. The widths total 760, which at 0.26 is 197.6, so the columns
// turn any paper with less than 196.6 of printable width. Twelve columns still print at size 9.
QList<ReportField> GoodsLineReportFields()
{
    const QString money = QStringLiteral("#,##0.00");
    return {{"bh", "编号", 60},
            {"mc", "商品名称", 130},
            {"gg", "规格", 80},
            {"dw", "单位", 35},
            {"sl", "数量", 45, true, QStringLiteral("0")},
            {"js", "件数", 55},
            {"dj", "单价", 60, false, money},
            {"zk", "扣率%", 40, false, QStringLiteral("0")},
            {"spsl", "税率%", 40, false, QStringLiteral("0")},
            {"je", "不含税金额", 75, true, money},
            {"hsje", "含税金额", 75, true, money},
            {"se", "税额", 65, true, money}};
}

QStringList PrintKeys()
{
    // Each piece of the literal but the last ends in a blank. Without it, the last key of one
    // piece and the first of the next would run together into one wrong key; a doubled blank would
    // add an empty key.
    return QStringLiteral(
               "bmda ccdjd ccdjdlb cgd cgdd cgddhzb cgddlb cgddmxb cgddzxzkb cgdlb cgfkd cgfkdlb cghzb cgmxb cgthd "
               "cgthdlb cjwx cjwxlb ckda clda cldalb dbhzb dxsz gdgl jcd jcdlb kcqcd kcqcdlb lld lldlb lsd lsdjylb "
               "lsmlb pgd pkckd pkckdlb pyrkd pyrkdlb qclx qtckd qtckdlb qtfkd qtfkdlb qtfy qtfylb qtrkd qtrkdlb "
               "qtskd qtskdlb qtsrd qtsrdlb qtzcd qtzcdlb sjkchzb sjkcmxb sjlog spda spdbd spdbdlb sppdd sppddlb "
               "szhzb szmxb szxm szxmhzb szzhqclb tld tldlb wgjsd wgjsdlb wldw wxcllb wxgy wxgz wxlx wxxm wxxmlb "
               "wxyw xsd xsdd xsddhzb xsddlb xsddmxb xsddzxzkb xsdlb xshzb xsmlb xsmxb xsskd xsskdlb xsthd "
               "xsthdlb yfhzb yfmxb yfqcd yfqcdlb yhcqkd yhcqkdlb yhzh yshzb ysmxb ysqcd ysqcdlb zmkchzb zmkcmxb zyda")
        .split(QLatin1Char(' '));
}

void RegisterCommonReports()
{
    // The log is given directly, not through standardLists, so its widths are its own and it has
    // neither sums nor pictures. Its footer therefore shows the label and the number of rows.
    RegisterListReport(QStringLiteral("sjlog"), QStringLiteral("上机日志"),
                       {{QStringLiteral("title"), QStringLiteral("内容"), 300},
                        {QStringLiteral("czy"), QStringLiteral("操作员"), 120},
                        {QStringLiteral("rq"), QStringLiteral("时间"), 140}});
    for (const StandardList& list : standardLists) {
        const QString key = QString::fromUtf8(list.key);
        // The key goes to parseColumns as well, since the titles and the choice of summed columns
        // depend on it.
        RegisterListReport(key, QString::fromUtf8(list.title), parseColumns(key, QString::fromUtf8(list.columns)));
    }
}

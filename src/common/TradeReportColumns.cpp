/*
 * Builds the column lists of the trade reports by joining shared blocks, goods or document line
 * first, then quantities and amounts. The list order is the column order, and each field name has
 * to match a column selected by the statement of the same report in TradeReportSql.
 */
#include "TradeReportColumns.h"

namespace TradeReportColumns {
using namespace ReportColumns;

namespace {
// The goods columns that open every summary.
QList<ReportColumn> goodsColumns()
{
    return {totalLabel("bh", "商品编号"), counted("mc", "商品名称", 130), text("gg", "规格"),
            text("lxbm", "分类编号"),    text("lxmc", "商品分类"),         text("js", "件数"),
            centred("dw", "单位")};
}

// The document, partner, department, handler and goods columns that open every detail.
QList<ReportColumn> lineColumns(const char* numberTitle)
{
    return {totalLabel("rq", "日期"), counted("dh", numberTitle, 110), text("wlid", "单位编号"),
            text("wldw", "单位名称", 150), text("bmid", "部门编号"), text("bm", "部门名称"),
            text("jbrid", "职员编号"), text("jbr", "职员名称"), text("bh", "商品编号"),
            text("mc", "商品名称", 120), text("gg", "规格"), text("lxbm", "分类编号"),
            text("lxmc", "商品分类"), text("ck", "仓库名称"), text("js", "件数"),
            centred("dw", "单位")};
}

// Prices and rates are plain text columns, unlike the amounts, since adding up unit prices gives
// no meaningful figure.
QList<ReportColumn> priceColumns()
{
    return {text("dj", "不含税单价"), text("spsl", "税率", 50), text("zk", "扣率", 50), amount("je", "不含税金额"),
            text("hsdj", "含税单价"), amount("hsje", "含税金额"), amount("se", "税额")};
}
} // namespace

// Returns stand in their own th columns and are not deducted: 10 moved and 2 returned give sl 10
// and thsl 2, where the detail statement gives the return line as -2.
QList<ReportColumn> summary()
{
    return goodsColumns() + QList<ReportColumn>{quantity("sl", "数量"), amount("je", "不含税金额"),
                                                 amount("hsje", "含税金额"), amount("se", "税额"),
                                                 quantity("thsl", "退货数量"), amount("thje", "不含税退货金额"),
                                                 amount("hsthje", "含税退货金额"), amount("thse", "退货税额")};
}

QList<ReportColumn> detail(const char* numberTitle)
{
    return lineColumns(numberTitle) + QList<ReportColumn>{quantity("sl", "数量")} + priceColumns();
}

QList<ReportColumn> orderSummary()
{
    return goodsColumns() + QList<ReportColumn>{quantity("sl", "订购数量"), amount("je", "不含税金额"),
                                                 amount("hsje", "含税金额"), amount("se", "税额"),
                                                 quantity("dhsl", "到货数量")};
}

// An order line fulfilled by movements of 6 and 4 comes as two rows, with dhsl 6 and 4 and each
// movement's own dhrq.
QList<ReportColumn> orderDetail(const char* numberTitle)
{
    return lineColumns(numberTitle) + QList<ReportColumn>{quantity("sl", "订购数量")} + priceColumns()
           + QList<ReportColumn>{quantity("dhsl", "到货数量"), text("dhrq", "到货日期")};
}

// wdhsl is sl less dhsl, so 10 ordered and 6 moved leave 4. The statement selects it only when
// orderSummary is called with outstanding set.
QList<ReportColumn> orderProgress()
{
    return orderSummary() + QList<ReportColumn>{quantity("wdhsl", "未到货数量")};
}

} // namespace TradeReportColumns

#pragma once
#include "ReportWindow.h"

// The columns of the stock reports. Their rows carry their own totals ("合计", "当前累计"), so the
// footer shows no figures.
namespace StockReportColumns {
inline ReportColumn figure(const char* field, const char* title, int width = 70)
{
    ReportColumn c = ReportColumns::text(field, title, width);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}
inline ReportColumn money(const char* field, const char* title, int width = 90)
{
    return ReportColumns::amount(field, title, false, width);
}
// A column that carries the report's footer row, which shows no figures: the rows hold the totals.
inline ReportColumn blankFooter(ReportColumn c)
{
    c.footer = GridFooterKind::Text;
    c.footerText.clear();
    return c;
}
// The goods columns of a summary row.
inline QList<ReportColumn> goods()
{
    using namespace ReportColumns;
    return {text("bh", "商品编号"),       text("mc", "商品名称", 130), text("gg", "规格"),
            text("lxbm", "分类编号", 70), text("lxmc", "商品分类"),    text("js", "件数"),
            centred("dw", "单位")};
}
} // namespace StockReportColumns

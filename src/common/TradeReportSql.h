#pragma once
#include "FilterSql.h"
#include "ReportQueryDialog.h"

#include <QDate>
#include <functional>

// The statements of the goods-trade reports, the same for buying and selling: only the kinds, the
// order-link column and the views differ. Each takes the date range and a callback that appends the
// further conditions (the query dialog's filters, or a drill-down's goods) with their bound values;
// the columns the conditions may name are listed with each.
namespace TradeReportSql {

using Conditions = std::function<void(FilterSql&)>;

// The kinds and names of one side of the trade.
struct Trade {
    const char* order;      // "05", "09"
    const char* movement;   // the goods moving with the partner: "06", "10"
    const char* ret;        // their return: "07", "11"
    const char* orderLink;  // the movement line's column naming its order line: "cgddh", "xsddh"
    const char* orderView;  // "cgddmxb", "xsddmxb"
    const char* linesView;  // "cgmxb", "xsmxb"
};

// Order lines (b the order header, a the line: b.bm, b.jbr, b.ck, b.wldw, b.zdr, a.lxbm, a.bh,
// a.mc), each once per movement line that names it, with that line's quantity as dhsl and its
// document's date as dhrq; a line not yet moved once, with both empty. In date order.
FilterSql orderDetail(const Trade& t, const QDate& from, const QDate& to, const Conditions& conditions);

// Order lines summed per goods code over the order view (v.bm, v.jbr, v.ck, v.wldw, v.lxbm, v.bh,
// v.mc, v.zdr) with the goods file's name; with `outstanding`, also wdhsl, the quantity ordered and
// not yet moved.
FilterSql orderSummary(const Trade& t, const QDate& from, const QDate& to, bool outstanding,
                       const Conditions& conditions);

// Movement and return lines over the lines view (columns as the order summary's), with djlx; a
// return's quantity and amounts (sl, je, hsje, se) negative, so that the totals are net.
FilterSql detail(const Trade& t, const QDate& from, const QDate& to, const Conditions& conditions);

// Movement and return lines summed per goods code: movements in sl, je, hsje, se, returns in thsl,
// thje, hsthje, thse, with the goods file's name.
FilterSql summary(const Trade& t, const QDate& from, const QDate& to, const Conditions& conditions);

// The condition of one goods code (a drill-down from a summary row).
Conditions goods(const QString& column, const QString& code);

// The filter rows of the trade reports' dialogs, in screen order: 部门 经办人, 仓库 partner,
// 商品分类 商品编号, 商品名称 制单人. `header` and `line` qualify the header's and the goods line's
// columns ("b.", "a."; "v." over a view).
QList<ReportFilterRow> filterRows(const QString& header, const QString& line);

} // namespace TradeReportSql

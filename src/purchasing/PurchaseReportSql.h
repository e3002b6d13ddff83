#pragma once
#include "FilterSql.h"

#include <QDate>
#include <functional>

// The statements of the purchase and purchase-order reports. Each takes the date range and a
// callback that appends the further conditions (the query dialog's filters, or a drill-down's
// goods) with their bound values; the columns the conditions may name are listed with each.
namespace PurchaseReportSql {

using Conditions = std::function<void(FilterSql&)>;

// Order lines (b the order header, a the line: b.bm, b.jbr, b.ck, b.wldw, b.zdr, a.lxbm, a.bh,
// a.mc), each once per receipt line that names it, with that line's quantity as dhsl and its
// receipt's date as dhrq; a line not yet received once, with both empty. In date order.
FilterSql orderDetail(const QDate& from, const QDate& to, const Conditions& conditions);

// Order lines summed per goods code over the view cgddmxb (v.bm, v.jbr, v.ck, v.wldw, v.lxbm,
// v.bh, v.mc, v.zdr) with the goods file's name; with `outstanding`, also wdhsl, the quantity
// ordered and not yet received.
FilterSql orderSummary(const QDate& from, const QDate& to, bool outstanding, const Conditions& conditions);

// Receipt and return lines over the view cgmxb (columns as the order summary's), with djlx.
FilterSql purchaseDetail(const QDate& from, const QDate& to, const Conditions& conditions);

// Receipt and return lines summed per goods code: receipts in sl, je, hsje, se, returns in thsl,
// thje, hsthje, thse, with the goods file's name.
FilterSql purchaseSummary(const QDate& from, const QDate& to, const Conditions& conditions);

// The condition of one goods code (a drill-down from a summary row).
Conditions goods(const QString& column, const QString& code);

} // namespace PurchaseReportSql

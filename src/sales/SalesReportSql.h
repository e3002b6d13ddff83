#pragma once
#include "TradeReportSql.h"

// The statements of the sales and sales-order reports: the trade reports over orders (09),
// deliveries (10) and returns (11), with the views xsddmxb and xsmxb (TradeReportSql.h tells the
// columns each statement's conditions may name).
namespace SalesReportSql {

using Conditions = TradeReportSql::Conditions;

const TradeReportSql::Trade& trade();

// Order lines, once per delivery line that names them, with dhsl and dhrq.
FilterSql orderDetail(const QDate& from, const QDate& to, const Conditions& conditions);
// Order lines summed per goods code; with `outstanding`, also wdhsl.
FilterSql orderSummary(const QDate& from, const QDate& to, bool outstanding, const Conditions& conditions);
// Delivery and return lines, with djlx, returns negative.
FilterSql salesDetail(const QDate& from, const QDate& to, const Conditions& conditions);
// Delivery and return lines summed per goods code.
FilterSql salesSummary(const QDate& from, const QDate& to, const Conditions& conditions);

// The query dialog of a sales report: the trade reports' filter rows with the customer ("客户：",
// the picker offering non-suppliers); `header` and `line` as TradeReportSql::filterRows.
ReportQueryConfig query(const QString& header, const QString& line);
// The query dialog of a receivables report: the customer alone ("客户：" kh, its picked code in kh1),
// the dates DateTimePicker1 and DateTimePicker2.
ReportQueryConfig customerQuery();

} // namespace SalesReportSql

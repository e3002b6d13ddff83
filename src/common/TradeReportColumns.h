#pragma once
#include "ReportWindow.h"

// The columns of the trade reports, which the purchase and the sales side show alike: only the
// title of a detail's document number differs.
namespace TradeReportColumns {

// 采购汇总表 / 销售汇总表: goods with their quantities and amounts, returns apart.
QList<ReportColumn> summary();
// 采购明细表 / 销售明细表: one row a document line, the number titled `numberTitle`.
QList<ReportColumn> detail(const char* numberTitle);
// 采购订单汇总表 / 销售订单汇总表: goods ordered, with what has arrived or left.
QList<ReportColumn> orderSummary();
// 采购订单明细表 / 销售订单明细表: one row an order line.
QList<ReportColumn> orderDetail(const char* numberTitle);
// 采购订单执行状况表 / 销售订单执行状况表: goods ordered, fulfilled and still open.
QList<ReportColumn> orderProgress();

} // namespace TradeReportColumns

#pragma once
#include "TradeReportSql.h"

// The statements of the purchase and purchase-order reports: the trade reports over orders (05),
// receipts (06) and returns (07), with the views cgddmxb and cgmxb (TradeReportSql.h tells the
// columns each statement's conditions may name).
namespace PurchaseReportSql {

using Conditions = TradeReportSql::Conditions;

const TradeReportSql::Trade& trade();

// Order lines, once per receipt line that names them, with dhsl and dhrq.
FilterSql orderDetail(const QDate& from, const QDate& to, const Conditions& conditions);
// Order lines summed per goods code; with `outstanding`, also wdhsl.
FilterSql orderSummary(const QDate& from, const QDate& to, bool outstanding, const Conditions& conditions);
// Receipt and return lines, with djlx, returns negative.
FilterSql purchaseDetail(const QDate& from, const QDate& to, const Conditions& conditions);
// Receipt and return lines summed per goods code.
FilterSql purchaseSummary(const QDate& from, const QDate& to, const Conditions& conditions);

// The condition of one goods code (a drill-down from a summary row).
inline Conditions goods(const QString& column, const QString& code)
{
    return TradeReportSql::goods(column, code);
}

} // namespace PurchaseReportSql

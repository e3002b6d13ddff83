/*
 * Binds the shared trade report statements to the purchasing kinds and views, so each function
 * only adds trade() to its arguments and the SQL itself is built in TradeReportSql.
 */
#include "PurchaseReportSql.h"

namespace PurchaseReportSql {

const TradeReportSql::Trade& trade()
{
    // Filled by position: order, receipt and return kind, then the link column and the order and
    // receipt views.
    static const TradeReportSql::Trade t{"05", "06", "07", "cgddh", "cgddmxb", "cgmxb"};
    return t;
}

FilterSql orderDetail(const QDate& from, const QDate& to, const Conditions& conditions)
{
    return TradeReportSql::orderDetail(trade(), from, to, conditions);
}

FilterSql orderSummary(const QDate& from, const QDate& to, bool outstanding, const Conditions& conditions)
{
    return TradeReportSql::orderSummary(trade(), from, to, outstanding, conditions);
}

FilterSql purchaseDetail(const QDate& from, const QDate& to, const Conditions& conditions)
{
    return TradeReportSql::detail(trade(), from, to, conditions);
}

FilterSql purchaseSummary(const QDate& from, const QDate& to, const Conditions& conditions)
{
    return TradeReportSql::summary(trade(), from, to, conditions);
}

} // namespace PurchaseReportSql

/*
 * Binds the shared trade-report builders to the sales side, so that sales dialogs and reports
 * never name the document kinds or views themselves. The four statement functions hand the one
 * description from trade() to TradeReportSql, and the FilterSql they return carries the text
 * together with its parameters, which a report must run as a pair. The two dialog functions return
 * a filled configuration by value, which a caller passes on to its own setup.
 */
#include "SalesReportSql.h"

namespace SalesReportSql {

const TradeReportSql::Trade& trade()
{
    // Built once, on the first call, and then shared by reference. The values are positional, so
    // their order must follow the fields of Trade.
    static const TradeReportSql::Trade t{"09", "10", "11", "xsddh", "xsddmxb", "xsmxb"};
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

FilterSql salesDetail(const QDate& from, const QDate& to, const Conditions& conditions)
{
    return TradeReportSql::detail(trade(), from, to, conditions);
}

FilterSql salesSummary(const QDate& from, const QDate& to, const Conditions& conditions)
{
    return TradeReportSql::summary(trade(), from, to, conditions);
}

ReportQueryConfig query(const QString& header, const QString& line)
{
    ReportQueryConfig c;
    c.rows = TradeReportSql::filterRows(header, line);
    c.partnerLabel = QStringLiteral("客户：");
    c.partnerKind = 1;
    return c;
}

ReportQueryConfig customerQuery()
{
    ReportQueryConfig c;
    // The filter is called Supplier, but with partner kind 1 and the label below the row asks for
    // a customer.
    c.rows = {{ReportFilter::Supplier, {}}};
    c.supplierCode = true;
    c.partnerKind = 1;
    c.partnerLabel = QStringLiteral("客户：");
    c.partnerEdit = QStringLiteral("kh");
    c.partnerCodeEdit = QStringLiteral("kh1");
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    return c;
}

} // namespace SalesReportSql

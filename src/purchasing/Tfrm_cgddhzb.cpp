/*
 * Shows order lines summed per goods and opens the matching detail report from a row. The rows are
 * loaded from outside: the query dialog named in the configuration builds the SQL and runs it in
 * this window.
 */
#include "Tfrm_cgddhzb.h"

#include "PurchaseReportSql.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_cgddmxb.h"
#include "TradeReportColumns.h"
#include "WindowRegistry.h"

Tfrm_cgddhzb::Tfrm_cgddhzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("采购订单汇总表");
    c.key = QStringLiteral("cgddhzb");
    c.rightStem = QStringLiteral("0106");
    c.queryDialog = QStringLiteral("Tfrm_cgddhzbcx");
    c.result = dm->query(QStringLiteral("ado_cgddhzb"));
    c.columns = columns();
    setupReport(c);
}

// Static, so the columns can be read without building a window; the constructor uses it too.
QList<ReportColumn> Tfrm_cgddhzb::columns()
{
    return TradeReportColumns::orderSummary();
}

void Tfrm_cgddhzb::drillDown()
{
    // Every order line of the goods within the summary's dates; its other filters do not carry over.
    auto* detail = WindowRegistry::instance<Tfrm_cgddmxb>();
    const FilterSql sql = PurchaseReportSql::orderDetail(
        periodFrom(), periodTo(), PurchaseReportSql::goods(QStringLiteral("a.bh"), result()->str(QStringLiteral("bh"))));
    // The period handed on is the one the SQL was built with, so the detail's dates match its
    // rows.
    detail->setPeriod(periodFrom(), periodTo());
    detail->runSql(sql.sql(), sql.params());
    detail->showModal();
}

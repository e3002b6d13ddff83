/*
 * Shows purchases summed per goods and leads from a row to the lines behind it. Tfrm_cghzbcx runs
 * the SQL into this window and sets its period, which drillDown reads again for Tfrm_cgmxb.
 */
#include "Tfrm_cghzb.h"

#include "PurchaseReportSql.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_cgmxb.h"
#include "TradeReportColumns.h"
#include "WindowRegistry.h"

Tfrm_cghzb::Tfrm_cghzb(QWidget* parent) : ReportWindow(parent)
{
    ReportConfig c;
    c.caption = QStringLiteral("采购汇总表");
    c.key = QStringLiteral("cghzb");
    c.rightStem = QStringLiteral("0109");
    c.queryDialog = QStringLiteral("Tfrm_cghzbcx");
    c.result = dm->query(QStringLiteral("ado_cghzb"));
    c.columns = columns();
    setupReport(c);
}

QList<ReportColumn> Tfrm_cghzb::columns()
{
    return TradeReportColumns::summary();
}

void Tfrm_cghzb::drillDown()
{
    // Every receipt and return line of the goods within the summary's dates only.
    auto* detail = WindowRegistry::instance<Tfrm_cgmxb>();
    // Just the dates and the goods number bh carry over. Other filters chosen in the query dialog
    // are not passed on, so the detail can list more lines than the summary row counted.
    const FilterSql sql = PurchaseReportSql::purchaseDetail(
        periodFrom(), periodTo(), PurchaseReportSql::goods(QStringLiteral("v.bh"), result()->str(QStringLiteral("bh"))));
    detail->setPeriod(periodFrom(), periodTo());
    detail->runSql(sql.sql(), sql.params());
    detail->showModal();
}

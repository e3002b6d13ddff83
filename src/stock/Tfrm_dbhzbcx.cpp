/*
 * Asks for the dates and filters of the transfer summary and runs it into the report window. The
 * setup decides which filter rows exist, and runQuery() reads them back, sets the report's period
 * and hands it a builder that opens the real statement.
 */
#include "Tfrm_dbhzbcx.h"

#include "StockSummary.h"
#include "Tfrm_dbhzb.h"
#include "WindowRegistry.h"

Tfrm_dbhzbcx::Tfrm_dbhzbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = {{ReportFilter::Department, {}},
              {ReportFilter::Handler, {}},
              {ReportFilter::Warehouse, {}, QStringLiteral("发出仓：")},
              {ReportFilter::ToWarehouse, {}},
              {ReportFilter::Category, {}},
              {ReportFilter::GoodsCode, {}},
              {ReportFilter::GoodsName, {}},
              {ReportFilter::Maker, {}}};
    c.categoryEdit = QStringLiteral("edit1");
    c.goodsCodeTypedEdit = QStringLiteral("edit2");
    c.goodsEdit = QStringLiteral("edit3");
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    setupQuery(c);
}

bool Tfrm_dbhzbcx::runQuery()
{
    // Every filter matches its text anywhere; the filters are not kept for documents that close.
    const QString from = fromDate().toString(Qt::ISODate);
    const QString to = toDate().toString(Qt::ISODate);
    // The positions follow the parameters of BuildTransferSummarySql, from department at 0 to
    // maker at 7. All are strings, so a swapped pair would still compile and filter the wrong
    // column.
    const QStringList f{text(ReportFilter::Department), text(ReportFilter::Handler), text(ReportFilter::Warehouse),
                        text(ReportFilter::ToWarehouse), text(ReportFilter::Category), text(ReportFilter::GoodsCode),
                        text(ReportFilter::GoodsName), text(ReportFilter::Maker)};
    auto* report = WindowRegistry::instance<Tfrm_dbhzb>();
    report->setPeriod(fromDate(), toDate());
    // The select returns no rows; the builder replaces it. Its texts are captured by value, so it
    // needs nothing from the dialog.
    report->runBuilder(QStringLiteral("select bh from ywmx where 1 = 2"), [from, to, f](Query* r) {
        BuildTransferSummarySql(r, from, to, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    });
    return true;
}

/*
 * Asks for a period and six filters, then has the gross margin report rebuild itself from them.
 * Unlike the order report dialogs, which hand over an SQL statement, this one passes a function
 * that fills the report's query.
 */
#include "Tfrm_spxsmlbcx.h"

#include "GrossMargin.h"
#include "Tfrm_spxsmlb.h"
#include "WindowRegistry.h"

Tfrm_spxsmlbcx::Tfrm_spxsmlbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = {{ReportFilter::Supplier, {}}, {ReportFilter::Department, {}}, {ReportFilter::Handler, {}},
              {ReportFilter::Warehouse, {}}, {ReportFilter::Category, {}},   {ReportFilter::GoodsName, {}}};
    c.codedChoices = true;
    c.supplierCode = true;
    c.partnerKind = 1;
    c.partnerLabel = QStringLiteral("客户名称：");
    c.partnerEdit = QStringLiteral("edit1");
    c.partnerCodeEdit = QStringLiteral("Edit4");
    c.handlerLabel = QStringLiteral("职员名称：");
    c.categoryEdit = QStringLiteral("edit2");
    c.categoryCodeEdit = QStringLiteral("Edit5");
    c.goodsEdit = QStringLiteral("edit3");
    c.goodsCodeEdit = QStringLiteral("Edit6");
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    setupQuery(c);
}

bool Tfrm_spxsmlbcx::runQuery()
{
    // Only picked codes filter: a name typed without the picker restricts nothing.
    const QString from = fromDate().toString(Qt::ISODate);
    // ISO text puts the year first: 5 March 2024 becomes 2024-03-05. The time of day plays no
    // part.
    const QString to = toDate().toString(Qt::ISODate);
    const QString customer = supplierCode(), department = code(ReportFilter::Department),
                  handler = code(ReportFilter::Handler), warehouse = code(ReportFilter::Warehouse),
                  category = categoryCode(), goods = goodsCode();
    // The report is the registered window, not a new one, so it gets the new period before its
    // rows are rebuilt.
    auto* report = WindowRegistry::instance<Tfrm_spxsmlb>();
    report->setPeriod(fromDate(), toDate());
    // The lambda copies the dates and codes, so it does not depend on this function's local
    // variables.
    report->runBuilder(SalesMarginColumns(), [=](Query* r) {
        // These arguments are all strings, so the compiler would accept two of them swapped; their
        // order has to follow the parameters of BuildSalesMargin.
        BuildSalesMargin(r, from, to, customer, department, handler, warehouse, category, goods);
    });
    return true;
}

/*
 * Asks for the period and filters of the retail margin report and starts it. The constructor sets
 * up the filter rows and picker edits; runQuery reads them back as codes and hands the report a
 * builder that fills its query.
 */
#include "Tfrm_lsmlbcx.h"

#include "GrossMargin.h"
#include "Tfrm_lsmlb.h"
#include "WindowRegistry.h"

Tfrm_lsmlbcx::Tfrm_lsmlbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    ReportQueryConfig c;
    c.rows = {{ReportFilter::Warehouse, {}}, {ReportFilter::Handler, {}}, {ReportFilter::Category, {}},
              {ReportFilter::GoodsName, {}}};
    c.codedChoices = true;
    c.categoryEdit = QStringLiteral("edit1");
    c.categoryCodeEdit = QStringLiteral("Edit3");
    c.goodsEdit = QStringLiteral("edit2");
    c.goodsCodeEdit = QStringLiteral("Edit4");
    setupQuery(c);
}

bool Tfrm_lsmlbcx::runQuery()
{
    // Only picked codes filter: a name typed without the picker restricts nothing.
    const QString from = fromDate().toString(Qt::ISODate);
    const QString to = toDate().toString(Qt::ISODate);
    const QString handler = code(ReportFilter::Handler), warehouse = code(ReportFilter::Warehouse),
                  category = categoryCode(), goods = goodsCode();
    auto* report = WindowRegistry::instance<Tfrm_lsmlb>();
    report->setPeriod(fromDate(), toDate());
    // The lambda copies the strings, so it does not depend on this function's locals. The four
    // codes share one type: the compiler would not notice if handler and warehouse were swapped.
    report->runBuilder(RetailMarginColumns(),
                       [=](Query* r) { BuildRetailMargin(r, from, to, handler, warehouse, category, goods); });
    return true;
}

/*
 * Fills in the settings of two query dialogs, as filter rows plus the names given to the edits and
 * date pickers; both keep warehouse codes, and the summaries add a category pair.
 */
#include "StockReportQuery.h"

namespace StockReportQuery {

ReportQueryConfig summary()
{
    ReportQueryConfig c;
    c.rows = {{ReportFilter::GoodsName, {}}, {ReportFilter::Category, {}}, {ReportFilter::Warehouse, {}}};
    c.goodsEdit = QStringLiteral("Edit1");
    c.goodsCodeEdit = QStringLiteral("Edit2");
    c.categoryEdit = QStringLiteral("Edit3");
    c.categoryCodeEdit = QStringLiteral("Edit4");
    c.warehouseCodes = true;
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    return c;
}

ReportQueryConfig ledger()
{
    ReportQueryConfig c;
    c.rows = {{ReportFilter::GoodsName, {}}, {ReportFilter::Warehouse, {}}};
    // Lower case here but capitalised in summary(): code that uses these names must keep each
    // spelling.
    c.goodsEdit = QStringLiteral("edit1");
    c.goodsCodeEdit = QStringLiteral("edit2");
    c.warehouseCodes = true;
    c.fromName = QStringLiteral("DateTimePicker1");
    c.toName = QStringLiteral("DateTimePicker2");
    return c;
}

} // namespace StockReportQuery

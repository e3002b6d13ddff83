#pragma once
#include "TradeReportSql.h"

// The filter rows of the purchase and purchase-order report dialogs, in screen order: 部门 经办人,
// 仓库 供应商, 商品分类 商品编号, 商品名称 制单人. `header` and `line` qualify the header's and the
// goods line's columns ("b.", "a."; "v." over a view).
namespace PurchaseReportFilters {
inline QList<ReportFilterRow> rows(const QString& header, const QString& line)
{
    return TradeReportSql::filterRows(header, line);
}
} // namespace PurchaseReportFilters

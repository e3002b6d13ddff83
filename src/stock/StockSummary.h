#pragma once
#include <QString>

class Query;

// The stock summaries of many goods over a period: one row per goods item (in code order) that
// moved up to the to-date (in the warehouse, when one is given), with its opening, receipts, issues
// and closing, and a "合计" row. Each row is the walk of its goods item's ledger (StockWalk.h), so
// its closing is the ledger's last balance. The movements of all the goods are read at once
// (CostBook). The goods may be narrowed to one code and to one category code (exactly that code,
// not its sub-categories).

QString StockBookSummaryColumns();  // bh, mc, gg, lxbm, lxmc, js, dw, qcsl, qcje, bqsrsl, bqsrje, bqfcsl, bqfcje, qmjcsl, qmjcje
QString StockQtySummaryColumns();   // bh, mc, gg, lxbm, lxmc, js, dw, qcsl, bqsrsl, bqfcsl, qmjcsl

// The total row of the book summary carries amounts only, that of the quantity summary quantities only.
bool BuildStockBookSummary(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                           const QString& categoryCode, const QString& warehouseId);
bool BuildStockQtySummary(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                          const QString& categoryCode, const QString& warehouseId);

// The transfer summary (调拨汇总表): the transfer lines of the dates, summed per goods item and pair
// of warehouses. Every filter text that is not empty matches anywhere in its column; a category of
// "商品分类" (the root of the category tree) filters nothing. Opens `query` on it.
bool BuildTransferSummarySql(Query* query, const QString& dateFrom, const QString& dateTo, const QString& department,
                             const QString& handler, const QString& fromWarehouse, const QString& toWarehouse,
                             const QString& category, const QString& itemCode, const QString& itemName,
                             const QString& maker);

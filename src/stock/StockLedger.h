#pragma once
#include <QString>

class Query;

// The stock ledgers of one goods item over a period, computed from the stored documents whenever
// a report asks (StockWalk.h): the book-stock ledger (帐面库存明细表) with quantities, unit prices
// and amounts valued by the settings' cost method, and the actual-stock ledger (实际库存明细表) in
// quantities only. Dates are "yyyy-MM-dd"; an empty warehouse means all warehouses.
//
// The rows: "上期结余" with the balance before the from-date; every movement of the period in date
// and line order, labelled with the kind name stamped on its line, with its receipt or issue and
// the balance after it; after each month whose receipts or issues are not zero, "当前合计" (the
// month) and "当前累计" (since the from-date), both with the balance at the month's end. A goods item
// without any movement up to the to-date (in the warehouse) gives no row at all, and false.

// The column templates of the two results (selects of no rows).
QString StockBookLedgerColumns();  // rq, djlx, dh, zy, srsl, srdj, srje, fcsl, fcdj, fcje, jcsl, jcdj, jcje
QString StockQtyLedgerColumns();   // rq, djlx, dh, zy, srsl, fcsl, jcsl

bool BuildStockBookLedger(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                          const QString& warehouseId);
bool BuildStockQtyLedger(Query* result, const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                         const QString& warehouseId);

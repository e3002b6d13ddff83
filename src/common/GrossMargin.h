#pragma once
#include <QString>

class Query;

// The gross margin of goods sold: every goods line of the sales of a period with its amount, its
// cost of sales under the account set's costing method (G.CostMethod), its margin and margin rate,
// and a "合计" row. One routine serves the trade sales (deliveries 10 less returns 11) and the
// retail counter (sales 13 less returns 23); returns count with negative quantities and amounts.
//
// The unit cost is the costing routines' (Costing.h) for the line's goods: the monthly average over
// the report's whole period, or the moving average in force before the line's own document; both
// for the report's warehouse filter (empty: all warehouses together), not the line's warehouse. An
// unknown method costs 0. The margin rate is xsml / je × 100 rounded to two decimals, 0 when either
// is 0; the totals row takes its rate from the unrounded totals.
namespace GrossMargin {

struct Filters {
    QString partner;     // header wlid
    QString department;  // header bmid
    QString handler;     // header jbrid
    QString warehouse;   // header ckid; also the warehouse the cost is taken for
    QString category;    // line lxbm, matched exactly
    QString goods;       // line bh
};

struct Kinds {
    const char* sale;    // "10", "13"
    const char* ret;     // "11", "23"
    bool roundCost;      // the line's cost of sales rounded to cents
};

// Appends the rows to the result (any of the columns rq dh wlid wldw bmid bm zyid zy ckid ck bh mc gg
// lxbm lxmc js dw sl dj je hsje xscb xsml xsmll it has), in date and document order, and moves to the
// first row.
void build(const Kinds& kinds, Query* result, const QString& from, const QString& to, const Filters& filters);

} // namespace GrossMargin

// The result templates (selects of no rows).
QString SalesMarginColumns();   // rq dh wlid wldw bmid bm zyid zy ckid ck bh … dj je hsje xscb xsml xsmll
QString RetailMarginColumns();  // rq dh ckid ck bh mc gg lxbm lxmc js dw sl dj je xscb xsml xsmll

// 商品销售毛利表: deliveries less returns, the cost of sales not rounded. Always true.
bool BuildSalesMargin(Query* result, const QString& from, const QString& to, const QString& partnerId,
                      const QString& departmentId, const QString& handlerId, const QString& warehouseId,
                      const QString& categoryCode, const QString& itemCode);
// 零售毛利表: retail sales less retail returns, the cost of sales rounded to cents. Always true.
bool BuildRetailMargin(Query* result, const QString& from, const QString& to, const QString& handlerId,
                       const QString& warehouseId, const QString& categoryCode, const QString& itemCode);

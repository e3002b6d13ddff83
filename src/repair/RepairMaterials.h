#pragma once
#include <QString>

class Query;

// The materials of the repair orders registered in a period: one row per material line of each
// order (an order without material lines gives one row with empty line columns), with the line's
// unit cost, cost amount and gross margin under the account set's costing method (G.CostMethod).
//
// A line issued by a requisition is costed for the goods at the warehouse and on the date of that
// requisition: the monthly average of the month of issue, or the moving average in force just
// before the requisition (from the start of that month); a line not issued (no requisition, or one
// whose requisition is gone) costs 0 and its margin is its amount.
struct RepairMaterialFilters {
    QString state;      // order zt, matched anywhere ("已" finds the three states so named)
    QString nature;     // line xz1, matched anywhere
    QString itemName;   // line mc, matched anywhere
    QString itemCode;   // line bh, matched anywhere
    QString warehouse;  // the requisition's ckid, matched exactly
    QString plate;      // order cph, matched anywhere
    QString handler;    // the requisition's jbr, matched anywhere
    QString partner;    // order wldw, matched anywhere
};

// The result's columns (a select of no rows): zt xz dh jsrq cph wlid wldw lxr bh mc dw sl dj je cbdj
// cbje ml.
QString RepairMaterialsColumns();

// Appends the rows of the orders registered from `from` to `to` (texts "yyyy-MM-dd") to the open
// result, in order of the order date and the requisition, and moves to the first row.
void BuildRepairMaterials(Query* result, const QString& from, const QString& to, const RepairMaterialFilters& filters);

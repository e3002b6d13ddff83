#pragma once
#include <QString>

class Query;
namespace Ledger {
struct Book;
}

// The payables of the suppliers, computed from the purchasing documents whenever a report asks.
// What is owed rises with a receipt (06) and falls with a return (07) and a purchase discount (08
// cgzr); it is paid down by an order's deposit (05 fkje), a receipt's payment on the spot (06 fkje),
// a payment (08 fkje) and another payment (27 je), and raised again by a return's refund (07 fkje).
// An opening payable (03) counts at every date. Audited and unaudited documents count alike.
// The summary and the ledger are computed from one table of these movements, so a ledger's closing
// balance is always its summary row's, and one period's closing is the next period's opening.

// The balance owed to the supplier before the date ("yyyy-MM-dd").
double PayableOpening(const QString& date, const QString& supplier);
// The supplier's increases and decreases from the from-date to the to-date, both included.
void PayableMovement(const QString& from, const QString& to, const QString& supplier, double& decreases,
                     double& increases);

// The movements above as a ledger book: every figure of what a supplier is owed counts by it.
const Ledger::Book& PayableBook();

// The column templates of the two results (selects of no rows).
QString PayableDetailColumns();   // rq, dh, djlx, jslb, yfzj, yfjs, yfye
QString PayableSummaryColumns();  // wlid, wldw, qcye, yfzj, yfjs, yfye

// Appends the supplier's statement to the result (open on PayableDetailColumns): "上期结余", one row
// per movement of every document within the dates, in date order, with the balance after it, and
// "合计". Every movement that is not zero is listed, whatever its sign.
bool BuildPayableDetail(Query* result, const QString& from, const QString& to, const QString& supplier);
// Appends one row per supplier (only the supplier of the code, when one is given) whose opening,
// increases or decreases are not 0, keyed by code with the partner file's name, and a "合计" row.
bool BuildPayableSummary(Query* result, const QString& from, const QString& to, const QString& supplier);

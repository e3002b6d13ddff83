#pragma once
#include <QString>

class Query;
namespace Ledger {
struct Book;
}

// The receivables of the customers, computed from the sales documents whenever a report asks. What
// a customer owes rises with a delivery (10 je) and falls with a return (11 je) and a sales discount
// (12 xszr); it is paid down by an order's deposit (09 skje), a delivery's money taken on the spot
// (10 skje), a collection (12 skje) and another receipt (26 je), and raised again by a return's refund
// (11 skje). An opening receivable (02) counts at every date. Audited and unaudited documents count
// alike. The receipt a repair settlement writes (a 26 naming its work order in pjh) is money for work
// billed at the same moment: it moves no receivable.
// The summary and the statement are computed from one table of these movements, so a statement's
// closing balance is always its summary row's, and one period's closing is the next period's opening.

// The balance the customer owes before the date ("yyyy-MM-dd").
double ReceivableOpening(const QString& date, const QString& customer);
// The customer's increases and decreases from the from-date to the to-date, both included.
void ReceivableMovement(const QString& from, const QString& to, const QString& customer, double& increases,
                        double& decreases);

// The movements above as a ledger book: every figure of what a customer owes counts by it, the
// collection window's balance as the reports.
const Ledger::Book& ReceivableBook();

// The column templates of the two results (selects of no rows).
QString ReceivableDetailColumns();   // rq, dh, djlx, jslb, yszj, ysjs, ysye
QString ReceivableSummaryColumns();  // wlid, wldw, qcye, yszj, ysjs, ysye

// Appends the customer's statement to the result (open on ReceivableDetailColumns): "上期结余", one
// row per movement of every document within the dates, in date order, with the balance after it,
// and "合计". Every movement that is not zero is listed, whatever its sign.
bool BuildReceivableDetail(Query* result, const QString& from, const QString& to, const QString& customer);
// Appends one row per customer (only the customer of the code, when one is given) whose opening,
// increases or decreases are not 0, keyed by code with the partner file's name, and a "合计" row.
bool BuildReceivableSummary(Query* result, const QString& from, const QString& to, const QString& customer);

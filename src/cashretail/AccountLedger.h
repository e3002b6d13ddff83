#pragma once
#include <QString>

class Query;

// The cash and bank accounts' money, computed from the document headers whenever a report asks; no
// balance is stored. The header's account (yhzhid) receives a sales order's deposit (09 skje), a
// delivery's money taken on the spot (10 skje), a collection (12 skje), a purchase return's refund
// (07 fkje), other income (20 je) and another receipt (26 je); it pays an order's deposit (05 fkje),
// a receipt's payment on the spot (06 fkje), a payment (08 fkje), a sales return's refund (11 skje),
// other expense (21 je), another payment (27 je) and a transfer (22 je), whose to-account (yhzhid1)
// receives it. An opening balance (04 je) counts at every date. Refunds are negative income or
// expense, so the columns stay those of the kind. Audited and unaudited documents count alike;
// retail sales carry an account but never move it.
// The summary and the statement are computed from one table of these movements, so a statement's
// closing balance is always its summary row's, and one period's closing is the next one's opening.

// The account's balance before the date ("yyyy-MM-dd").
double AccountOpening(const QString& date, const QString& account);
// The account's income and expense from the from-date to the to-date, both included.
void AccountMovement(const QString& from, const QString& to, const QString& account, double& income,
                     double& expense);

// The column templates of the two results (selects of no rows).
QString AccountDetailColumns();   // rq, dh, djlx, zy, srje, zcje, ye, wldw
QString AccountSummaryColumns();  // yhzhid, yhzh, qcje, bqsrje, bqzcje, qmye

// Appends the account's statement to the result (open on AccountDetailColumns): "上期结余", one row
// per movement of every document within the dates in date order with the balance after it (a
// transfer from the account to itself gives two rows), and "合计".
bool BuildAccountDetail(Query* result, const QString& from, const QString& to, const QString& account);
// Appends one row per account, keyed by code with the account file's name, and a "合计" row. Without
// an account: every account that a money document names up to the to-date (a transfer's to-account
// too); with one: that account when any document up to the to-date names it.
bool BuildAccountSummary(Query* result, const QString& from, const QString& to, const QString& account);

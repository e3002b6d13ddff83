/*
 * Presents the cash and bank accounts' money as one configured book over the general Ledger code.
 * The event table says which header field of which document kind moves an account, on which side
 * and with which sign, and book() joins it to the account columns. All four figures and reports
 * pass that same book to Ledger, which is why they agree with each other. A new kind of money
 * document is therefore added once, in the table, and reaches the opening balance, the movement,
 * the statement and the summary together.
 */
#include "AccountLedger.h"

#include "PartnerLedger.h"

#include <iterator>

namespace {

using Ledger::Side;
// The ledger's neutral sides under the names used here: income raises an account, expense lowers
// it. A refund stays on its kind's side with sign -1, so a purchase return with fkje 200 is an
// expense of -200, not an income of 200.
constexpr Side Income = Side::Increase;
constexpr Side Expense = Side::Decrease;

// Every movement is listed, even of 0: a document that names the account shows on its statement.
const Ledger::Event kEvents[] = {
    {"05", "fkje", true, Expense, 1, nullptr, "采购订金"},
    {"06", "fkje", true, Expense, 1, nullptr, "采购付款"},
    {"07", "fkje", true, Expense, -1, nullptr, "采购退货收款"},
    {"08", "fkje", true, Expense, 1, nullptr, "付款单"},
    {"09", "skje", true, Income, 1, nullptr, "销售订金"},
    {"10", "skje", true, Income, 1, nullptr, "销售收款"},
    {"11", "skje", true, Income, -1, nullptr, "销售退货付款"},
    {"12", "skje", true, Income, 1, nullptr, "收款单"},
    {"20", "je", true, Income, 1, nullptr, "其他收入"},
    {"21", "je", true, Expense, 1, nullptr, "其他支出"},
    {"22", "je", true, Expense, 1, nullptr, "银行帐户转出"},
    {"22", "je", true, Income, 1, nullptr, "银行帐户转入", true},
    {"26", "je", true, Income, 1, nullptr, "其他收款"},
    {"27", "je", true, Expense, 1, nullptr, "其他付款"},
};

// Each header's own account, and a transfer's receiving account as its second party.
const Ledger::Book& book()
{
    // Built on the first call and shared, unchanged, by every later one.
    static const Ledger::Book b = [] {
        Ledger::Book b;
        b.events = kEvents;
        b.eventCount = int(std::size(kEvents));
        // Kind 04 holds the opening balances. It is named here and not in kEvents, so it is no
        // movement of a period.
        b.openingKind = QStringLiteral("04");
        b.code = QStringLiteral("yhzhid");
        b.name = QStringLiteral("yhzh");
        // The receiving side of a transfer. Only the second 22 event carries the trailing true
        // that selects this pair: a transfer of 5000 lowers yhzhid and raises yhzhid1 by 5000.
        b.secondCode = QStringLiteral("yhzhid1");
        b.secondName = QStringLiteral("yhzh1");
        b.master = QStringLiteral("yhzh");
        b.nonEmptyCode = true;
        b.oneAnyKind = true;
        b.skipEmpty = false;
        // Each document counts to the cent, so that a statement's rows add up to its totals.
        b.centsPerDocument = true;
        return b;
    }();
    return b;
}

} // namespace

double AccountOpening(const QString& date, const QString& account)
{
    // The period is the single day, but only its opening is used, so the day's own movements stay
    // out of the answer.
    return Ledger::one(book(), date, date, account).opening;
}

void AccountMovement(const QString& from, const QString& to, const QString& account, double& income,
                     double& expense)
{
    // One call yields both sides, so income and expense come from the same reading of the
    // documents.
    const Ledger::Figures f = Ledger::one(book(), from, to, account);
    income = f.increases;
    expense = f.decreases;
}

QString AccountDetailColumns()
{
    // The condition 1 = 2 yields the columns without rows. Each amount column is an alias of je
    // and so takes its type; the names must match those given to buildDetail.
    return QStringLiteral(
        "select rq, dh, djlx, djlx as zy, je as srje, je as zcje, je as ye, wldw from ywhz where 1 = 2");
}

QString AccountSummaryColumns()
{
    return QStringLiteral("select yhzhid, yhzh, je as qcje, je as bqsrje, je as bqzcje, je as qmye from ywhz where 1 = 2");
}

bool BuildAccountDetail(Query* result, const QString& from, const QString& to, const QString& account)
{
    // Names the text, income, expense and balance columns of the template above. The rows go into
    // the caller's open result.
    Ledger::buildDetail(book(), {"zy", "srje", "zcje", "ye", true, true}, result, from, to, account);
    return true;
}

bool BuildAccountSummary(Query* result, const QString& from, const QString& to, const QString& account)
{
    // The six names must match the aliases in AccountSummaryColumns.
    Ledger::buildSummary(book(), {"yhzhid", "yhzh", "qcje", "bqsrje", "bqzcje", "qmye"}, result, from, to, account);
    return true;
}

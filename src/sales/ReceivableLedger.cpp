/*
 * Describes customer receivables as a table of ledger movements and passes it, as one book, to the
 * common ledger code that does the computing. The opening balance, the period's movements, the
 * statement and the summary all go through ReceivableBook(), so a change to the table reaches
 * every one of them.
 */
#include "ReceivableLedger.h"

#include "PartnerLedger.h"

#include <iterator>

namespace {

using Ledger::Side;

// Each row ties a document kind and amount field to a side and a sign. A return of 500 with 200
// refunded counts as -500 of increases and -200 of decreases, so the balance falls by 300.
const Ledger::Event kEvents[] = {
    {"12", "xszr", false, Side::Increase, -1, "销售收款单", "销售折让"},
    // The advance a collection uses is shown only: the deposit lowered the balance when it was paid.
    {"12", "yscd", false, Side::Information, 1, "销售收款单", "预收冲抵"},
    {"12", "skje", false, Side::Decrease, 1, "销售收款单", "销售收款"},
    {"10", "je", false, Side::Increase, 1, "销售出库单", "应收金额"},
    {"10", "skje", false, Side::Decrease, 1, "销售出库单", "销售出库单收款"},
    {"09", "skje", false, Side::Decrease, 1, "销售订单", "销售订单订金"},
    {"11", "je", true, Side::Increase, -1, "销售退货单", "销售退货金额"},
    {"11", "skje", false, Side::Decrease, -1, "销售退货单", "销售退货付款金额"},
    {"26", "je", true, Side::Decrease, 1, "其他收款单", "其他收款金额"},
};

} // namespace

const Ledger::Book& ReceivableBook()
{
    static const Ledger::Book b = [] {
        Ledger::Book b;
        b.events = kEvents;
        b.eventCount = int(std::size(kEvents));
        b.openingKind = QStringLiteral("02");
        // Keeps every kind other than 26, and a 26 only while pjh is null or empty; coalesce lets
        // the null case pass the comparison.
        b.counted = QStringLiteral("(djlx <> '26' or coalesce(pjh, '') = '')");
        return b;
    }();
    return b;
}

double ReceivableOpening(const QString& date, const QString& customer)
{
    // Only the opening figure is used, so the one-day period merely fixes the date before which
    // movements are summed.
    return Ledger::one(ReceivableBook(), date, date, customer).opening;
}

void ReceivableMovement(const QString& from, const QString& to, const QString& customer, double& increases,
                        double& decreases)
{
    const Ledger::Figures f = Ledger::one(ReceivableBook(), from, to, customer);
    increases = f.increases;
    decreases = f.decreases;
}

QString ReceivableDetailColumns()
{
    // The condition 1 = 2 returns no rows but still defines the columns; aliasing je gives the
    // computed amounts its type. The aliases must match the names passed to buildDetail.
    return QStringLiteral("select rq, dh, djlx, djlx as jslb, je as yszj, je as ysjs, je as ysye from ywhz where 1 = 2");
}

QString ReceivableSummaryColumns()
{
    return QStringLiteral("select wlid, wldw, je as qcye, je as yszj, je as ysjs, je as ysye from ywhz where 1 = 2");
}

bool BuildReceivableDetail(Query* result, const QString& from, const QString& to, const QString& customer)
{
    Ledger::buildDetail(ReceivableBook(), {"jslb", "yszj", "ysjs", "ysye"}, result, from, to, customer);
    return true;
}

bool BuildReceivableSummary(Query* result, const QString& from, const QString& to, const QString& customer)
{
    Ledger::buildSummary(ReceivableBook(), {"wlid", "wldw", "qcye", "yszj", "ysjs", "ysye"}, result, from, to, customer);
    return true;
}

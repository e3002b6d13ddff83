/*
 * Describes the supplier side of the shared ledger code as a table of movements and hands every
 * calculation to Ledger. The opening, the period figures, the detail and the summary all pass the
 * same book, so a change to one table row changes all four together.
 */
#include "PayableLedger.h"

#include "PartnerLedger.h"

#include <iterator>

namespace {

using Ledger::Side;

// The sign works within the column: a return of 225 refunded with 225 shows -225 as increase and
// -225 as decrease, which leaves the balance as it was.
const Ledger::Event kEvents[] = {
    {"08", "cgzr", false, Side::Increase, -1, "采购付款单", "采购折让"},
    // The prepayment a payment uses is shown only: the deposit lowered the balance when it was paid.
    {"08", "yfcd", false, Side::Information, 1, "采购付款单", "预付冲抵"},
    {"08", "fkje", false, Side::Decrease, 1, "采购付款单", "采购付款"},
    {"06", "je", false, Side::Increase, 1, "采购入库单", "应付金额"},
    {"06", "fkje", false, Side::Decrease, 1, "采购入库单", "采购入库单付款"},
    {"05", "fkje", false, Side::Decrease, 1, "采购订单", "采购订单订金"},
    {"07", "je", true, Side::Increase, -1, "采购退货单", "采购退货金额"},
    {"07", "fkje", false, Side::Decrease, -1, "采购退货单", "采购退货收款金额"},
    {"27", "je", true, Side::Decrease, 1, "其他付款单", "其他付款金额"},
};

} // namespace

const Ledger::Book& PayableBook()
{
    static const Ledger::Book b = [] {
        Ledger::Book b;
        b.events = kEvents;
        b.eventCount = int(std::size(kEvents));
        b.openingKind = QStringLiteral("03");
        return b;
    }();
    return b;
}

double PayableOpening(const QString& date, const QString& supplier)
{
    // Both dates are the same because only the opening is used, and that does not depend on the
    // end of the period.
    return Ledger::one(PayableBook(), date, date, supplier).opening;
}

void PayableMovement(const QString& from, const QString& to, const QString& supplier, double& decreases,
                     double& increases)
{
    const Ledger::Figures f = Ledger::one(PayableBook(), from, to, supplier);
    decreases = f.decreases;
    increases = f.increases;
}

QString PayableDetailColumns()
{
    return QStringLiteral("select rq, dh, djlx, djlx as jslb, je as yfzj, je as yfjs, je as yfye from ywhz where 1 = 2");
}

QString PayableSummaryColumns()
{
    return QStringLiteral("select wlid, wldw, je as qcye, je as yfzj, je as yfjs, je as yfye from ywhz where 1 = 2");
}

bool BuildPayableDetail(Query* result, const QString& from, const QString& to, const QString& supplier)
{
    // These names have to match the aliases in PayableDetailColumns, as the caller opens the
    // result on that template.
    Ledger::buildDetail(PayableBook(), {"jslb", "yfzj", "yfjs", "yfye"}, result, from, to, supplier);
    return true;
}

bool BuildPayableSummary(Query* result, const QString& from, const QString& to, const QString& supplier)
{
    Ledger::buildSummary(PayableBook(), {"wlid", "wldw", "qcye", "yfzj", "yfjs", "yfye"}, result, from, to, supplier);
    return true;
}

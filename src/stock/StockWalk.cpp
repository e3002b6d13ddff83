/*
 * Moves a running quantity, amount and unit cost forward through one item's rows. The constructor
 * seeds the position with opening stock; skipBefore() and walkThrough() then share the index
 * m_next, so each continues where the last one stopped. Both go through step(), which settles the
 * cost before booking the movement. Rows must be sorted by date, because the loops stop at the
 * first later one.
 */
#include "StockWalk.h"

#include "Arithmetic.h"
#include "Costing.h"
#include "GlobalState.h"

using namespace costing;

namespace stockwalk {
namespace {
constexpr int kOpeningStock = 1;
constexpr int kTransfer = 16;

// Kind 7 is absent here because step() books it as a negative receipt.
bool isReceipt(int kind)
{
    return kind == 6 || kind == 14 || kind == 18 || kind == 25;
}
bool isIssue(int kind)
{
    return kind == 10 || kind == 13 || kind == 15 || kind == 19 || kind == 24;
}
bool isReturnIn(int kind)  // a customer or retail return: an issue taken back
{
    return kind == 11 || kind == 23;
}
} // namespace

Valuation valuationOfSettings()
{
    if (G.CostMethod == CostMethodMonthly)
        return Valuation::Monthly;
    if (G.CostMethod == CostMethodMoving)
        return Valuation::Moving;
    return Valuation::None;
}

Walk::Walk(MovementSpan rows, Warehouse warehouse, Valuation valuation, int priceDecimals)
    : m_rows(rows), m_w(warehouse), m_valuation(valuation), m_decimals(priceDecimals)
{
    // The opening-stock documents count whatever their date, by their warehouse.
    for (const Movement& m : rows) {
        if (m.headerKind == kOpeningStock && (!m_w.given || m.warehouse == m_w.key)) {
            m_qty += m.qty;
            m_amount += m.amount;
        }
    }
    // Only the moving method needs a cost now; the monthly one is worked out at the first
    // movement, as m_month starts at -1.
    m_amount = roundMoney(m_amount);
    if (m_valuation == Valuation::Moving)
        m_cost = average();
}

double Walk::average() const
{
    return averageOf(m_qty, m_amount, m_decimals);
}

bool Walk::touches(const Movement& m) const
{
    return !m_w.given || m.warehouse == m_w.key || m.warehouse1 == m_w.key;
}

// Scans from the first row and leaves m_next alone, so it can be asked without disturbing the
// walk.
bool Walk::movedBy(int date) const
{
    for (const Movement& m : m_rows) {
        if (m.date > date)
            break;
        if (touches(m))
            return true;
    }
    return false;
}

void Walk::skipBefore(int date)
{
    while (m_next < m_rows.size() && m_rows[m_next].date < date)
        step(m_next++, nullptr);
}

void Walk::walkThrough(int date, const std::function<void(const Entry&)>& onEntry)
{
    while (m_next < m_rows.size() && m_rows[m_next].date <= date)
        step(m_next++, &onEntry);
}

void Walk::costFor(const Movement& m)
{
    if (m_valuation == Valuation::Monthly) {
        const int month = m.date / 100;
        if (month != m_month) {
            // The month's average: its receipts, up to its last day, with the balance at its start.
            m_month = month;
            // For a date of 20240215 the month is 202402, start is 20240201 and end is 20240201 -
            // 1 + 29 = 20240229. The balance passed on is still the one at the month's start,
            // since this movement is not booked yet.
            const int start = month * 100 + 1;
            const int end = start - 1 + dateOf(start).daysInMonth();
            m_cost = inboundAverage(m_rows, start, end, m_qty, m_amount, m_w, m_decimals);
        }
    } else if (m_valuation == Valuation::Moving) {
        const bool receipt = isReceipt(m.lineKind) || isReturnIn(m.lineKind)
                             || (m.lineKind == kTransfer && m.warehouse1 == m_w.key);
        // With 10 in stock for 20.00 at cost 2, a receipt of 10 for 30.00 at price 3 gives 50.00 /
        // 20 = 2.5.
        if (receipt && m.price != m_cost)
            m_cost = averageOf(m_qty + m.qty, m_amount + m.amount, m_decimals);
    }
}

void Walk::step(size_t i, const std::function<void(const Entry&)>* onEntry)
{
    const Movement& m = m_rows[i];
    if (!touches(m))
        return;
    Entry e;
    e.movement = &m;
    e.index = int(i);
    // Copies the balance at the moment of the call, so it has to run after receive() or issue().
    const auto show = [&] {
        e.jcsl = m_qty;
        e.jcje = m_amount;
        e.cost = m_cost;
        if (onEntry)
            (*onEntry)(e);
    };
    // Opening stock is in the position from the start; its rows show only what they are.
    if (m.headerKind == kOpeningStock) {
        show();
        return;
    }
    costFor(m);
    const auto receive = [&](int sign) {
        e.receipt = true;
        e.srsl = sign * m.qty;
        e.srdj = m.price;
        e.srje = sign * m.amount;
        m_qty += e.srsl;
        m_amount = roundMoney(m_amount + e.srje);
    };
    // A sign of -1 takes an issue back: 3 returned at cost 2.5 give fcsl -3 and fcje -7.50, and
    // subtracting those raises the balance.
    const auto issue = [&](int sign) {
        e.issue = true;
        e.fcsl = sign * m.qty;
        e.fcdj = m_cost;
        e.fcje = sign * roundMoney(m.qty * m_cost);
        m_qty -= e.fcsl;
        m_amount = roundMoney(m_amount - e.fcje);
    };
    const int kind = m.lineKind;
    if (isReceipt(kind)) {
        receive(1);
    } else if (kind == 7) {
        receive(-1);
    } else if (isIssue(kind)) {
        issue(1);
    } else if (isReturnIn(kind)) {
        issue(-1);
    } else if (kind == kTransfer) {
        const bool in = !m_w.given || m.warehouse1 == m_w.key;
        const bool out = !m_w.given || m.warehouse == m_w.key;
        if (in && out) {
            // Seen from no warehouse (or within one): in, then out again.
            receive(1);
            show();
            // Cleared so that the issue entry does not repeat the receipt side already handed on.
            e = Entry{};
            e.movement = &m;
            e.index = int(i);
            issue(1);
        } else if (in) {
            receive(1);
        } else {
            issue(1);
        }
    }
    // A kind that no branch handles is still shown, with neither side set and the balance
    // unchanged.
    show();
}

} // namespace stockwalk

#pragma once
#include "CostingWalk.h"

#include <functional>

// The walk of one goods item's stock through its movements, the one the stock ledgers show row by
// row and the stock summaries add up. It starts from the opening-stock documents and goes through
// every movement in date and line order, so the position before any date is the walk up to it: one
// period's closing is always the next period's opening, and a ledger's last balance is its summary
// row's closing.
//
// Receipts enter at their own price and amount and purchase returns leave at theirs; issues,
// customer and retail returns go at the current unit cost, their amounts rounded to cents. The
// unit cost is the month's weighted average (its receipts with the balance at its start) under the
// monthly method; under the moving method a receipt whose price differs from the cost re-averages
// it before its own row. Quantities move by the signed quantity of the line, so the balance and
// the receipt and issue counts always agree. Without a warehouse a transfer is a receipt and an
// issue of the same quantity; with one, it is the side that touches it.
namespace stockwalk {

enum class Valuation {
    None,     // quantities only (no unit cost)
    Monthly,  // 全月一次加权平均法
    Moving,   // 移动加权平均法
};

// The valuation the settings ask for (G.CostMethod); None for any other text.
Valuation valuationOfSettings();

// What one movement writes: a receipt side, an issue side, or neither (an opening-stock row). A
// transfer seen from no warehouse gives two entries, the receipt first.
struct Entry {
    const costing::Movement* movement = nullptr;
    int index = 0;  // of the movement in the span
    bool receipt = false;
    bool issue = false;
    int srsl = 0;
    double srdj = 0, srje = 0;
    int fcsl = 0;
    double fcdj = 0, fcje = 0;
    double jcsl = 0, jcje = 0;  // balance after the entry
    double cost = 0;            // unit cost in force
};

class Walk {
public:
    Walk(costing::MovementSpan rows, costing::Warehouse warehouse, Valuation valuation, int priceDecimals);

    // True when a movement of any stock kind, the opening stock included, is dated up to `date`
    // (in the warehouse, when one is given).
    bool movedBy(int date) const;
    // Walks the movements dated before `date` without writing them: the position then is the
    // opening of a period that starts on `date`.
    void skipBefore(int date);
    // Walks the movements dated up to `date`, handing each entry on.
    void walkThrough(int date, const std::function<void(const Entry&)>& onEntry);

    double qty() const { return m_qty; }
    double amount() const { return m_amount; }
    double cost() const { return m_cost; }
    // Average of the balance: amount / quantity rounded to the price decimals, 0 for no quantity.
    double average() const;

private:
    bool touches(const costing::Movement& m) const;
    void costFor(const costing::Movement& m);
    void step(size_t i, const std::function<void(const Entry&)>* onEntry);

    costing::MovementSpan m_rows;
    costing::Warehouse m_w;
    Valuation m_valuation;
    int m_decimals;
    size_t m_next = 0;
    double m_qty = 0;
    double m_amount = 0;
    double m_cost = 0;
    int m_month = -1;  // month of the monthly cost in force
};

} // namespace stockwalk

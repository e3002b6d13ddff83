#include "CostingWalk.h"

#include "Arithmetic.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace costing {
namespace {

constexpr quint32 kindSet(std::initializer_list<int> kinds)
{
    quint32 set = 0;
    for (int k : kinds)
        set |= quint32(1) << k;
    return set;
}

constexpr bool has(quint32 set, qint8 kind)
{
    return kind > 0 && kind < 32 && ((set >> kind) & 1u) != 0;
}

// Header kinds of the movements walked before a period (moving opening, monthly valuation).
constexpr quint32 kWalkBefore = kindSet({6, 7, 10, 11, 13, 14, 15, 16, 18, 19, 23, 24, 25});
// Header kinds walked inside a period by the moving cost: no transfers.
constexpr quint32 kWalkPeriod = kWalkBefore & ~kindSet({16});
// Line kinds of the moving walk.
constexpr quint32 kMovingReceipt = kindSet({6, 11, 14, 18, 23, 25});
constexpr quint32 kMovingIssue = kindSet({7, 10, 13, 15, 19, 24});
// Header kinds of the monthly sums.
constexpr quint32 kMonthlyBefore = kindSet({1, 6, 11, 14, 18, 25});
constexpr quint32 kMonthlyPeriod = kindSet({6, 11, 14, 18, 25});
constexpr quint32 kInboundByWarehouse = kindSet({6, 11, 14, 18, 25, 23});
constexpr quint32 kInboundAll = kInboundByWarehouse | kindSet({16});

constexpr int kOpeningStock = 1;
constexpr int kTransfer = 16;

MovementSpan::iterator firstFrom(MovementSpan rows, int date)
{
    return std::lower_bound(rows.begin(), rows.end(), date, [](const Movement& m, int d) { return m.date < d; });
}

// Opening-stock documents (kind 01) of any date, by ckid when a warehouse is asked for.
Position openingStock(MovementSpan rows, Warehouse w, int priceDecimals)
{
    Position p;
    for (const Movement& m : rows) {
        if (m.headerKind == kOpeningStock && (!w.given || m.warehouse == w.key)) {
            p.qty += m.qty;
            p.amount += m.amount;
        }
    }
    p.average = averageOf(p.qty, p.amount, priceDecimals);
    return p;
}

bool touchesWarehouse(const Movement& m, Warehouse w)
{
    return !w.given || m.warehouse == w.key || m.warehouse1 == w.key;
}

// The receipts of the monthly average before and inside the period. Without a warehouse every
// warehouse counts, and a transfer only when its receiving warehouse is empty as well.
bool isMonthlyBefore(const Movement& m, Warehouse w)
{
    return (has(kMonthlyBefore, m.headerKind) && (!w.given || m.warehouse == w.key))
           || (m.headerKind == kTransfer && m.warehouse1 == w.key);
}

bool isMonthlyPeriod(const Movement& m, Warehouse w)
{
    return (has(kMonthlyPeriod, m.headerKind) && (!w.given || m.warehouse == w.key))
           || (m.headerKind == kTransfer && m.warehouse1 == w.key);
}

} // namespace

int WarehouseKeys::keyOf(const QString& code)
{
    const int found = find(code);
    if (found != kNoMatch)
        return found;
    const int k = int(m_codes.size());
    m_codes.push_back(code.trimmed());
    m_keys.insert(m_codes.back(), k);
    return k;
}

int WarehouseKeys::find(const QString& code) const
{
    const QStringView key = QStringView(code).trimmed();
    if (m_codes.size() <= 8) {
        for (size_t i = 0; i < m_codes.size(); ++i)
            if (m_codes[i] == key)
                return int(i);
        return kNoMatch;
    }
    return m_keys.value(key.toString(), kNoMatch);
}

Warehouse warehouseFor(const WarehouseKeys& keys, const QString& code)
{
    return {!code.trimmed().isEmpty(), keys.find(code)};
}

namespace {
// yyyymmdd of the first three numbers of a text whose characters `digit` gives as 0 … 9, or -1
// for a character that is no digit; 0 without a valid date.
template <class Text, class Digit>
int dateKeyOf(const Text& text, Digit digit)
{
    int parts[3] = {0, 0, 0};
    int n = 0;
    bool inNumber = false;
    for (const auto c : text) {
        if (const int d = digit(c); d >= 0) {
            if (!inNumber) {
                if (n == 3)
                    break;
                inNumber = true;
                ++n;
            }
            parts[n - 1] = parts[n - 1] * 10 + d;
        } else {
            inNumber = false;
            if (n == 3)
                break;
        }
    }
    if (n < 3 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31)
        return 0;
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}
} // namespace

int dateKey(QStringView text)
{
    return dateKeyOf(text, [](QChar c) { return c.isDigit() ? c.digitValue() : -1; });
}

int dateKey(QByteArrayView text)
{
    // Dates are stored in ASCII; anything else is read as text, whose digits may be of any script.
    for (const char c : text)
        if (quint8(c) >= 0x80)
            return dateKey(QStringView(QString::fromUtf8(text)));
    return dateKeyOf(text, [](char c) { return c >= '0' && c <= '9' ? c - '0' : -1; });
}

qint8 kindNumber(QStringView code)
{
    code = code.trimmed();
    if (code.isEmpty() || code.size() > 2)
        return 0;
    int value = 0;
    for (QChar c : code) {
        if (!c.isDigit())
            return 0;
        value = value * 10 + c.digitValue();
    }
    return qint8(value);
}

int monthCount(QDate first, QDate second)
{
    const int months = (second.year() * 12 + second.month()) - (first.year() * 12 + first.month());
    return std::max(months, 0);
}

double averageOf(double qty, double amount, int priceDecimals)
{
    // A quantity of 0 (nothing in stock, or issues beyond stock received back) has no average.
    return qty == 0 ? 0.0 : roundPrice(amount / qty, priceDecimals);
}

void applyMoving(Position& p, const Movement& m, Warehouse w, int priceDecimals)
{
    const bool receipt = has(kMovingReceipt, m.lineKind)
                         || (w.given && m.lineKind == kTransfer && m.warehouse1 == w.key);
    if (receipt) {
        p.qty += m.qty;
        p.amount += m.amount;
        // A receipt at the running average leaves it, even when its amount is not qty × price.
        if (m.price != p.average)
            p.average = averageOf(p.qty, p.amount, priceDecimals);
        return;
    }
    const bool issue = has(kMovingIssue, m.lineKind) || (w.given && m.lineKind == kTransfer && m.warehouse == w.key);
    if (issue) {
        p.qty -= m.qty;
        p.amount -= m.qty * p.average;
    }
}

Position movingOpening(MovementSpan rows, int from, Warehouse w, int priceDecimals)
{
    Position p = openingStock(rows, w, priceDecimals);
    for (const Movement& m : rows) {
        if (m.date >= from)
            break;
        if (has(kWalkBefore, m.headerKind) && touchesWarehouse(m, w))
            applyMoving(p, m, w, priceDecimals);
    }
    return p;
}

bool inMovingPeriod(const Movement& m, int from, Warehouse w)
{
    return has(kWalkPeriod, m.headerKind) && m.date >= from && (!w.given || m.warehouse == w.key);
}

double movingCost(MovementSpan rows, const Position& opening, int from, int date, qint64 headerId, Warehouse w,
                  int priceDecimals)
{
    Position p = opening;
    // Documents entered later (a higher header id) are left out even when they are dated earlier.
    for (auto it = firstFrom(rows, from); it != rows.end() && it->date <= date; ++it) {
        if (it->headerId < headerId && inMovingPeriod(*it, from, w))
            applyMoving(p, *it, w, priceDecimals);
    }
    return p.average;
}

double monthlyCost(MovementSpan rows, int from, int to, Warehouse w, int priceDecimals)
{
    double q1 = 0, a1 = 0, q2 = 0, a2 = 0;
    for (const Movement& m : rows) {
        if (m.date < from) {
            if (isMonthlyBefore(m, w)) {
                q1 += m.qty;
                a1 += m.amount;
            }
        } else if (m.date <= to) {
            if (isMonthlyPeriod(m, w)) {
                q2 += m.qty;
                a2 += m.amount;
            }
        } else {
            break;
        }
    }
    return averageOf(q1 + q2, a1 + a2, priceDecimals);
}

double inboundAverage(MovementSpan rows, int from, int to, double qty, double amount, Warehouse w,
                      int priceDecimals)
{
    double mq = 0, ma = 0;
    for (auto it = firstFrom(rows, from); it != rows.end() && it->date <= to; ++it) {
        const Movement& m = *it;
        const bool in = w.given ? (has(kInboundByWarehouse, m.headerKind) && m.warehouse == w.key)
                                      || (m.headerKind == kTransfer && m.warehouse1 == w.key)
                                : has(kInboundAll, m.headerKind);
        if (in) {
            mq += m.qty;
            ma += m.amount;
        }
    }
    return averageOf(mq + qty, ma + amount, priceDecimals);
}

Position monthValue(MovementSpan rows, int date, Warehouse w, QDate openingDate, int priceDecimals)
{
    const Position opening = openingStock(rows, w, priceDecimals);
    std::vector<const Movement*> walk;
    for (const Movement& m : rows) {
        if (m.date >= date)
            break;
        if (has(kWalkBefore, m.headerKind) && touchesWarehouse(m, w))
            walk.push_back(&m);
    }
    if (walk.empty())
        return opening;

    double n = opening.qty;
    double v = roundMoney(opening.amount);
    const auto monthOf = [](int key) { return key / 10000 * 12 + key / 100 % 100 - 1; };
    // Without an opening date the walk starts in the month of the first movement.
    const int openingMonth = monthOf(openingDate.isValid() ? keyOf(openingDate) : walk.front()->date);
    const int untilMonth = monthOf(date);
    size_t next = 0;
    // Months are walked from the opening date's month, which is always walked, up to the month
    // before the month of `date`. A month without movements changes nothing; a movement dated
    // before the walked months is never reached and holds back every row after it.
    for (int month = openingMonth; next < walk.size(); ++month) {
        const int rowMonth = monthOf(walk[next]->date);
        if (rowMonth < month)
            break;
        month = rowMonth;
        if (month != openingMonth && month >= untilMonth)
            break;
        const int year = month / 12;
        const int monthOfYear = month % 12 + 1;
        const int monthStart = year * 10000 + monthOfYear * 100 + 1;
        const int monthEnd = monthStart - 1 + QDate(year, monthOfYear, 1).daysInMonth();
        const double m = inboundAverage(rows, monthStart, monthEnd, n, v, w, priceDecimals);
        for (; next < walk.size() && monthOf(walk[next]->date) == month; ++next) {
            const Movement& r = *walk[next];
            switch (r.lineKind) {
            case 6:
            case 14:
            case 18:
            case 25:
                n += r.qty;
                v += r.amount;
                break;
            case 7:
                n -= r.qty;
                v -= r.amount;
                break;
            case 10:
            case 13:
            case 15:
            case 19:
            case 24:
                n -= r.qty;
                v -= r.qty * m;
                break;
            case 11:
            case 23:
                n += std::abs(r.qty);
                v += std::fabs(r.qty * m);
                break;
            case kTransfer:
                if (!w.given) {
                    v = v + r.amount - r.qty * m;
                } else if (r.warehouse1 == w.key) {
                    n += r.qty;
                    v += r.amount;
                } else if (r.warehouse == w.key) {
                    n -= r.qty;
                    v -= r.qty * m;
                }
                break;
            default:
                break;
            }
        }
    }
    return {n, v, averageOf(n, v, priceDecimals)};
}

} // namespace costing

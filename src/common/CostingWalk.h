#pragma once
#include "LargeAllocator.h"

#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringView>
#include <span>
#include <vector>

// The weighted-average rules as pure functions over the movements of one goods item, ordered by
// the header's date and then the line's id (the order of the stock documents). Costing.h reads
// the movements from the database and calls these; tests call them directly.
//
// A movement is one document line of a stock kind joined to its header. Kinds are the two-digit
// codes as numbers (6 for "06"); the header's kind selects the rows as the statements of the
// routines do, the line's kind classifies them in the walks. Warehouses are keys into a table of
// warehouse codes (WarehouseKeys); a NULL warehouse has the key -1 and matches nothing.
namespace costing {

struct Movement {
    int date = 0;           // header rq as yyyymmdd
    qint64 headerId = 0;    // ywhz.id
    qint64 lineId = 0;      // ywmx.id
    qint8 headerKind = 0;   // ywhz.djlx
    qint8 lineKind = 0;     // ywmx.djlx
    int warehouse = -1;     // ywhz.ckid
    int warehouse1 = -1;    // ywhz.ckid1 (receiving warehouse of a transfer)
    int qty = 0;            // ywmx.sl
    double price = 0;       // ywmx.dj
    double amount = 0;      // ywmx.je
};

using Movements = std::vector<Movement, LargeAllocator<Movement>>;
// The movements of one goods item in date and line order.
using MovementSpan = std::span<const Movement>;

// Quantity, amount and average of a goods item at some point of a walk.
struct Position {
    double qty = 0;
    double amount = 0;
    double average = 0;
};

// Interned warehouse codes (trimmed); keys start at 0.
class WarehouseKeys {
public:
    int keyOf(const QString& code);            // adds the code when new
    int find(const QString& code) const;       // kNoMatch when no movement names it
    static constexpr int kNull = -1;
    static constexpr int kNoMatch = -2;

private:
    QHash<QString, int> m_keys;
    std::vector<QString> m_codes;  // searched in turn while there are few
};

// The warehouse a routine is asked for. `key` is the key of the trimmed code, also when the code is
// empty (the monthly rules compare a transfer's receiving warehouse with it even then); `given` is
// false for an empty code.
struct Warehouse {
    bool given = false;
    int key = WarehouseKeys::kNoMatch;
};
Warehouse warehouseFor(const WarehouseKeys& keys, const QString& code);

// "2026-05-01", "2026-5-1", "2026/05/01 00:00:00" -> 20260501; 0 for a text without a date.
int dateKey(QStringView text);
int dateKey(QByteArrayView text);  // the same of UTF-8 bytes
// Two-digit kind code as a number; 0 for anything else.
qint8 kindNumber(QStringView code);
inline QDate dateOf(int key) { return QDate(key / 10000, key / 100 % 100, key % 100); }
inline int keyOf(QDate date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

// Months from the month of `first` to the month of `second`; 0 when `second` is not later.
int monthCount(QDate first, QDate second);

// Average of a position: amount / quantity rounded to the price decimals, 0 for no quantity.
double averageOf(double qty, double amount, int priceDecimals);

// One step of the moving walk: a receipt (line kind 06, 11, 14, 18, 23, 25, or with a warehouse a
// transfer into it) adds its quantity and amount and re-averages unless its price equals the
// average; an issue (07, 10, 13, 15, 19, 24, or with a warehouse a transfer out of it) leaves at
// the average. Other rows change nothing.
void applyMoving(Position& p, const Movement& m, Warehouse w, int priceDecimals);

// Moving average: the position at the period start `from` (opening-stock documents of any date,
// then every movement dated before `from`, transfers included when a warehouse is asked for).
Position movingOpening(MovementSpan rows, int from, Warehouse w, int priceDecimals);
// Moving average in force for a movement dated `date` on header `headerId`: from the opening, the
// movements dated from `from` up to `date` whose header id is lower (no transfers), in order.
double movingCost(MovementSpan rows, const Position& opening, int from, int date, qint64 headerId, Warehouse w,
                  int priceDecimals);
// Rows that movingCost walks (header kinds, dates from `from`, warehouse by ckid).
bool inMovingPeriod(const Movement& m, int from, Warehouse w);

// Monthly average of the period from..to: every receipt before the period (opening stock
// included) and the receipts of the period (without opening stock); issues never count.
double monthlyCost(MovementSpan rows, int from, int to, Warehouse w, int priceDecimals);

// Average of a month: (its receipts + the running position) / (their quantities).
double inboundAverage(MovementSpan rows, int from, int to, double qty, double amount, Warehouse w,
                      int priceDecimals);

// Monthly valuation of an item at `date`, walked month by month from the opening date's month.
Position monthValue(MovementSpan rows, int date, Warehouse w, QDate openingDate, int priceDecimals);

} // namespace costing

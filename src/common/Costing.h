#pragma once
#include "CostingWalk.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Database;
class Query;

// Weighted-average costing, computed on demand from the stored documents; no cost is stored.
// The settings choose the method by the text of G.CostMethod; callers compare it with these two
// and call the routines of the matching method.
extern const QString CostMethodMonthly;  // "全月一次加权平均法"
extern const QString CostMethodMoving;   // "移动加权平均法"

// Dates are texts "yyyy-MM-dd" (a time part is ignored); averages are rounded to the decimals of
// G.PriceFormat each time they are computed; a zero quantity gives an average of 0. An empty
// warehouse means all warehouses. Each routine reads the goods' movements with one statement
// (lines by ywmx(bh) joined to their headers by kind and number) into the given query, or dm->ado_gy, and
// walks them in memory (CostingWalk.h). To cost many lines or many goods use CostBook below.

// Quantity, amount and average of an item at a point of a walk.
using CostPosition = costing::Position;

// Monthly weighted average of the period: all receipts before `dateFrom` (01, 06, 11, 14, 18, 25)
// plus the receipts from `dateFrom` to `dateTo` (the same without 01), by amount over quantity.
// With a warehouse only receipts into it count (transfers by their receiving warehouse ckid1).
double MonthlyAverageCost(const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                          const QString& warehouseId);

// Moving weighted average in force for a movement dated `rowDate` on header `headerId`: from
// MovingAverageOpening at `dateFrom`, the movements dated from `dateFrom` up to `rowDate` whose
// header id is lower (entered earlier), transfers left out. Callers pass dm->ado_xscbdj.
double MovingAverageCost(Query* query, const QString& dateFrom, const QString& rowDate, qint64 headerId,
                         const QString& warehouseId, const QString& itemCode);

// Moving position at the start of `dateFrom`: opening-stock documents (01, any date), then every
// movement dated before `dateFrom`; with a warehouse, transfers into and out of it count.
CostPosition MovingAverageOpening(Query* query, const QString& dateFrom, const QString& itemCode,
                                  const QString& warehouseId);

// The new moving average after the current row of a movement query (columns djlx, sl, dj, je,
// ckid1) is applied to the position: a receipt (06, 11, 14, 18, 23, 25, or 16 into the warehouse)
// whose dj differs from the average re-averages to (amount + je) / (qty + sl); anything else keeps
// the average. The caller adds or subtracts the row's quantity and amount itself.
double ApplyMovement(Query* row, double qty, double amount, double average, const QString& warehouseId);

// Monthly valuation of an item at `dateTo` (quantity, amount, average), walked month by month
// from G.OpeningDate's month to the month before `dateTo`'s.
CostPosition ValueItemByMonth(Query* query, const QString& dateTo, const QString& itemCode,
                              const QString& warehouseId);

// Average of a month for the monthly valuation: (the month's receipts + amount) / (their
// quantities + qty). Without a warehouse every transfer counts as a receipt.
double InboundInPeriod(const QString& monthStart, const QString& monthEnd, const QString& itemCode, double qty,
                       double amount, const QString& warehouseId);

// Calendar months from the month of `first` to the month of `second`, 0 when not later.
int MonthCount(const QString& first, const QString& second);

// The movements of many goods, read once, for reports that cost many lines or many goods.
//
//     CostBook book;                      // on dm->ADOConnection1
//     book.load();                        // every goods; or book.load({"A01", "A02"})
//     for (each sale line of the report)
//         cost = G.CostMethod == CostMethodMoving
//                    ? book.movingAverageCost(from, line.rq, line.headerId, warehouse, line.bh)
//                    : book.monthlyAverageCost(from, to, line.bh, warehouse);
//
// load() reads the headers of the stock kinds once and every line once, matched to its header in
// memory (no per-goods statement); load(codes) reads only the given goods, through the goods
// index. The movements are then kept per goods in date and line order. Every member answers
// exactly what the free routine of the same name answers for the documents stored at the time of
// the load, without further statements:
// - movingAverageCost keeps, per goods, warehouse and period start, the opening position and the
//   position after each movement of the period; a line then costs a binary search plus the few
//   movements up to its date that were entered after it, not a walk from the start of time;
// - monthlyAverageCost keeps each goods' cost per period and warehouse;
// - movingAverageOpening, valueItemByMonth and inboundInPeriod walk the goods' movements in
//   memory (one pass over that goods item).
// Goods that were not loaded, or never moved, cost 0. The caches fill on demand: one book serves
// one thread.
class CostBook {
public:
    explicit CostBook(Database* db = nullptr);  // nullptr: dm->ADOConnection1
    ~CostBook();
    CostBook(const CostBook&) = delete;
    CostBook& operator=(const CostBook&) = delete;

    // Reads the movements of every goods item. On a SQLite file outside a transaction a large set's
    // lines are read in ranges at once, each over a read-only connection of its own.
    void load();
    // Reads the movements of the given goods only (replaces what was loaded).
    void load(const QStringList& itemCodes);
    // Reads the movements of the given goods, or of every goods item when they are many (one pass
    // over every movement is then faster than the goods index); nothing for none.
    void loadFor(const QStringList& itemCodes);

    // How many connections load() reads the lines over at most (1: the database's own only); 0, the
    // default, chooses by the number of lines.
    void setReaders(int readers) { m_readers = readers; }

    QStringList itemCodes() const;  // goods with movements, in code order
    int movementCount() const { return int(m_all.size()); }
    costing::MovementSpan movements(const QString& itemCode) const;  // empty when none
    const costing::WarehouseKeys& warehouses() const { return m_warehouses; }

    double monthlyAverageCost(const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                              const QString& warehouseId) const;
    double movingAverageCost(const QString& dateFrom, const QString& rowDate, qint64 headerId,
                             const QString& warehouseId, const QString& itemCode) const;
    // monthlyAverageCost of many goods (places in the book, itemIndex; 0 for -1) for one period and
    // warehouse, worked out on a few threads at once. Nothing is kept for later calls.
    std::vector<double> monthlyAverageCosts(const QString& dateFrom, const QString& dateTo,
                                            const std::vector<int>& items, const QString& warehouseId) const;

    // The same for the many lines of one report: the period and warehouse resolved once, each
    // goods item by its place in the book (itemIndex, -1 when it never moved: 0) and each date by
    // its key (costing::dateKey).
    //     const CostBook::MovingLines period = book.movingLines(from, warehouse);
    //     costs = book.movingAverageCosts(period, {{book.itemIndex(code), costing::dateKey(rq), headerId}, …});
    // Each goods item's period is worked out once for its lines and let go, the goods shared out
    // over a few threads; nothing is kept for later calls.
    struct MovingPeriod;
    class MovingLines {
        friend class CostBook;
        int from = 0;
        costing::Warehouse warehouse;
        int decimals = 0;
    };
    struct LineToCost {
        int item;
        int date;
        qint64 headerId;
    };
    MovingLines movingLines(const QString& dateFrom, const QString& warehouseId) const;
    std::vector<double> movingAverageCosts(const MovingLines& period, const std::vector<LineToCost>& lines) const;
    int itemIndex(const QString& itemCode) const;
    CostPosition movingAverageOpening(const QString& dateFrom, const QString& itemCode,
                                      const QString& warehouseId) const;
    CostPosition valueItemByMonth(const QString& dateTo, const QString& itemCode, const QString& warehouseId) const;
    double inboundInPeriod(const QString& monthStart, const QString& monthEnd, const QString& itemCode, double qty,
                           double amount, const QString& warehouseId) const;

private:
    struct Key {
        int item;
        int from;
        int to;
        int warehouse;
        bool given;
        int decimals;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed);

    const MovingPeriod& movingPeriod(int item, int from, costing::Warehouse w, int decimals) const;
    // Works the period out into `period`, not kept: safe on several threads at once.
    void fillPeriod(MovingPeriod& period, int item, int from, costing::Warehouse w, int decimals) const;
    costing::MovementSpan rowsOf(int item) const;
    int readersFor(qint64 lines) const;
    int itemSlot(const QString& itemCode);  // adds the goods when new
    void clear();
    // Groups the movements read by goods (goodsOf[i] is the goods of raw[i]) in date and line order.
    void store(costing::Movements& raw, const std::vector<int>& goodsOf);

    Database* m_db;
    int m_readers = 0;
    costing::WarehouseKeys m_warehouses;
    // Goods codes by slot, found through an open-addressing table of their hashes (a lookup for
    // every line read).
    std::vector<QString> m_codes;
    std::vector<quint64> m_codeHashes;
    std::vector<int> m_codeTable;  // slot + 1, 0 for a free place; the size is a power of two
    costing::Movements m_all;     // every movement, grouped by goods
    std::vector<size_t> m_start;  // the goods of slot i are m_all[m_start[i] .. m_start[i + 1])
    mutable QHash<Key, std::shared_ptr<MovingPeriod>> m_moving;
    mutable QHash<Key, double> m_monthly;
};

#include "Costing.h"

#include "Arithmetic.h"
#include "Database.h"
#include "GlobalState.h"
#include "Query.h"
#include "RowScan.h"
#include "Tdm.h"
#include "WaitBox.h"

#include <QSqlQuery>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

using namespace costing;

const QString CostMethodMonthly = QStringLiteral("全月一次加权平均法");
const QString CostMethodMoving = QStringLiteral("移动加权平均法");

namespace {

// Every kind that any of the rules reads; each rule picks its own rows in memory.
const QString kMovementKinds = QStringLiteral("'01','06','07','10','11','13','14','15','16','18','19','23','24','25'");
// The kinds the monthly average reads: receipts, opening stock and transfers (the walk picks by
// warehouse); issues and sales are most of the lines and never enter it.
const QString kMonthlyKinds = QStringLiteral("'01','06','11','14','16','18','25'");
// The kinds a month's inbound average reads.
const QString kInboundKinds = QStringLiteral("'06','11','14','16','18','23','25'");

QString movementSql(const QString& condition, const QString& kinds = kMovementKinds)
{
    return QStringLiteral("select b.bh, a.rq, a.id as hid, b.id as lid, a.djlx as hkind, b.djlx as lkind,"
                          " a.ckid, a.ckid1, b.sl, b.dj, b.je"
                          " from ywmx b join ywhz a on a.dh = b.dh and a.djlx = b.djlx"
                          " where a.djlx in (%1) and %2"
                          " order by b.bh, a.rq, b.id")
        .arg(kinds, condition);
}

// The order of a goods item's movements in the book: by date, then as entered.
bool beforeInBook(const Movement& x, const Movement& y)
{
    return x.date != y.date ? x.date < y.date : x.lineId < y.lineId;
}

void sortByDateAndLine(Movements& rows)
{
    if (!std::is_sorted(rows.cbegin(), rows.cend(), beforeInBook))
        std::sort(rows.begin(), rows.end(), beforeInBook);
}

int warehouseKey(WarehouseKeys& keys, const QVariant& value)
{
    return value.isNull() ? WarehouseKeys::kNull : keys.keyOf(value.toString());
}

// The movements of one goods item, read into the query as the free routines do; only the
// `kinds` of header a rule reads.
Movements readItem(Query* query, const QString& itemCode, WarehouseKeys& keys, const QString& kinds = kMovementKinds)
{
    query->close();
    query->open(movementSql(QStringLiteral("b.bh = :bh"), kinds), {{QStringLiteral("bh"), itemCode.trimmed()}});
    Movements rows;
    rows.reserve(size_t(query->recordCount()));
    int column[10];
    const char* names[10] = {"rq", "hid", "lid", "hkind", "lkind", "ckid", "ckid1", "sl", "dj", "je"};
    for (int c = 0; c < 10; ++c)
        column[c] = query->fieldIndex(QLatin1String(names[c]));
    for (int r = 0; r < query->recordCount(); ++r) {
        const auto value = [&](int c) { return query->valueAt(r, column[c]); };
        Movement m;
        m.date = dateKey(value(0).toString());
        m.headerId = value(1).toLongLong();
        m.lineId = value(2).toLongLong();
        m.headerKind = kindNumber(value(3).toString());
        m.lineKind = kindNumber(value(4).toString());
        m.warehouse = warehouseKey(keys, value(5));
        m.warehouse1 = warehouseKey(keys, value(6));
        m.qty = value(7).toInt();
        m.price = value(8).toDouble();
        m.amount = value(9).toDouble();
        rows.push_back(m);
    }
    if (!query->isEmpty())
        query->first();
    sortByDateAndLine(rows);
    return rows;
}

QDate openingDate()
{
    const int key = dateKey(G.OpeningDate);
    return key ? dateOf(key) : QDate();
}

} // namespace

// ---- the routines on one goods item ----

double MonthlyAverageCost(const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                          const QString& warehouseId)
{
    WarehouseKeys keys;
    const Movements rows = readItem(dm->ado_gy, itemCode, keys, kMonthlyKinds);
    return monthlyCost(rows, dateKey(dateFrom), dateKey(dateTo), warehouseFor(keys, warehouseId),
                       currentPriceDecimals());
}

double MovingAverageCost(Query* query, const QString& dateFrom, const QString& rowDate, qint64 headerId,
                         const QString& warehouseId, const QString& itemCode)
{
    WarehouseKeys keys;
    const Movements rows = readItem(query, itemCode, keys);
    const Warehouse w = warehouseFor(keys, warehouseId);
    const int from = dateKey(dateFrom);
    const int decimals = currentPriceDecimals();
    return movingCost(rows, movingOpening(rows, from, w, decimals), from, dateKey(rowDate), headerId, w, decimals);
}

CostPosition MovingAverageOpening(Query* query, const QString& dateFrom, const QString& itemCode,
                                  const QString& warehouseId)
{
    WarehouseKeys keys;
    const Movements rows = readItem(query, itemCode, keys);
    return movingOpening(rows, dateKey(dateFrom), warehouseFor(keys, warehouseId), currentPriceDecimals());
}

double ApplyMovement(Query* row, double qty, double amount, double average, const QString& warehouseId)
{
    static const QStringList receipts{"06", "11", "14", "18", "23", "25"};
    const QString kind = row->field(QStringLiteral("djlx")).asString().trimmed();
    const bool receipt = receipts.contains(kind)
                         || (kind == QLatin1String("16")
                             && row->field(QStringLiteral("ckid1")).asString().trimmed() == warehouseId.trimmed());
    if (!receipt || row->field(QStringLiteral("dj")).asFloat() == average)
        return average;
    return averageOf(qty + row->field(QStringLiteral("sl")).asInteger(),
                     amount + row->field(QStringLiteral("je")).asFloat(), currentPriceDecimals());
}

CostPosition ValueItemByMonth(Query* query, const QString& dateTo, const QString& itemCode,
                              const QString& warehouseId)
{
    WarehouseKeys keys;
    const Movements rows = readItem(query, itemCode, keys);
    return monthValue(rows, dateKey(dateTo), warehouseFor(keys, warehouseId), openingDate(),
                      currentPriceDecimals());
}

double InboundInPeriod(const QString& monthStart, const QString& monthEnd, const QString& itemCode, double qty,
                       double amount, const QString& warehouseId)
{
    WarehouseKeys keys;
    const Movements rows = readItem(dm->ado_gy, itemCode, keys, kInboundKinds);
    return inboundAverage(rows, dateKey(monthStart), dateKey(monthEnd), qty, amount, warehouseFor(keys, warehouseId),
                          currentPriceDecimals());
}

int MonthCount(const QString& first, const QString& second)
{
    const int a = dateKey(first);
    const int b = dateKey(second);
    return a && b ? monthCount(dateOf(a), dateOf(b)) : 0;
}

// ---- CostBook ----

// The movements of the moving walk inside one period, with the position after each of them.
struct CostBook::MovingPeriod {
    Position opening;
    std::vector<const Movement*> rows;
    std::vector<int> dates;
    std::vector<qint64> maxHeaderId;  // highest header id up to each row
    std::vector<Position> after;      // position after each row, every row applied
};

size_t qHash(const CostBook::Key& key, size_t seed)
{
    return qHashMulti(seed, key.item, key.from, key.to, key.warehouse, key.given, key.decimals);
}

CostBook::CostBook(Database* db) : m_db(db ? db : dm->ADOConnection1) {}

CostBook::~CostBook() = default;

void CostBook::clear()
{
    m_warehouses = WarehouseKeys();
    m_codes.clear();
    m_codeHashes.clear();
    m_codeTable.clear();
    m_all.clear();
    m_start.clear();
    m_moving.clear();
    m_monthly.clear();
}

namespace {
QByteArrayView trimmedBytes(QByteArrayView v)
{
    while (!v.isEmpty() && v.front() == ' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == ' ')
        v.chop(1);
    return v;
}

// A two-digit kind code read from its bytes, as kindNumber does from its text.
qint8 kindOfBytes(QByteArrayView v)
{
    v = trimmedBytes(v);
    if (v.isEmpty() || v.size() > 2)
        return 0;
    int value = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return qint8(value);
}

// Texts numbered 0, 1, … in the order they are added, kept one after another in a block of bytes
// and found through an open-addressing table of their 64-bit hashes; each place of the table holds
// the high half of its text's hash, so a probe reads the text only when the halves agree.
class ByteKeys {
public:
    // The number of the text, or -1 when it is new.
    int find(QByteArrayView text, quint64 hash) const
    {
        if (m_table.empty())
            return -1;
        const quint32 tag = quint32(hash >> 32);
        for (size_t i = size_t(hash) & m_mask; m_table[i].entry != 0; i = (i + 1) & m_mask) {
            const Place& place = m_table[i];
            if (place.tag == tag && this->text(place.entry - 1) == text)
                return place.entry - 1;
        }
        return -1;
    }
    // Adds a text that find() did not find and returns its number.
    int insert(QByteArrayView text, quint64 hash)
    {
        if (2 * (m_hashes.size() + 1) > m_table.size())
            rehash(std::max<size_t>(4096, m_table.size() * 2));
        m_spans.push_back({m_bytes.size(), size_t(text.size())});
        m_bytes.append(text.data(), size_t(text.size()));
        m_hashes.push_back(hash);
        place(hash, int(m_hashes.size()));
        return int(m_hashes.size()) - 1;
    }
    void reserve(size_t texts)
    {
        m_spans.reserve(texts);
        m_hashes.reserve(texts);
        size_t places = 4096;
        while (places < 2 * (texts + 1))
            places *= 2;
        if (places > m_table.size())
            rehash(places);
    }
    int size() const { return int(m_hashes.size()); }
    // Valid until the next insert.
    QByteArrayView text(int number) const
    {
        const Span& s = m_spans[size_t(number)];
        return QByteArrayView(m_bytes.data() + s.offset, qsizetype(s.size));
    }
    quint64 hash(int number) const { return m_hashes[size_t(number)]; }

    static quint64 hashOf(QByteArrayView text)
    {
        quint64 h = 14695981039346656037ull;  // FNV-1a
        for (char c : text) {
            h ^= quint8(c);
            h *= 1099511628211ull;
        }
        // FNV leaves the low bits, which pick the place, poorly mixed for codes that differ in
        // their last digits: mix the high bits in.
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

private:
    struct Place {
        quint32 tag = 0;
        int entry = 0;  // number + 1, 0 for a free place
    };
    struct Span {
        size_t offset;
        size_t size;
    };
    void rehash(size_t places)
    {
        m_table.assign(places, Place{});
        m_mask = places - 1;
        for (size_t n = 0; n < m_hashes.size(); ++n)
            place(m_hashes[n], int(n) + 1);
    }
    void place(quint64 hash, int entry)
    {
        size_t i = size_t(hash) & m_mask;
        while (m_table[i].entry != 0)
            i = (i + 1) & m_mask;
        m_table[i] = {quint32(hash >> 32), entry};
    }
    std::vector<Place, LargeAllocator<Place>> m_table;
    size_t m_mask = 0;
    std::vector<Span, LargeAllocator<Span>> m_spans;
    std::vector<quint64, LargeAllocator<quint64>> m_hashes;
    std::string m_bytes;
};

// A header's key: its kind as one byte before its number. Numbers are unique within a kind only
// (an other receipt may carry an other issue's number, and kinds 20 and 26 share their prefix).
QByteArrayView headerKey(std::string& key, qint8 kind, QByteArrayView number)
{
    key.assign(1, char(kind));
    key.append(number.data(), size_t(number.size()));
    return QByteArrayView(key.data(), qsizetype(key.size()));
}

// The headers of the stock kinds, found by their kinds and numbers.
struct Header {
    qint64 id;
    int date;
    qint8 kind;
    int warehouse;
    int warehouse1;
};
struct Headers {
    ByteKeys numbers;  // by headerKey
    std::vector<Header, LargeAllocator<Header>> rows;  // by the number's key
};

// The headers of one range of header ids; their warehouses numbered in the order the range meets
// them (WarehouseKeys::kNull for none).
struct HeaderPart {
    Headers headers;
    ByteKeys warehouses;  // codes (trimmed) by the part's numbers
};

const char* const kHeaderColumns = "select dh, id, rq, djlx, ckid, ckid1 from ywhz";

// Keeps headers, one at a time, by their kinds and numbers and numbers their warehouses.
class HeaderReader {
public:
    explicit HeaderReader(HeaderPart& part) : m_part(part) {}

    // The warehouses' codes are null views for none.
    void add(QByteArrayView number, qint64 id, QByteArrayView date, QByteArrayView kindCode, QByteArrayView warehouse,
             QByteArrayView warehouse1)
    {
        const qint8 kind = kindOfBytes(kindCode);
        const QByteArrayView key = headerKey(m_key, kind, number);
        const quint64 hash = ByteKeys::hashOf(key);
        if (m_part.headers.numbers.find(key, hash) >= 0)
            return;  // numbers are unique within a kind; a repeated one keeps its first document
        m_part.headers.numbers.insert(key, hash);
        m_part.headers.rows.push_back({id, dateKey(date), kind, warehouseOf(warehouse), warehouseOf(warehouse1)});
    }

private:
    int warehouseOf(QByteArrayView code)
    {
        if (code.isNull())
            return int(WarehouseKeys::kNull);
        code = trimmedBytes(code);
        const quint64 hash = ByteKeys::hashOf(code);
        const int known = m_part.warehouses.find(code, hash);
        return known >= 0 ? known : m_part.warehouses.insert(code, hash);
    }

    HeaderPart& m_part;
    std::string m_key;
};

void readHeaders(RowScan& q, HeaderPart& part)
{
    HeaderReader reader(part);
    while (q.next())
        reader.add(q.code(0), q.integer(1), q.code(2), q.code(3), q.code(4), q.code(5));
}

// The lines of one range of line ids, matched to their headers, with their goods numbered in the
// order the range meets them.
struct LinePart {
    Movements rows;
    std::vector<int, LargeAllocator<int>> goods;  // the part's number of the goods of each row
    ByteKeys codes;                               // goods codes (trimmed) by the part's numbers
};

const char* const kLineColumns = "select dh, bh, id, djlx, sl, dj, je from ywmx";

// The book's storage made resident while the lines are read. Every line matched will be copied
// into the book, so as lines are matched a thread of its own touches the pages of as many places
// and a few more: the memory is found, and cleared by the system, beside the statement rather
// than all at once after it, and not on the threads that match.
class StorageAhead {
public:
    StorageAhead(void* storage, size_t rows) : m_bytes(static_cast<char*>(storage)), m_size(rows * sizeof(Movement))
    {
        if (m_size >= kWorthIt)
            m_toucher = std::thread([this] { touch(); });
    }
    ~StorageAhead()
    {
        if (!m_toucher.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_toucher.join();
    }
    StorageAhead(const StorageAhead&) = delete;
    StorageAhead& operator=(const StorageAhead&) = delete;

    // `rows` more lines were matched.
    void claim(size_t rows)
    {
        if (!m_toucher.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_claimed += rows * sizeof(Movement);
        }
        m_wake.notify_one();
    }

private:
    static constexpr size_t kPage = 4096;
    static constexpr size_t kAhead = size_t(8) << 20;  // bytes touched beyond those claimed
    static constexpr size_t kWorthIt = size_t(16) << 20;

    size_t wanted() const { return std::min(m_size, m_claimed + kAhead); }
    void touch()
    {
        size_t touched = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || wanted() > touched; });
            if (m_stop)
                return;
            const size_t to = wanted();
            lock.unlock();
            for (; touched < to; touched += kPage)
                static_cast<volatile char*>(m_bytes)[touched] = 0;
            lock.lock();
        }
    }

    char* m_bytes;
    size_t m_size;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    size_t m_claimed = 0;  // bytes
    bool m_stop = false;
    std::thread m_toucher;
};

// Matches lines, one at a time in the order of their ids, to their headers and numbers their goods.
class LineReader {
public:
    LineReader(const Headers& headers, LinePart& part, StorageAhead* ahead)
        : m_headers(headers), m_part(part), m_ahead(ahead)
    {
    }
    ~LineReader()
    {
        if (m_ahead && m_unclaimed > 0)
            m_ahead->claim(m_unclaimed);
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    void add(qint8 lineKind, QByteArrayView number, QByteArrayView goods, qint64 id, int qty, double price,
             double amount)
    {
        // Lines lie in the order of their documents, so consecutive lines mostly share the header
        // just found. A line reaches its header by its kind and number.
        if (lineKind != m_lastKind || number != QByteArrayView(m_lastNumber.data(), qsizetype(m_lastNumber.size()))) {
            m_lastKind = lineKind;
            m_lastNumber.assign(number.data(), size_t(number.size()));
            const QByteArrayView found = headerKey(m_key, lineKind, number);
            const int at = m_headers.numbers.find(found, ByteKeys::hashOf(found));
            m_header = at < 0 ? nullptr : &m_headers.rows[size_t(at)];
        }
        if (!m_header)
            return;
        Movement m;
        m.date = m_header->date;
        m.headerId = m_header->id;
        m.lineId = id;
        m.headerKind = m_header->kind;
        m.lineKind = lineKind;
        m.warehouse = m_header->warehouse;
        m.warehouse1 = m_header->warehouse1;
        m.qty = qty;
        m.price = price;
        m.amount = amount;
        const QByteArrayView code = trimmedBytes(goods);
        if (m_lastGoods < 0 || code != m_part.codes.text(m_lastGoods)) {
            const quint64 hash = ByteKeys::hashOf(code);
            m_lastGoods = m_part.codes.find(code, hash);
            if (m_lastGoods < 0)
                m_lastGoods = m_part.codes.insert(code, hash);
        }
        m_part.rows.push_back(m);
        m_part.goods.push_back(m_lastGoods);
        if (m_ahead && ++m_unclaimed == kClaimed) {
            m_ahead->claim(m_unclaimed);
            m_unclaimed = 0;
        }
    }

private:
    static constexpr size_t kClaimed = 4096;
    const Headers& m_headers;
    LinePart& m_part;
    StorageAhead* m_ahead;
    size_t m_unclaimed = 0;
    std::string m_lastNumber;
    qint8 m_lastKind = -1;
    std::string m_key;
    const Header* m_header = nullptr;
    int m_lastGoods = -1;
};

// The columns of kLineColumns a line is read from: number, goods, id, kind, quantity, price, amount.
void readLines(RowScan& q, LineReader& reader)
{
    while (q.next()) {
        const QByteArrayView goods = q.code(1);
        if (goods.isNull())
            continue;
        reader.add(kindOfBytes(q.code(3)), q.code(0), goods, q.integer(2), int(q.integer(4)), q.real(5), q.real(6));
    }
}

// Steps `q` on the calling thread and hands its rows to a thread of their own, in batches: on one
// connection the statement's stepping and the work on its rows each take a good part of the time.
// copy(q, row, bytes) copies the current row into `row`, its texts appended to `bytes` (a row keeps
// their places), and says whether the row is wanted; take(row, bytes) does the work on it there.
template <class Row, class Copy, class Take>
void scanAside(RowScan& q, Copy copy, Take take)
{
    struct Batch {
        std::vector<Row> rows;
        std::string bytes;
    };
    constexpr size_t kBatchRows = 4096;
    constexpr size_t kBatches = 16;  // batches under way at most; they are used again
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Batch>> full;
    std::vector<std::unique_ptr<Batch>> free;
    bool ended = false;    // no more batches come
    bool stopped = false;  // the work failed: no more are wanted
    std::exception_ptr failure;
    for (size_t i = 0; i < kBatches; ++i) {
        free.push_back(std::make_unique<Batch>());
        free.back()->rows.reserve(kBatchRows);
    }

    std::thread worker([&] {
        try {
            for (;;) {
                std::unique_ptr<Batch> batch;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return !full.empty() || ended; });
                    if (full.empty())
                        return;
                    batch = std::move(full.front());
                    full.pop_front();
                }
                for (const Row& row : batch->rows)
                    take(row, batch->bytes.data());
                batch->rows.clear();
                batch->bytes.clear();
                {
                    const std::lock_guard lock(mutex);
                    free.push_back(std::move(batch));
                }
                changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            failure = std::current_exception();
            stopped = true;
            changed.notify_all();
        }
    });
    // Hands a batch over and takes a free one; false when the work has stopped.
    const auto handOver = [&](std::unique_ptr<Batch>& batch) {
        std::unique_lock lock(mutex);
        if (batch && !batch->rows.empty())
            full.push_back(std::move(batch));
        changed.notify_all();
        changed.wait(lock, [&] { return !free.empty() || stopped; });
        if (stopped)
            return false;
        batch = std::move(free.back());
        free.pop_back();
        return true;
    };
    const auto end = [&] {
        {
            const std::lock_guard lock(mutex);
            ended = true;
        }
        changed.notify_all();
        worker.join();
    };
    try {
        std::unique_ptr<Batch> batch;
        bool going = handOver(batch);
        while (going && q.next()) {
            Row row;
            if (!copy(q, row, batch->bytes))
                continue;
            batch->rows.push_back(row);
            if (batch->rows.size() == kBatchRows)
                going = handOver(batch);
        }
        if (going && batch && !batch->rows.empty()) {
            const std::lock_guard lock(mutex);
            full.push_back(std::move(batch));
        }
    } catch (...) {
        {
            const std::lock_guard lock(mutex);
            full.clear();
        }
        end();
        throw;
    }
    end();
    if (failure)
        std::rethrow_exception(failure);
}

// A text of a row handed aside: its place in the batch's bytes, or none for a null.
struct TextAt {
    quint32 at = 0;
    qint32 size = -1;  // -1 for a null

    static TextAt append(std::string& bytes, QByteArrayView text)
    {
        TextAt t{quint32(bytes.size()), text.isNull() ? -1 : qint32(text.size())};
        if (!text.isEmpty())
            bytes.append(text.data(), size_t(text.size()));
        return t;
    }
    QByteArrayView in(const char* bytes) const
    {
        return size < 0 ? QByteArrayView() : QByteArrayView(bytes + at, size);
    }
};

// readHeaders, the statement stepped here and the headers kept on a thread of their own.
void readHeadersAside(RowScan& q, HeaderPart& part)
{
    struct Row {
        qint64 id;
        TextAt number, date, kind, warehouse, warehouse1;
    };
    HeaderReader reader(part);
    scanAside<Row>(
        q,
        [](RowScan& q, Row& row, std::string& bytes) {
            row.id = q.integer(1);
            row.number = TextAt::append(bytes, q.code(0));
            row.date = TextAt::append(bytes, q.code(2));
            row.kind = TextAt::append(bytes, q.code(3));
            row.warehouse = TextAt::append(bytes, q.code(4));
            row.warehouse1 = TextAt::append(bytes, q.code(5));
            return true;
        },
        [&](const Row& row, const char* bytes) {
            reader.add(row.number.in(bytes), row.id, row.date.in(bytes), row.kind.in(bytes), row.warehouse.in(bytes),
                       row.warehouse1.in(bytes));
        });
}

// readLines, the statement stepped here and the lines matched on a thread of their own.
void readLinesAside(RowScan& q, LineReader& reader)
{
    struct Row {
        qint64 id;
        double price, amount;
        int qty;
        qint8 kind;
        TextAt number, goods;
    };
    scanAside<Row>(
        q,
        [](RowScan& q, Row& row, std::string& bytes) {
            const QByteArrayView goods = q.code(1);
            if (goods.isNull())
                return false;
            row.id = q.integer(2);
            row.price = q.real(5);
            row.amount = q.real(6);
            row.qty = int(q.integer(4));
            row.kind = kindOfBytes(q.code(3));  // none for a null
            row.number = TextAt::append(bytes, q.code(0));
            row.goods = TextAt::append(bytes, goods);
            return true;
        },
        [&](const Row& row, const char* bytes) {
            reader.add(row.kind, row.number.in(bytes), row.goods.in(bytes), row.id, row.qty, row.price, row.amount);
        });
}

// Copies each part's rows into their place: by slot, and within a slot in part order (line
// order); then sorts each slot's rows into date and line order. The rows are shared out in runs
// of neighbouring rows, whatever the number of parts. The rows are put in the room `all` holds
// already, if it holds enough.
void gather(std::vector<LinePart>& parts, const std::vector<std::vector<int>>& slotOf, size_t goodsCount,
            Movements& all, std::vector<size_t>& start)
{
    size_t total = 0;
    for (const LinePart& part : parts)
        total += part.rows.size();
    const int threads = ThreadsFor(qint64(total), 1000000);
    struct Run {
        size_t part, from, to;  // rows [from, to) of the part
    };
    std::vector<Run> runs;
    for (size_t p = 0; p < parts.size(); ++p) {
        const size_t rows = parts[p].rows.size();
        const size_t pieces = std::max<size_t>(1, rows * size_t(threads) / std::max<size_t>(total, 1));
        for (size_t i = 0; i < pieces; ++i)
            runs.push_back({p, rows * i / pieces, rows * (i + 1) / pieces});
    }
    const size_t n = runs.size();
    // Runs work(r) for every run, the threads taking neighbouring runs.
    const auto eachRun = [&](const std::function<void(size_t)>& work) {
        InParallel(threads, [&](int t) {
            for (size_t r = n * size_t(t) / size_t(threads); r < n * size_t(t + 1) / size_t(threads); ++r)
                work(r);
        });
    };
    // at[r][s]: where run r's first row of slot s goes.
    std::vector<std::vector<size_t>> at(n, std::vector<size_t>(goodsCount, 0));
    eachRun([&](size_t r) {
        const Run& run = runs[r];
        const auto& goods = parts[run.part].goods;
        const std::vector<int>& slotOfGoods = slotOf[run.part];
        std::vector<size_t>& count = at[r];
        for (size_t i = run.from; i < run.to; ++i)
            ++count[size_t(slotOfGoods[size_t(goods[i])])];
    });
    start.assign(goodsCount + 1, 0);
    size_t next = 0;
    for (size_t s = 0; s < goodsCount; ++s) {
        start[s] = next;
        for (size_t r = 0; r < n; ++r) {
            const size_t count = at[r][s];
            at[r][s] = next;
            next += count;
        }
    }
    start[goodsCount] = next;
    all.resize(next);
    eachRun([&](size_t r) {
        const Run& run = runs[r];
        const LinePart& part = parts[run.part];
        std::vector<size_t>& place = at[r];
        const std::vector<int>& slotOfGoods = slotOf[run.part];
        for (size_t i = run.from; i < run.to; ++i)
            all[place[size_t(slotOfGoods[size_t(part.goods[i])])]++] = part.rows[i];
    });
    at = {};
    parts = {};
    // Each goods' movements in date and line order; the goods shared out by their rows.
    InParallel(threads, [&](int t) {
        const size_t rowsFrom = next * size_t(t) / size_t(threads);
        const size_t rowsTo = next * size_t(t + 1) / size_t(threads);
        for (size_t s = 0; s < goodsCount; ++s) {
            if (start[s] < rowsFrom || start[s] >= rowsTo || start[s] == start[s + 1])
                continue;
            const auto begin = all.begin() + qsizetype(start[s]);
            const auto end = all.begin() + qsizetype(start[s + 1]);
            if (!std::is_sorted(begin, end, beforeInBook))
                std::sort(begin, end, beforeInBook);
        }
    });
}
} // namespace

int CostBook::readersFor(qint64 lines) const
{
    if (m_readers > 0)
        return m_readers;
    // A reader of its own pays off on a large set only.
    return ThreadsFor(lines, 250000);
}

void CostBook::load()
{
    clear();
    // The headers of the stock kinds once, by kind and number; then every line once, on its own,
    // matched to its header by its kind and number in memory: a lookup in the database's index for
    // each of a million lines costs more than the whole scan. Columns are read by index as numbers,
    // the kind, number and goods code as bytes, each numbered through a table of those bytes.
    // On a SQLite file outside a transaction a large set's ranges of ids are read at once over
    // connections of their own; else one statement each on the database's connection. Both read by
    // ranges of ids: a kind list alone may be searched through the kind's index, a lookup of the row
    // for each header, several times slower than the scan of the table.
    const QByteArray file = SqliteReader::sharedFile(m_db);
    const auto idRange = [this](const char* table) {
        // Each bound on its own: both in one statement scan the whole table on SQLite.
        const QVariant low = m_db->scalar(QStringLiteral("select min(id) from %1").arg(QLatin1String(table)));
        const QVariant high = m_db->scalar(QStringLiteral("select max(id) from %1").arg(QLatin1String(table)));
        const bool any = !low.isNull() && !high.isNull();
        return std::pair<qint64, qint64>{any ? low.toLongLong() : 0, any ? high.toLongLong() : -1};
    };
    // Runs read(part, scan, ids) over the rows of `select` that meet `condition` (none when empty),
    // the ids low..high in `readers` ranges.
    const auto scanRanges = [&](int readers, qint64 low, qint64 high, const char* select, const QString& condition,
                                const auto& read) {
        const QString sql = QString::fromLatin1(select) + QStringLiteral(" where ")
                            + (condition.isEmpty() ? QString() : condition + QStringLiteral(" and "));
        const qint64 span = high >= low ? (high - low) / readers + 1 : 0;
        const auto range = [&](int i) {
            const qint64 first = low + span * i;
            return std::pair<qint64, qint64>{first, i == readers - 1 ? high : first + span - 1};
        };
        if (readers == 1) {
            RowScan q(m_db, sql + QStringLiteral("id between %1 and %2").arg(low).arg(high));
            read(0, q, high - low + 1);
            return;
        }
        InParallel(readers, [&](int i) {
            const auto [first, last] = range(i);
            SqliteReader reader(file);
            RowScan q(reader.connection(), sql + QStringLiteral("id between ?1 and ?2"), {first, last});
            read(i, q, last - first + 1);
        });
    };
    // Room for every row of a part at once: its ids are at least their number.
    const auto room = [](qint64 rows) { return size_t(std::clamp<qint64>(rows, 0, 100000000)); };

    Headers headers;
    {
        const auto [low, high] = idRange("ywhz");
        const int readers = file.isEmpty() ? 1 : readersFor(high - low + 1);
        std::vector<HeaderPart> parts(static_cast<size_t>(readers));
        scanRanges(readers, low, high, kHeaderColumns, QStringLiteral("djlx in (%1)").arg(kMovementKinds),
                   [&](int i, RowScan& q, qint64 rows) {
                       HeaderPart& part = parts[size_t(i)];
                       part.headers.rows.reserve(room(rows));
                       part.headers.numbers.reserve(room(rows));
                       // On one connection a large set's headers are kept beside the statement.
                       if (readers == 1 && rows > 100000)
                           readHeadersAside(q, part);
                       else
                           readHeaders(q, part);
                   });
        // The parts' warehouses as the book's keys; the parts joined in id order.
        for (size_t p = 0; p < parts.size(); ++p) {
            HeaderPart& part = parts[p];
            std::vector<int> keys(size_t(part.warehouses.size()));
            for (int w = 0; w < part.warehouses.size(); ++w)
                keys[size_t(w)] = m_warehouses.keyOf(QString::fromUtf8(part.warehouses.text(w)));
            const auto key = [&keys](int w) { return w < 0 ? w : keys[size_t(w)]; };
            for (Header& h : part.headers.rows) {
                h.warehouse = key(h.warehouse);
                h.warehouse1 = key(h.warehouse1);
            }
            if (p == 0) {
                headers = std::move(part.headers);
                continue;
            }
            const ByteKeys& numbers = part.headers.numbers;
            for (int n = 0; n < numbers.size(); ++n) {
                WaitBox::keepAlive();
                if (headers.numbers.find(numbers.text(n), numbers.hash(n)) >= 0)
                    continue;
                headers.numbers.insert(numbers.text(n), numbers.hash(n));
                headers.rows.push_back(part.headers.rows[size_t(n)]);
            }
            part = HeaderPart();
        }
    }

    const auto [low, high] = idRange("ywmx");
    const int readers = file.isEmpty() ? 1 : readersFor(high - low + 1);
    std::vector<LinePart> parts(static_cast<size_t>(readers));
    // Room in the book for every line, its pages touched as lines are matched; the touching ends
    // before the rows are gathered into it.
    m_all.reserve(room(high - low + 1));
    {
        StorageAhead ahead(m_all.data(), m_all.capacity());
        scanRanges(readers, low, high, kLineColumns, QString(), [&](int i, RowScan& q, qint64 rows) {
            LinePart& part = parts[size_t(i)];
            part.rows.reserve(room(rows));
            part.goods.reserve(room(rows));
            LineReader reader(headers, part, &ahead);
            // On one connection a large set's lines are matched beside the statement.
            if (readers == 1 && rows > 100000)
                readLinesAside(q, reader);
            else
                readLines(q, reader);
        });
    }
    // The rest is work in memory: under the wait box off the windows' thread, which keeps the box
    // painted meanwhile.
    WaitBox::whileWaiting([&] {
        // Every part's goods numbers turned into the book's slots.
        std::vector<std::vector<int>> slotOf(parts.size());
        for (size_t p = 0; p < parts.size(); ++p) {
            const ByteKeys& codes = parts[p].codes;
            slotOf[p].resize(size_t(codes.size()));
            for (int g = 0; g < codes.size(); ++g)
                slotOf[p][size_t(g)] = itemSlot(QString::fromUtf8(codes.text(g)));
        }
        gather(parts, slotOf, m_codes.size(), m_all, m_start);
        parts = {};
        headers = Headers();
    });
}

void CostBook::load(const QStringList& itemCodes)
{
    clear();
    QStringList codes;
    for (const QString& c : itemCodes)
        codes << c.trimmed();
    codes.sort();
    codes.removeDuplicates();
    Movements raw;
    std::vector<int> goodsOf;
    constexpr int chunk = 500;
    for (qsizetype i = 0; i < codes.size(); i += chunk) {
        QStringList names;
        QVariantMap params;
        for (qsizetype j = i; j < std::min(codes.size(), i + chunk); ++j) {
            const QString name = QStringLiteral("g%1").arg(j - i);
            names << QLatin1Char(':') + name;
            params.insert(name, codes.at(j));
        }
        // The rows are read where the statement runs: off the windows' thread under the wait box.
        const size_t before = raw.size();
        const QString sql = movementSql(QStringLiteral("b.bh in (%1)").arg(names.join(QLatin1Char(','))));
        m_db->read(sql, params, [&](QSqlQuery& q) {
            // Read again from the start after a lost connection.
            raw.resize(before);
            goodsOf.resize(before);
            while (q.next()) {
                Movement m;
                m.date = dateKey(q.value(1).toString());
                m.headerId = q.value(2).toLongLong();
                m.lineId = q.value(3).toLongLong();
                m.headerKind = kindNumber(q.value(4).toString());
                m.lineKind = kindNumber(q.value(5).toString());
                m.warehouse = warehouseKey(m_warehouses, q.value(6));
                m.warehouse1 = warehouseKey(m_warehouses, q.value(7));
                m.qty = q.value(8).toInt();
                m.price = q.value(9).toDouble();
                m.amount = q.value(10).toDouble();
                raw.push_back(m);
                goodsOf.push_back(itemSlot(q.value(0).toString()));
            }
        });
    }
    WaitBox::whileWaiting([&] { store(raw, goodsOf); });
}

void CostBook::loadFor(const QStringList& itemCodes)
{
    if (itemCodes.size() > 200)
        load();
    else if (!itemCodes.isEmpty())
        load(itemCodes);
}

void CostBook::store(Movements& raw, const std::vector<int>& goodsOf)
{
    // Counting sort by goods, in place (one copy of the movements at any time), then each goods'
    // movements in date and line order.
    m_start.assign(m_codes.size() + 1, 0);
    for (int slot : goodsOf)
        ++m_start[size_t(slot) + 1];
    for (size_t i = 1; i < m_start.size(); ++i)
        m_start[i] += m_start[i - 1];
    std::vector<int> goods(goodsOf);
    std::vector<size_t> fill(m_start.begin(), m_start.end() - 1);
    for (size_t bucket = 0; bucket + 1 < m_start.size(); ++bucket) {
        while (fill[bucket] < m_start[bucket + 1]) {
            const size_t i = fill[bucket];
            const size_t g = size_t(goods[i]);
            if (g == bucket) {
                ++fill[bucket];
                continue;
            }
            const size_t j = fill[g]++;
            std::swap(raw[i], raw[j]);
            std::swap(goods[i], goods[j]);
        }
    }
    m_all = std::move(raw);
    raw = Movements();
    for (size_t item = 0; item + 1 < m_start.size(); ++item) {
        const auto begin = m_all.begin() + qsizetype(m_start[item]);
        const auto end = m_all.begin() + qsizetype(m_start[item + 1]);
        if (!std::is_sorted(begin, end, beforeInBook))
            std::sort(begin, end, beforeInBook);
    }
}

namespace {
quint64 codeHash(QStringView code)
{
    // FNV-1a over the UTF-16 units.
    quint64 h = 14695981039346656037ull;
    for (QChar c : code) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}
} // namespace

int CostBook::itemIndex(const QString& itemCode) const
{
    if (m_codeTable.empty())
        return -1;
    const QStringView code = QStringView(itemCode).trimmed();
    const quint64 h = codeHash(code);
    const size_t mask = m_codeTable.size() - 1;
    for (size_t i = size_t(h) & mask; m_codeTable[i] != 0; i = (i + 1) & mask) {
        const int slot = m_codeTable[i] - 1;
        if (m_codeHashes[size_t(slot)] == h && m_codes[size_t(slot)] == code)
            return slot;
    }
    return -1;
}

int CostBook::itemSlot(const QString& itemCode)
{
    const int found = itemIndex(itemCode);
    if (found >= 0)
        return found;
    if (2 * (m_codes.size() + 1) > m_codeTable.size()) {
        m_codeTable.assign(std::max<size_t>(1024, m_codeTable.size() * 2), 0);
        for (size_t slot = 0; slot < m_codes.size(); ++slot) {
            size_t i = size_t(m_codeHashes[slot]) & (m_codeTable.size() - 1);
            while (m_codeTable[i] != 0)
                i = (i + 1) & (m_codeTable.size() - 1);
            m_codeTable[i] = int(slot) + 1;
        }
    }
    const QString code = itemCode.trimmed();
    const quint64 h = codeHash(code);
    size_t i = size_t(h) & (m_codeTable.size() - 1);
    while (m_codeTable[i] != 0)
        i = (i + 1) & (m_codeTable.size() - 1);
    m_codeTable[i] = int(m_codes.size()) + 1;
    m_codes.push_back(code);
    m_codeHashes.push_back(h);
    return int(m_codes.size()) - 1;
}

MovementSpan CostBook::rowsOf(int item) const
{
    if (item < 0 || size_t(item) + 1 >= m_start.size())
        return {};
    return MovementSpan(m_all.data() + m_start[size_t(item)], m_start[size_t(item) + 1] - m_start[size_t(item)]);
}

QStringList CostBook::itemCodes() const
{
    QStringList codes(m_codes.cbegin(), m_codes.cend());
    codes.sort();
    return codes;
}

MovementSpan CostBook::movements(const QString& itemCode) const
{
    return rowsOf(itemIndex(itemCode));
}

const CostBook::MovingPeriod& CostBook::movingPeriod(int item, int from, Warehouse w, int decimals) const
{
    const Key key{item, from, 0, w.key, w.given, decimals};
    auto it = m_moving.constFind(key);
    if (it != m_moving.constEnd())
        return **it;
    auto period = std::make_shared<MovingPeriod>();
    fillPeriod(*period, item, from, w, decimals);
    return **m_moving.insert(key, std::move(period));
}

void CostBook::fillPeriod(MovingPeriod& period, int item, int from, Warehouse w, int decimals) const
{
    const MovementSpan rows = rowsOf(item);
    period.opening = movingOpening(rows, from, w, decimals);
    Position p = period.opening;
    qint64 maxId = std::numeric_limits<qint64>::min();
    // Room for the period's movements at once, counted first.
    const size_t count = size_t(std::count_if(rows.begin(), rows.end(),
                                              [&](const Movement& m) { return inMovingPeriod(m, from, w); }));
    period.rows.clear();
    period.dates.clear();
    period.maxHeaderId.clear();
    period.after.clear();
    period.rows.reserve(count);
    period.dates.reserve(count);
    period.maxHeaderId.reserve(count);
    period.after.reserve(count);
    for (const Movement& m : rows) {
        if (!inMovingPeriod(m, from, w))
            continue;
        applyMoving(p, m, w, decimals);
        maxId = std::max(maxId, m.headerId);
        period.rows.push_back(&m);
        period.dates.push_back(m.date);
        period.maxHeaderId.push_back(maxId);
        period.after.push_back(p);
    }
}

namespace {
// The running average of a period just before the movement of header headerId dated rowDate.
double averageBefore(const CostBook::MovingPeriod& period, Warehouse w, int decimals, int rowDate, qint64 headerId)
{
    // The rows dated up to rowDate form a prefix; up to the first row whose header is not lower
    // than headerId every row counts, so the walk starts from the position stored before it.
    const auto dateEnd = std::upper_bound(period.dates.cbegin(), period.dates.cend(), rowDate);
    const size_t end = size_t(dateEnd - period.dates.cbegin());
    const size_t start = size_t(std::lower_bound(period.maxHeaderId.cbegin(),
                                                 period.maxHeaderId.cbegin() + qsizetype(end), headerId)
                                - period.maxHeaderId.cbegin());
    Position p = start == 0 ? period.opening : period.after[start - 1];
    for (size_t i = start; i < end; ++i) {
        if (period.rows[i]->headerId < headerId)
            applyMoving(p, *period.rows[i], w, decimals);
    }
    return p.average;
}
} // namespace

double CostBook::movingAverageCost(const QString& dateFrom, const QString& rowDate, qint64 headerId,
                                   const QString& warehouseId, const QString& itemCode) const
{
    const int item = itemIndex(itemCode);
    if (item < 0)
        return 0;
    // One line: its period straight from the book, without a table of every goods item's.
    const Warehouse w = warehouseFor(m_warehouses, warehouseId);
    const int decimals = currentPriceDecimals();
    return averageBefore(movingPeriod(item, dateKey(dateFrom), w, decimals), w, decimals, dateKey(rowDate), headerId);
}

CostBook::MovingLines CostBook::movingLines(const QString& dateFrom, const QString& warehouseId) const
{
    MovingLines lines;
    lines.from = dateKey(dateFrom);
    lines.warehouse = warehouseFor(m_warehouses, warehouseId);
    lines.decimals = currentPriceDecimals();
    return lines;
}

std::vector<double> CostBook::movingAverageCosts(const MovingLines& period, const std::vector<LineToCost>& lines) const
{
    std::vector<double> costs(lines.size(), 0.0);
    // The lines of each goods item together, in line order: first[g] … first[g + 1] of `order`.
    const size_t goods = m_codes.size();
    const auto known = [goods](int item) { return item >= 0 && size_t(item) < goods; };
    std::vector<size_t> first(goods + 1, 0);
    for (const LineToCost& l : lines)
        if (known(l.item))
            ++first[size_t(l.item) + 1];
    for (size_t g = 0; g < goods; ++g)
        first[g + 1] += first[g];
    std::vector<size_t> order(first[goods]);
    {
        std::vector<size_t> next(first.begin(), first.end() - 1);
        for (size_t i = 0; i < lines.size(); ++i)
            if (known(lines[i].item))
                order[next[size_t(lines[i].item)]++] = i;
    }
    // Each goods item's period worked out for its lines and let go, the goods shared out over a
    // few threads: each thread holds one period at a time.
    InParallelRuns(goods, 20000, [&](size_t from, size_t to) {
        MovingPeriod p;
        for (size_t g = from; g < to; ++g) {
            if (first[g] == first[g + 1])
                continue;
            fillPeriod(p, int(g), period.from, period.warehouse, period.decimals);
            for (size_t k = first[g]; k < first[g + 1]; ++k) {
                const LineToCost& l = lines[order[k]];
                costs[order[k]] = averageBefore(p, period.warehouse, period.decimals, l.date, l.headerId);
            }
        }
    });
    return costs;
}

CostPosition CostBook::movingAverageOpening(const QString& dateFrom, const QString& itemCode,
                                            const QString& warehouseId) const
{
    const int item = itemIndex(itemCode);
    if (item < 0)
        return {};
    return movingOpening(rowsOf(item), dateKey(dateFrom), warehouseFor(m_warehouses, warehouseId),
                         currentPriceDecimals());
}

double CostBook::monthlyAverageCost(const QString& dateFrom, const QString& dateTo, const QString& itemCode,
                                    const QString& warehouseId) const
{
    const int item = itemIndex(itemCode);
    if (item < 0)
        return 0;
    const Warehouse w = warehouseFor(m_warehouses, warehouseId);
    const int decimals = currentPriceDecimals();
    const Key key{item, dateKey(dateFrom), dateKey(dateTo), w.key, w.given, decimals};
    auto it = m_monthly.constFind(key);
    if (it != m_monthly.constEnd())
        return *it;
    const double cost = monthlyCost(rowsOf(item), key.from, key.to, w, decimals);
    m_monthly.insert(key, cost);
    return cost;
}

std::vector<double> CostBook::monthlyAverageCosts(const QString& dateFrom, const QString& dateTo,
                                                  const std::vector<int>& items, const QString& warehouseId) const
{
    const Warehouse w = warehouseFor(m_warehouses, warehouseId);
    const int decimals = currentPriceDecimals();
    const int from = dateKey(dateFrom);
    const int to = dateKey(dateTo);
    std::vector<double> costs(items.size(), 0.0);
    InParallelRuns(items.size(), 20000, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i)
            if (items[i] >= 0)
                costs[i] = monthlyCost(rowsOf(items[i]), from, to, w, decimals);
    });
    return costs;
}

CostPosition CostBook::valueItemByMonth(const QString& dateTo, const QString& itemCode,
                                        const QString& warehouseId) const
{
    return monthValue(rowsOf(itemIndex(itemCode)), dateKey(dateTo), warehouseFor(m_warehouses, warehouseId),
                      openingDate(), currentPriceDecimals());
}

double CostBook::inboundInPeriod(const QString& monthStart, const QString& monthEnd, const QString& itemCode,
                                 double qty, double amount, const QString& warehouseId) const
{
    return inboundAverage(rowsOf(itemIndex(itemCode)), dateKey(monthStart), dateKey(monthEnd), qty, amount,
                          warehouseFor(m_warehouses, warehouseId), currentPriceDecimals());
}

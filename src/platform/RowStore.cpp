/*
 * Turns the values of rows into words and tags kept per column, and turns them back. A write goes
 * through writable, which parts a shared column from its copies, and then encode, which picks how
 * the value is held, files a text through intern, and stores the word and the tag. decode reverses
 * this from the tag and the word; view reads a cell by the same tags without building a value.
 * Adding or removing a row opens or closes its place in words and in tags, and both must stay in
 * step with m_rows: encode expects the row's place to be there already.
 */
#include "RowStore.h"

#include <QDate>
#include <QHashFunctions>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

// Lets a KeptText travel inside a QVariant, from keptText to encode. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(RowStore::KeptText)

namespace {
// Lengthens a list by `by` elements, its room doubled whenever it runs out: resize alone makes
// room for exactly the new length, a new block for every row.
template <class T>
void lengthen(QList<T>& list, qsizetype by)
{
    const qsizetype size = list.size() + by;
    // The larger of the two is taken because one long text may need more than double: 100
    // characters in a full block of 100, lengthened by 300, reserve 400 and not 200.
    if (size > list.capacity())
        list.reserve(std::max(size, 2 * list.capacity()));
    list.resize(size);
}

// Atomic, so that columns made on several threads at once still get different numbers. The first
// number given is 1.
quint64 nextSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

// The id is given at run time, so encode compares it under `default` instead of naming it in a
// case label.
int keptTextType()
{
    static const int type = qMetaTypeId<RowStore::KeptText>();
    return type;
}
} // namespace

RowStore::Serial::Serial() : value(nextSerial()) {}

// Copying takes a new number instead of the source's. When a write parts a shared column, the
// writer's copy is thus a different column to any KeptText made before.
RowStore::Serial::Serial(const Serial&) : value(nextSerial()) {}

RowStore::Serial& RowStore::Serial::operator=(const Serial&)
{
    value = nextSerial();
    return *this;
}

RowStore::RowStore(int columns)
{
    m_columns.reserve(columns);
    for (int c = 0; c < columns; ++c)
        m_columns.append(QSharedDataPointer<Column>(new Column));
}

// Dereferencing the non-const pointer copies the column if another store shares it. The reference
// is to be used before the store is copied again, or a write through it would show in both stores.
RowStore::Column& RowStore::writable(int column)
{
    return *m_columns[column];
}

// ---- texts ----

quint32 RowStore::Column::intern(const QString& s)
{
    // The rows of one document mostly repeat its texts one after the other.
    if (lastText >= 0 && text(quint64(lastText)) == s)
        return quint32(lastText);
    const size_t full = qHash(s, 0);
    // Folds the hash to 32 bits, which fit the high half of a slot: growProbes can then place
    // texts without hashing them again, and most unequal texts are told apart without comparing
    // characters.
    const quint32 hash = quint32(full ^ (quint64(full) >> 32));
    if (probes.isEmpty())
        probes.resize(64);
    // The table starts at 64 slots and only doubles, so its size is a power of two and the mask
    // stands for a remainder.
    const quint32 mask = quint32(probes.size() - 1);
    quint32 i = hash & mask;
    for (;;) {
        const quint64 slot = probes.at(i);
        if (!slot)
            break;
        if (quint32(slot >> 32) == hash) {
            const quint32 n = quint32(slot) - 1;
            if (text(n) == s) {
                lastText = int(n);
                return n;
            }
        }
        // Steps to the next slot, wrapping at the end. The search ends because growProbes keeps at
        // least half of the slots free.
        i = (i + 1) & mask;
    }
    // `starts` holds one entry more than there are texts, so the first text gets number 0. An
    // empty text gets a number too, with equal start and end.
    const quint32 n = quint32(starts.size() - 1);
    const qsizetype at = chars.size();
    lengthen(chars, s.size());
    if (!s.isEmpty())
        std::memcpy(chars.data() + at, s.data(), size_t(s.size()) * sizeof(char16_t));
    starts.append(quint32(chars.size()));
    // The number is stored plus one, so that text 0 with a hash of 0 does not look like a free
    // slot.
    probes[i] = (quint64(hash) << 32) | (quint64(n) + 1);
    // With 64 slots the 33rd text makes the table grow: 33 * 2 is more than 64.
    if ((qsizetype(n) + 1) * 2 > probes.size())
        growProbes();
    lastText = int(n);
    return n;
}

void RowStore::Column::growProbes()
{
    QList<quint64> grown(probes.size() * 2, 0);
    const quint32 mask = quint32(grown.size() - 1);
    for (const quint64 slot : std::as_const(probes)) {
        if (!slot)
            continue;
        // The texts in the table all differ, so a free slot is enough and nothing is compared.
        // Going from 64 to 128 slots, a hash of 100 moves its first slot from 36 to 100.
        quint32 i = quint32(slot >> 32) & mask;
        while (grown.at(i))
            i = (i + 1) & mask;
        grown[i] = slot;
    }
    probes = std::move(grown);
}

// ---- words ----

namespace {
// Signed numbers as words: small ones, negative or not, give small words.
quint64 zigzag(qint64 n)
{
    // Gives 0, 1, 2, 3 for 0, -1, 1, -2. The shift by 63 yields all ones for a negative number,
    // which flips the doubled bits. So -128 to 127 fit one byte, while 128 becomes 256 and takes
    // two.
    return (quint64(n) << 1) ^ quint64(n >> 63);
}

qint64 unzigzag(quint64 w)
{
    return qint64(w >> 1) ^ -qint64(w & 1);
}

int widthOf(quint64 word)
{
    return word <= 0xff ? 1 : word <= 0xffff ? 2 : word <= 0xffffffffu ? 4 : 8;
}

// The width must be 1, 2, 4 or 8, as widthOf gives it. memcpy reads the wider words out of a byte
// buffer without breaking the aliasing rules.
quint64 load(const quint8* at, int width)
{
    switch (width) {
    case 1:
        return *at;
    case 2: {
        quint16 v;
        std::memcpy(&v, at, 2);
        return v;
    }
    case 4: {
        quint32 v;
        std::memcpy(&v, at, 4);
        return v;
    }
    default: {
        quint64 v;
        std::memcpy(&v, at, 8);
        return v;
    }
    }
}

void store(quint8* at, int width, quint64 word)
{
    switch (width) {
    case 1:
        *at = quint8(word);
        break;
    case 2: {
        const quint16 v = quint16(word);
        std::memcpy(at, &v, 2);
        break;
    }
    case 4: {
        const quint32 v = quint32(word);
        std::memcpy(at, &v, 4);
        break;
    }
    default:
        std::memcpy(at, &word, 8);
        break;
    }
}
} // namespace

quint64 RowStore::Column::word(int row) const
{
    return load(words.constData() + qsizetype(row) * width, width);
}

// A column never narrows: a small word written later takes the full width. The row's place must
// already exist, as widening carries over just the rows that `words` holds.
void RowStore::Column::setWord(int row, quint64 word)
{
    const int needs = widthOf(word);
    if (needs > width)
        widen(needs);
    store(words.data() + qsizetype(row) * width, width, word);
}

void RowStore::Column::widen(int to)
{
    // Counted before anything changes, since rows() divides the size of `words` by `width`. For
    // the same reason the two are replaced together, after the loop has read the old words at the
    // old width.
    const int n = rows();
    QList<quint8> wider(qsizetype(n) * to, 0);
    const quint8* from = words.constData();
    quint8* into = wider.data();
    for (int r = 0; r < n; ++r)
        store(into + qsizetype(r) * to, to, load(from + qsizetype(r) * width, width));
    words = std::move(wider);
    width = to;
}

// ---- tags ----

int RowStore::Column::tagFor(int type, Holds holds)
{
    if (lastTag >= 0 && tagTable.at(lastTag).type == type && tagTable.at(lastTag).holds == holds)
        return lastTag;
    lastTag = findTag(type, holds);
    return lastTag;
}

int RowStore::Column::findTag(int type, Holds holds)
{
    for (int t = 0; t < int(tagTable.size()); ++t)
        if (tagTable.at(t).type == type && tagTable.at(t).holds == holds)
            return t;
    // A column holds a handful of types at most; a byte numbers them.
    Q_ASSERT(tagTable.size() < 256);
    tagTable.append({type, holds});
    return int(tagTable.size()) - 1;
}

void RowStore::Column::setTag(int row, int tag)
{
    // Without a byte per row every row has tag 0, the first one given. In a column of whole
    // numbers, a first null at row 5 gets tag 1: all rows get a byte of 0, then row 5 gets its 1.
    if (tags.isEmpty()) {
        if (tag == 0)
            return;
        tags.resize(rows(), 0);
    }
    tags[row] = quint8(tag);
}

// ---- values ----

void RowStore::encode(Column& c, int row, const QVariant& value)
{
    int type = value.typeId();
    quint64 word = 0;
    Holds holds = Holds::Null;
    // A null keeps its type in the tag and leaves the word 0.
    if (!value.isNull()) {
        const void* data = value.constData();
        switch (type) {
        case QMetaType::QString: {
            const QString& s = *static_cast<const QString*>(data);
            if (s.isNull()) {
                holds = Holds::NullText;
            } else {
                holds = Holds::Text;
                word = c.intern(s);
            }
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = type == QMetaType::Double ? *static_cast<const double*>(data) : *static_cast<const float*>(data);
            // A whole figure (most quantities, every zero) is kept as a whole number: a narrow
            // word. Minus zero keeps its bits.
            if (std::fabs(d) < 9007199254740992.0 && d == std::trunc(d) && !(d == 0 && std::signbit(d))) {
                // 12.0 becomes 24 and takes one byte, while 0.5 needs all eight. The bound is 2 to
                // the 53rd, below which the conversion to qint64 and back is exact; NaN and
                // infinity fail the test and keep their bits.
                word = zigzag(qint64(d));
                holds = Holds::WholeReal;
            } else {
                std::memcpy(&word, &d, sizeof d);
                holds = Holds::Real;
            }
            break;
        }
        case QMetaType::Int:
            word = zigzag(*static_cast<const int*>(data));
            holds = Holds::Integer;
            break;
        case QMetaType::LongLong:
            word = zigzag(*static_cast<const qlonglong*>(data));
            holds = Holds::Integer;
            break;
        case QMetaType::Bool:
            word = zigzag(*static_cast<const bool*>(data) ? 1 : 0);
            holds = Holds::Integer;
            break;
        case QMetaType::UInt:
            word = *static_cast<const uint*>(data);
            holds = Holds::Unsigned;
            break;
        case QMetaType::ULongLong:
            word = *static_cast<const qulonglong*>(data);
            holds = Holds::Unsigned;
            break;
        case QMetaType::QDate:
            word = zigzag(static_cast<const QDate*>(data)->toJulianDay());
            holds = Holds::Date;
            break;
        default:
            if (type == keptTextType()) {
                const auto& kept = *static_cast<const KeptText*>(data);
                // The number is taken without comparing texts, so it counts only under this
                // column's own serial. Otherwise the text itself is looked up or added.
                word = kept.serial == c.serial.value ? kept.number : c.intern(kept.text);
                holds = Holds::Text;
                type = QMetaType::QString;
                break;
            }
            // Kept as it stands; every such value shares one tag, as it carries its own type.
            word = quint64(c.aside.size());
            // The word is the index in this list. Entries are not taken out when rows go, so the
            // indexes in other rows stay valid.
            c.aside.append(value);
            holds = Holds::Aside;
            type = -1;
            break;
        }
    }
    c.setWord(row, word);
    c.setTag(row, c.tagFor(type, holds));
}

QVariant RowStore::decode(const Column& c, int row)
{
    const Tag t = c.tagTable.at(c.tagOf(row));
    const quint64 word = c.word(row);
    switch (t.holds) {
    case Holds::Null:
        return t.type == QMetaType::UnknownType ? QVariant() : QVariant(QMetaType(t.type));
    case Holds::Integer:
        if (t.type == QMetaType::Int)
            return QVariant(int(unzigzag(word)));
        if (t.type == QMetaType::Bool)
            return QVariant(unzigzag(word) != 0);
        return QVariant(qlonglong(unzigzag(word)));
    case Holds::Unsigned:
        return t.type == QMetaType::UInt ? QVariant(uint(word)) : QVariant(qulonglong(word));
    case Holds::Real: {
        double d;
        std::memcpy(&d, &word, sizeof d);
        return t.type == QMetaType::Float ? QVariant(float(d)) : QVariant(d);
    }
    case Holds::WholeReal: {
        const double d = double(unzigzag(word));
        return t.type == QMetaType::Float ? QVariant(float(d)) : QVariant(d);
    }
    case Holds::Text: {
        const QStringView s = c.text(word);
        // An empty text is not a null one.
        return s.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(s.toString());
    }
    case Holds::NullText:
        return QVariant(QString());
    case Holds::Date:
        return QVariant(QDate::fromJulianDay(unzigzag(word)));
    case Holds::Aside:
        return c.aside.at(qsizetype(word));
    }
    return {};
}

QVariant RowStore::keptText(int column, const QString& text)
{
    // A null text is handed back plain, so that encode marks it NullText. Interned, it would equal
    // the empty text and read back as that.
    if (text.isNull())
        return QVariant(text);
    // Must come before the serial is read, as parting from a copy changes it.
    Column& c = writable(column);
    const quint32 number = c.intern(text);
    return QVariant::fromValue(KeptText{c.serial.value, number, text});
}

QVariant RowStore::value(int row, int column) const
{
    Q_ASSERT(row >= 0 && row < m_rows);
    return decode(*m_columns.at(column), row);
}

void RowStore::setValue(int row, int column, const QVariant& value)
{
    Q_ASSERT(row >= 0 && row < m_rows);
    encode(writable(column), row, value);
}

QVector<QVariant> RowStore::row(int row) const
{
    QVector<QVariant> values;
    values.reserve(m_columns.size());
    for (const auto& c : m_columns)
        values.append(decode(*c, row));
    return values;
}

// Missing values become nulls, and values past the last column are ignored.
void RowStore::setRow(int row, const QVector<QVariant>& values)
{
    for (int c = 0; c < int(m_columns.size()); ++c)
        encode(writable(c), row, c < values.size() ? values.at(c) : QVariant());
}

template <class ValueOf>
void RowStore::appendWith(int count, const ValueOf& valueOf)
{
    // Returned by reference like the given values, so no QVariant is copied for a cell.
    static const QVariant null;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        Column& col = writable(c);
        // The place is made first, at the present width: encode may widen the column, and setTag
        // may give every row a byte, and both count rows by `words`.
        lengthen(col.words, col.width);
        if (!col.tags.isEmpty())
            col.tags.append(0);
        encode(col, m_rows, c < count ? valueOf(c) : null);
    }
    ++m_rows;
}

void RowStore::appendRow(const QVariant* values, int count)
{
    appendWith(count, [values](int c) -> const QVariant& { return values[c]; });
}

void RowStore::appendRow(const QVariant* const* values, int count)
{
    appendWith(count, [values](int c) -> const QVariant& { return *values[c]; });
}

void RowStore::insertRow(int at, const QVector<QVariant>& values)
{
    for (int c = 0; c < int(m_columns.size()); ++c) {
        Column& col = writable(c);
        // The position is in bytes: row 3 of a column two bytes wide starts at 6. The zeros hold
        // the place until setRow encodes the values.
        col.words.insert(qsizetype(at) * col.width, col.width, 0);
        if (!col.tags.isEmpty())
            col.tags.insert(at, 0);
    }
    ++m_rows;
    setRow(at, values);
}

void RowStore::removeRow(int row)
{
    for (int c = 0; c < int(m_columns.size()); ++c) {
        Column& col = writable(c);
        col.words.remove(qsizetype(row) * col.width, col.width);
        if (!col.tags.isEmpty())
            col.tags.removeAt(row);
    }
    --m_rows;
}

// Needs a flag for every row. Kept rows move down within the same block: with flags 1, 0, 1, 1,
// row 2 goes to 1 and row 3 to 2. As `to` never passes `r`, no row is overwritten before it is
// read. The columns' texts and aside values stay, so the words remain valid.
void RowStore::keepRows(const std::vector<bool>& keep)
{
    int kept = 0;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        Column& col = writable(c);
        quint8* words = col.words.data();
        const int width = col.width;
        quint8* tags = col.tags.isEmpty() ? nullptr : col.tags.data();
        int to = 0;
        for (int r = 0; r < m_rows; ++r) {
            if (!keep[size_t(r)])
                continue;
            if (to != r)
                std::memcpy(words + qsizetype(to) * width, words + qsizetype(r) * width, size_t(width));
            if (tags)
                tags[to] = tags[r];
            ++to;
        }
        col.words.resize(qsizetype(to) * width);
        col.words.squeeze();
        if (tags) {
            col.tags.resize(to);
            col.tags.squeeze();
        }
        kept = to;
    }
    // Without columns the loop above counts nothing, so the flags are counted here.
    if (m_columns.isEmpty())
        for (int r = 0; r < m_rows; ++r)
            kept += keep[size_t(r)] ? 1 : 0;
    m_rows = kept;
}

void RowStore::reserve(int rows)
{
    for (int c = 0; c < int(m_columns.size()); ++c)
        writable(c).words.reserve(rows);  // a byte each: the least a word takes
}

// ---- passes ----

RowStore::CellView RowStore::view(int row, int column) const
{
    const Column& c = *m_columns.at(column);
    const Tag t = c.tagTable.at(c.tagOf(row));
    const quint64 word = c.word(row);
    switch (t.holds) {
    case Holds::Null:
        return {t.type, true, 0.0, {}};
    case Holds::Integer:
    case Holds::WholeReal:
        return {t.type, false, double(unzigzag(word)), {}};
    case Holds::Unsigned:
        return {t.type, false, double(word), {}};
    case Holds::Real: {
        double d;
        std::memcpy(&d, &word, sizeof d);
        return {t.type, false, d, {}};
    }
    case Holds::Text:
        // The characters are those in the column's own block, not a copy.
        return {QMetaType::QString, false, 0.0, c.text(word)};
    case Holds::NullText:
        // Not reported as null, since the value given was a QVariant holding a null string, not a
        // null QVariant.
        return {QMetaType::QString, false, 0.0, {}};
    case Holds::Date:
        return {t.type, false, 0.0, {}};
    case Holds::Aside: {
        const QVariant& v = c.aside.at(qsizetype(word));
        // The tag's type is -1 for such a cell, so the type is read from the value itself.
        return {v.typeId(), v.isNull(), v.isNull() ? 0.0 : v.toDouble(), {}};
    }
    }
    return {QMetaType::UnknownType, true, 0.0, {}};
}

#include "RowStore.h"

#include <QDate>
#include <QHashFunctions>

#include <cstring>

RowStore::RowStore(int columns)
{
    m_columns.reserve(columns);
    for (int c = 0; c < columns; ++c)
        m_columns.append(QSharedDataPointer<Column>(new Column));
}

RowStore::Column& RowStore::writable(int column)
{
    return *m_columns[column];
}

// ---- texts ----

quint32 RowStore::Column::intern(QStringView s)
{
    // The rows of one document mostly repeat its texts one after the other.
    if (lastText >= 0 && text(quint64(lastText)) == s)
        return quint32(lastText);
    const size_t full = qHash(s, 0);
    const quint32 hash = quint32(full ^ (quint64(full) >> 32));
    if (probes.isEmpty())
        probes.resize(64);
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
        i = (i + 1) & mask;
    }
    const quint32 n = quint32(starts.size() - 1);
    const qsizetype at = chars.size();
    chars.resize(at + s.size());
    if (!s.isEmpty())
        std::memcpy(chars.data() + at, s.data(), size_t(s.size()) * sizeof(char16_t));
    starts.append(quint32(chars.size()));
    probes[i] = (quint64(hash) << 32) | (quint64(n) + 1);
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
        quint32 i = quint32(slot >> 32) & mask;
        while (grown.at(i))
            i = (i + 1) & mask;
        grown[i] = slot;
    }
    probes = std::move(grown);
}

// ---- tags ----

int RowStore::Column::tagFor(int type, Holds holds)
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
    if (tags.isEmpty()) {
        if (tag == 0)
            return;
        tags.resize(words.size(), 0);
    }
    tags[row] = quint8(tag);
}

// ---- values ----

void RowStore::encode(Column& c, int row, const QVariant& value)
{
    int type = value.typeId();
    quint64 word = 0;
    Holds holds = Holds::Null;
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
        case QMetaType::Double: {
            const double d = *static_cast<const double*>(data);
            std::memcpy(&word, &d, sizeof d);
            holds = Holds::Real;
            break;
        }
        case QMetaType::Float: {
            const double d = *static_cast<const float*>(data);
            std::memcpy(&word, &d, sizeof d);
            holds = Holds::Real;
            break;
        }
        case QMetaType::Int:
            word = quint64(qint64(*static_cast<const int*>(data)));
            holds = Holds::Integer;
            break;
        case QMetaType::LongLong:
            word = quint64(*static_cast<const qlonglong*>(data));
            holds = Holds::Integer;
            break;
        case QMetaType::Bool:
            word = *static_cast<const bool*>(data) ? 1 : 0;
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
            word = quint64(static_cast<const QDate*>(data)->toJulianDay());
            holds = Holds::Date;
            break;
        default:
            // Kept as it stands; every such value shares one tag, as it carries its own type.
            word = quint64(c.aside.size());
            c.aside.append(value);
            holds = Holds::Aside;
            type = -1;
            break;
        }
    }
    c.words[row] = word;
    c.setTag(row, c.tagFor(type, holds));
}

QVariant RowStore::decode(const Column& c, int row)
{
    const Tag t = c.tagTable.at(c.tagOf(row));
    const quint64 word = c.words.at(row);
    switch (t.holds) {
    case Holds::Null:
        return t.type == QMetaType::UnknownType ? QVariant() : QVariant(QMetaType(t.type));
    case Holds::Integer:
        if (t.type == QMetaType::Int)
            return QVariant(int(qint64(word)));
        if (t.type == QMetaType::Bool)
            return QVariant(word != 0);
        return QVariant(qlonglong(word));
    case Holds::Unsigned:
        return t.type == QMetaType::UInt ? QVariant(uint(word)) : QVariant(qulonglong(word));
    case Holds::Real: {
        double d;
        std::memcpy(&d, &word, sizeof d);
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
        return QVariant(QDate::fromJulianDay(qint64(word)));
    case Holds::Aside:
        return c.aside.at(qsizetype(word));
    }
    return {};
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

void RowStore::setRow(int row, const QVector<QVariant>& values)
{
    for (int c = 0; c < int(m_columns.size()); ++c)
        encode(writable(c), row, c < values.size() ? values.at(c) : QVariant());
}

void RowStore::appendRow(const QVariant* values, int count)
{
    static const QVariant null;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        Column& col = writable(c);
        col.words.append(0);
        if (!col.tags.isEmpty())
            col.tags.append(0);
        encode(col, m_rows, c < count ? values[c] : null);
    }
    ++m_rows;
}

void RowStore::insertRow(int at, const QVector<QVariant>& values)
{
    for (int c = 0; c < int(m_columns.size()); ++c) {
        Column& col = writable(c);
        col.words.insert(at, 0);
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
        col.words.removeAt(row);
        if (!col.tags.isEmpty())
            col.tags.removeAt(row);
    }
    --m_rows;
}

void RowStore::keepRows(const std::vector<bool>& keep)
{
    int kept = 0;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        Column& col = writable(c);
        quint64* words = col.words.data();
        quint8* tags = col.tags.isEmpty() ? nullptr : col.tags.data();
        int to = 0;
        for (int r = 0; r < m_rows; ++r) {
            if (!keep[size_t(r)])
                continue;
            words[to] = words[r];
            if (tags)
                tags[to] = tags[r];
            ++to;
        }
        col.words.resize(to);
        col.words.squeeze();
        if (tags) {
            col.tags.resize(to);
            col.tags.squeeze();
        }
        kept = to;
    }
    if (m_columns.isEmpty())
        for (int r = 0; r < m_rows; ++r)
            kept += keep[size_t(r)] ? 1 : 0;
    m_rows = kept;
}

void RowStore::reserve(int rows)
{
    for (int c = 0; c < int(m_columns.size()); ++c)
        writable(c).words.reserve(rows);
}

// ---- passes ----

int RowStore::typeAt(int row, int column) const
{
    const Column& c = *m_columns.at(column);
    const Tag t = c.tagTable.at(c.tagOf(row));
    if (t.holds == Holds::Aside)
        return c.aside.at(qsizetype(c.words.at(row))).typeId();
    if (t.holds == Holds::NullText)
        return QMetaType::QString;
    return t.type;
}

bool RowStore::isNullAt(int row, int column) const
{
    const Column& c = *m_columns.at(column);
    const Tag t = c.tagTable.at(c.tagOf(row));
    if (t.holds == Holds::Aside)
        return c.aside.at(qsizetype(c.words.at(row))).isNull();
    return t.holds == Holds::Null;
}

QStringView RowStore::textAt(int row, int column) const
{
    const Column& c = *m_columns.at(column);
    const Tag t = c.tagTable.at(c.tagOf(row));
    if (t.holds == Holds::Text)
        return c.text(c.words.at(row));
    return {};
}

double RowStore::numberAt(int row, int column) const
{
    const Column& c = *m_columns.at(column);
    const Tag t = c.tagTable.at(c.tagOf(row));
    const quint64 word = c.words.at(row);
    switch (t.holds) {
    case Holds::Integer:
        return double(qint64(word));
    case Holds::Unsigned:
        return double(word);
    case Holds::Real: {
        double d;
        std::memcpy(&d, &word, sizeof d);
        return d;
    }
    case Holds::Aside: {
        const QVariant& v = c.aside.at(qsizetype(word));
        return v.isNull() ? 0.0 : v.toDouble();
    }
    default:
        return 0.0;
    }
}

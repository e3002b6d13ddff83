#include "StoredMasters.h"

#include "Database.h"
#include "DocumentStore.h"
#include "Query.h"
#include "Schema.h"
#include "SchemaReferences.h"
#include "Stock.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using schema::CopyColumn;
using schema::Reference;
using schema::ReferenceRows;

// The references grouped by one of their columns (their table, their record's table), each group
// in the declaration's order.
QHash<QString, QList<const Reference*>> referencesBy(QString Reference::*column)
{
    QHash<QString, QList<const Reference*>> groups;
    for (const Reference& ref : schema::references())
        groups[ref.*column] << &ref;
    return groups;
}

const QHash<QString, QList<const Reference*>>& referencesByTable()
{
    static const QHash<QString, QList<const Reference*>> tables = referencesBy(&Reference::table);
    return tables;
}

const QHash<QString, QList<const Reference*>>& referencesByMaster()
{
    static const QHash<QString, QList<const Reference*>> masters = referencesBy(&Reference::master);
    return masters;
}

// The rank of each table in the one order in which writes lock rows: a record's table before
// every table whose rows name or copy it (a partner before its vehicles, a vehicle before its work
// orders). A save locks its own record first and then carries its changes onto the rows that copy
// it; carried in this order, a record's change reaches the records that copy it before the
// documents that copy those, so that a vehicle's save (the vehicle, then its open orders) and its
// owner's (the partner, then the vehicle, then the orders) lock the vehicle and its orders in the
// same order. Ties, and tables of no reference, keep the declaration's order.
const QHash<QString, int>& lockRanks()
{
    static const QHash<QString, int> ranks = [] {
        QStringList tables;  // in the order the declaration first names them
        QHash<QString, QSet<QString>> before;  // table -> the tables it names
        for (const Reference& ref : schema::references()) {
            for (const QString& t : {ref.master, ref.table})
                if (!tables.contains(t))
                    tables << t;
            if (ref.master != ref.table)
                before[ref.table].insert(ref.master);
        }
        QHash<QString, int> rank;
        // Placed one at a time: the first table in declaration order whose named tables are all
        // placed; a cycle (none is declared) would place the rest in declaration order.
        while (rank.size() < tables.size()) {
            QString next;
            for (const QString& t : std::as_const(tables)) {
                if (rank.contains(t))
                    continue;
                const QSet<QString>& named = before.value(t);
                if (std::all_of(named.cbegin(), named.cend(), [&rank](const QString& m) { return rank.contains(m); })) {
                    next = t;
                    break;
                }
            }
            if (next.isEmpty())
                for (const QString& t : std::as_const(tables))
                    if (!rank.contains(t)) {
                        next = t;
                        break;
                    }
            rank.insert(next, int(rank.size()));
        }
        return rank;
    }();
    return ranks;
}

// The tables whose rows are documents: a refusal of their save says the document was not saved;
// of any other, the record.
bool documentTable(const QString& table)
{
    static const QStringList documents{QStringLiteral("ywhz"),   QStringLiteral("ywmx"),   QStringLiteral("wxhz"),
                                       QStringLiteral("wxgzmx"), QStringLiteral("wxxmmx"), QStringLiteral("wxfymx"),
                                       QStringLiteral("qczk")};
    return documents.contains(table);
}

QString trimmedEnd(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// A copy compared with the stored value: numbers by value (an empty one as 0), texts without
// trailing blanks (an empty one as "").
bool sameValue(const QVariant& copy, const QVariant& stored)
{
    if (Query::isNumeric(copy) || Query::isNumeric(stored)) {
        bool a = true, b = true;
        const double x = copy.isNull() || Query::valueToString(copy).isEmpty() ? 0.0 : copy.toDouble(&a);
        const double y = stored.isNull() || Query::valueToString(stored).isEmpty() ? 0.0 : stored.toDouble(&b);
        if (a && b)
            return std::abs(x - y) <= 1e-9 * std::max(1.0, std::abs(x));
    }
    return trimmedEnd(Query::valueToString(copy)) == trimmedEnd(Query::valueToString(stored));
}

const QStringList& closedOrderStates()
{
    static const QStringList states{QStringLiteral("已结算"), QStringLiteral("已出厂")};
    return states;
}

bool itemKind(const QString& kind)
{
    return kind == QLatin1String("20") || kind == QLatin1String("21");
}

// The rows a save writes, as the check reads them: by column index, -1 for a column they lack.
class RowSet
{
public:
    virtual ~RowSet() = default;
    virtual Database* database() const = 0;
    virtual QString table() const = 0;
    virtual int count() const = 0;
    virtual int column(const QString& name) const = 0;
    virtual QVariant cell(int row, int column) const = 0;
    // Whether the row is written new; otherwise whether the column holds another value than stored.
    virtual bool added(int row) const = 0;
    virtual bool changed(int row, int column) const = 0;
    // A row that neither is new nor changed stands as stored.
    virtual bool stands(int row) const = 0;
    // Whether the write stores the row: new, or holding another value than stored in any column.
    virtual bool written(int row) const = 0;
    virtual void set(int row, int column, const QVariant& value) = 0;
    // Whether the clerk typed the row's cell: a copy there is the clerk's value.
    virtual bool typed(int, int) const { return false; }
    // The cell as the row was read (a row added: as it stands).
    virtual QVariant readCell(int row, int column) const { return cell(row, column); }
    // The rows the write deletes, as they were read: how many, and a cell of one.
    virtual int removedCount() const { return 0; }
    virtual QVariant removedCell(int, int) const { return {}; }
};

// The rows of a dataset, by their state in its batch.
class DatasetRows : public RowSet
{
public:
    DatasetRows(Query& rows, std::function<bool(int)> drawn) : m_rows(rows), m_drawn(std::move(drawn)) {}
    Database* database() const override { return m_rows.database(); }
    QString table() const override { return m_rows.tableName(); }
    int count() const override { return m_rows.recordCount(); }
    int column(const QString& name) const override { return m_rows.fieldIndex(name); }
    QVariant cell(int row, int column) const override { return m_rows.cell(row, column); }
    bool added(int row) const override
    {
        return m_rows.rowStatus(row) == Query::RowStatus::Inserted
            || (m_drawn && m_rows.rowStatus(row) == Query::RowStatus::Modified && m_drawn(row));
    }
    bool changed(int row, int column) const override
    {
        return column >= 0 && !sameValue(m_rows.cell(row, column), m_rows.originalCell(row, column));
    }
    bool stands(int row) const override { return m_rows.rowStatus(row) == Query::RowStatus::Unchanged; }
    bool written(int row) const override
    {
        if (added(row))
            return true;
        if (stands(row))
            return false;
        for (int c = 0; c < m_rows.fieldCount(); ++c)
            if (changed(row, c))
                return true;
        return false;
    }
    bool typed(int row, int column) const override
    {
        return m_rows.typedCell(row, column);
    }
    QVariant readCell(int row, int column) const override
    {
        return m_rows.rowStatus(row) == Query::RowStatus::Inserted ? m_rows.cell(row, column)
                                                                    : m_rows.originalCell(row, column);
    }
    int removedCount() const override { return m_rows.removedCount(); }
    QVariant removedCell(int removed, int column) const override { return m_rows.removedCell(removed, column); }
    void set(int row, int column, const QVariant& value) override
    {
        const int current = m_rows.row();
        m_rows.setValueAt(row, column, value);
        if (current >= 0 && m_rows.row() != current)
            m_rows.setRow(current);
    }

private:
    Query& m_rows;
    std::function<bool(int)> m_drawn;
};

// Rows about to be inserted, column by column as named in any of them.
class NewRows : public RowSet
{
public:
    NewRows(Database& db, const QString& table, QList<QVariantMap>& rows) : m_db(db), m_table(table), m_rows(rows)
    {
        for (const QVariantMap& row : rows)
            for (auto it = row.constBegin(); it != row.constEnd(); ++it)
                if (!m_columns.contains(it.key()))
                    m_columns << it.key();
    }
    Database* database() const override { return &m_db; }
    QString table() const override { return m_table; }
    int count() const override { return int(m_rows.size()); }
    int column(const QString& name) const override { return int(m_columns.indexOf(name)); }
    QVariant cell(int row, int column) const override { return m_rows.at(row).value(m_columns.at(column)); }
    bool added(int) const override { return true; }
    bool changed(int, int) const override { return true; }
    bool stands(int) const override { return false; }
    bool written(int) const override { return true; }
    void set(int row, int column, const QVariant& value) override
    {
        // A row that leaves the column out keeps it out.
        QVariantMap& values = m_rows[row];
        if (values.contains(m_columns.at(column)))
            values.insert(m_columns.at(column), value);
    }

private:
    Database& m_db;
    QString m_table;
    QList<QVariantMap>& m_rows;
    QStringList m_columns;
};

// The records of one code as the check read them: the values their rows copy (a code that
// several records share, two regions of one code, has several), and each one's own key.
struct StoredRecord {
    QList<QVariantMap> records;
    QVariantList ids;
};

// The codes a write names, by record table: what its check will hold.
struct NamedCodes {
    QString key;
    QString name;  // the column of the record that the rows copy first (its name)
    QSet<QString> codes;
    QSet<QString> checked;  // those that the check of the rows reads
};
using NamedMasters = QHash<QString, NamedCodes>;

// The record's own key where its code is not one (regions and income and expense items may share
// a code): empty where the code is the key.
QString ownKey(const QString& master, const QString& codeColumn)
{
    const schema::Table* t = schema::findTable(master);
    return t && !t->key.isEmpty() && t->key != codeColumn ? t->key : QString();
}

// Records of codes that several records may share, by table, code and name, as this connection
// read them last, before a write locked them: the record's own key. A rename that another
// workstation committed while the write waited for the record leaves the name the row copied on
// no record; the record that bore it is found again by this key.
QHash<QString, QVariant>& sharedCodesRead()
{
    static QHash<QString, QVariant> read;
    return read;
}

QString sharedCodeEntry(Database* db, const QString& master, const QString& code, const QString& name)
{
    return QStringLiteral("%1\x1f%2\x1f%3\x1f%4")
        .arg(QString::number(quintptr(db)), master, code, name);
}

// Runs `run` over the codes a few hundred at a time: the placeholders of a batch (":m0, :m1, …")
// and their values.
void inBatches(const QStringList& codes, const std::function<void(const QString& names, const QVariantMap& params)>& run)
{
    constexpr int perStatement = 500;
    for (int from = 0; from < codes.size(); from += perStatement) {
        QStringList names;
        QVariantMap params;
        for (int i = from; i < std::min(int(codes.size()), from + perStatement); ++i) {
            names << QStringLiteral(":m%1").arg(i - from);
            params.insert(QStringLiteral("m%1").arg(i - from), codes.at(i));
        }
        run(names.join(QStringLiteral(", ")), params);
    }
}

class MasterCheck
{
public:
    MasterCheck(RowSet& rows, const QString& kind) : m_rows(rows), m_kind(kind) {}

    // The references of one master table, each row that stores a code in them checked against the
    // master's rows read in one statement.
    void run(const QList<const Reference*>& refs)
    {
        QHash<const Reference*, QList<int>> rowsOf;
        QSet<QString> codes;
        QStringList columns{refs.front()->key};
        for (const Reference* ref : refs) {
            if (m_rows.column(ref->column) < 0)
                continue;
            for (const CopyColumn& c : ref->copies)
                if ((c.compared || c.taken) && m_rows.column(c.column) >= 0 && !columns.contains(c.source))
                    columns << c.source;
            for (int r = 0; r < m_rows.count(); ++r) {
                if (!checked(*ref, r))
                    continue;
                const QString code = codeAt(*ref, r);
                if (code.isEmpty())
                    continue;
                rowsOf[ref] << r;
                codes.insert(code);
            }
        }
        if (codes.isEmpty())
            return;
        const QHash<QString, StoredRecord> stored = read(*refs.front(), columns, QStringList(codes.begin(), codes.end()));
        for (const Reference* ref : refs)
            for (int r : rowsOf.value(ref))
                apply(*ref, r, stored);
    }

    // The codes of these references (one master table's) that the write's rows name, added to
    // `named`: those of every row as it stands and as it was read, and of every row it deletes.
    // A rename of any of them carries onto rows this write locks (its own, or its document's
    // header); held before them, the rename waits for the write or the write for the rename,
    // never each for the other.
    void collect(const QList<const Reference*>& refs, NamedMasters& named) const
    {
        for (const Reference* ref : refs) {
            const int column = m_rows.column(ref->column);
            if (column < 0)
                continue;
            NamedCodes& codes = named[ref->master];
            codes.key = ref->key;
            if (codes.name.isEmpty() && !ref->copies.isEmpty())
                codes.name = ref->copies.front().source;
            const auto add = [&codes](const QVariant& value) {
                const QString code = Query::valueToString(value).trimmed();
                if (!code.isEmpty())
                    codes.codes.insert(code);
            };
            for (int r = 0; r < m_rows.count(); ++r) {
                if (!ofRows(*ref, r))
                    continue;
                add(m_rows.cell(r, column));
                add(m_rows.readCell(r, column));
                if (checked(*ref, r))
                    codes.checked.insert(codeAt(*ref, r));
            }
            for (int r = 0; r < m_rows.removedCount(); ++r)
                add(m_rows.removedCell(r, column));
            if (codes.codes.isEmpty())
                named.remove(ref->master);
        }
    }

private:
    QString codeAt(const Reference& ref, int row) const
    {
        return Query::valueToString(m_rows.cell(row, m_rows.column(ref.column))).trimmed();
    }

    // Of the records that share the row's code, the one the row names: by the name beside the
    // code as the row holds it, or as it was read; failing that, the record that bore that name
    // when this connection read it before the write locked it (renamed meanwhile). None when no
    // record can be told so.
    const QVariantMap* identify(const Reference& ref, int row, const StoredRecord& stored) const
    {
        const CopyColumn* name = nullptr;
        for (const CopyColumn& c : ref.copies)
            if (!c.compared && m_rows.column(c.column) >= 0) {
                name = &c;
                break;
            }
        if (!name)
            return nullptr;
        const int column = m_rows.column(name->column);
        QStringList asRead;
        for (const QVariant& v : {m_rows.cell(row, column), m_rows.readCell(row, column)}) {
            const QString text = trimmedEnd(Query::valueToString(v)).trimmed();
            if (!text.isEmpty() && !asRead.contains(text))
                asRead << text;
        }
        for (const QString& text : std::as_const(asRead)) {
            const QVariantMap* match = nullptr;
            int matches = 0;
            for (const QVariantMap& record : stored.records)
                if (sameValue(record.value(name->source), text)) {
                    match = &record;
                    ++matches;
                }
            if (matches == 1)
                return match;
            if (matches > 1)
                return nullptr;
        }
        const QString code = codeAt(ref, row);
        for (const QString& text : std::as_const(asRead)) {
            const QVariant id = sharedCodesRead().value(sharedCodeEntry(m_rows.database(), ref.master, code, text));
            if (!id.isValid())
                continue;
            for (int i = 0; i < stored.ids.size(); ++i)
                if (stored.ids.at(i) == id || stored.ids.at(i).toString() == id.toString())
                    return &stored.records.at(i);
        }
        return nullptr;
    }

    QString text(int row, const char* column) const
    {
        const int c = m_rows.column(QLatin1String(column));
        return c < 0 ? QString() : Query::valueToString(m_rows.cell(row, c)).trimmed();
    }

    static bool comparesAny(const Reference& ref)
    {
        return std::any_of(ref.copies.cbegin(), ref.copies.cend(), [](const CopyColumn& c) { return c.compared; });
    }

    // Whether the row stores the reference in this save: a row added, a row whose code changed,
    // and every row written of a reference whose copies say what a figure means (a line of a
    // stored document in 修改 is compared with its goods as a new line is). Rows that stand as
    // stored, or that the write leaves as stored, were checked when they were written.
    bool checked(const Reference& ref, int row) const
    {
        if (m_rows.stands(row) || !ofRows(ref, row))
            return false;
        return m_rows.added(row) || m_rows.changed(row, m_rows.column(ref.column))
            || (comparesAny(ref) && m_rows.written(row));
    }

    // Whether the row is one of those that name the record through the reference.
    bool ofRows(const Reference& ref, int row) const
    {
        switch (ref.rows) {
        case ReferenceRows::All:
            break;
        case ReferenceRows::GoodsLines:
        case ReferenceRows::ItemLines: {
            const QString kind = m_kind.isEmpty() ? text(row, "djlx") : m_kind;
            if (itemKind(kind) != (ref.rows == ReferenceRows::ItemLines))
                return false;
            break;
        }
        case ReferenceRows::OpenOrders:
            if (closedOrderStates().contains(text(row, "zt")))
                return false;
            break;
        }
        return true;
    }

    // The master's rows of the codes, held until the transaction ends: on PostgreSQL locked shared,
    // so that neither a delete nor a change of what is copied from them passes before the commit.
    // Read in code order, a few hundred codes to a statement.
    QHash<QString, StoredRecord> read(const Reference& ref, const QStringList& columns, QStringList codes) const
    {
        Database* db = m_rows.database();
        codes.sort();
        const QString lock = db->dialect() == Dialect::PostgreSQL ? QStringLiteral(" for share") : QString();
        const QString own = ownKey(ref.master, ref.key);
        const QString name = ref.copies.isEmpty() ? QString() : ref.copies.front().source;
        QHash<QString, StoredRecord> stored;
        inBatches(codes, [&](const QString& names, const QVariantMap& params) {
            // Table and column names come from the declaration, never from a user's text.
            QSqlQuery q = db->run(QStringLiteral("select %1%6 from %2 where %3 in (%4) order by %3%5")
                                      .arg(columns.join(QStringLiteral(", ")), ref.master, ref.key, names, lock,
                                           own.isEmpty() ? QString() : QStringLiteral(", ") + own),
                                  params);
            while (q.next()) {
                const QString code = q.value(0).toString().trimmed();
                StoredRecord& record = stored[code];
                QVariantMap values;
                for (int c = 1; c < columns.size(); ++c)
                    values.insert(columns.at(c), q.value(c));
                record.records << values;
                if (!own.isEmpty()) {
                    record.ids << q.value(columns.size());
                    if (!name.isEmpty())
                        sharedCodesRead().insert(
                            sharedCodeEntry(db, ref.master, code, trimmedEnd(Query::valueToString(values.value(name))).trimmed()),
                            q.value(columns.size()));
                }
            }
            q.finish();
        });
        return stored;
    }

    void apply(const Reference& ref, int row, const QHash<QString, StoredRecord>& stored)
    {
        const QString code = codeAt(ref, row);
        const auto it = stored.constFind(code);
        const QString record = QStringLiteral("%1 %2").arg(ref.caption, code);
        const QString what = documentTable(m_rows.table()) ? QStringLiteral("单据") : QStringLiteral("记录");
        if (it == stored.constEnd())
            throw RelatedRecordRefusal(record, true, what);
        // A code that several records share (two regions of one code): the record the row names
        // by code and name; one that cannot be found so keeps the copies the clerk chose.
        const QVariantMap* found = it->records.size() == 1 ? &it->records.front() : identify(ref, row, *it);
        if (!found)
            return;
        const QVariantMap& values = *found;
        // What the clerk typed is the clerk's: neither compared nor written over.
        const bool codeStored = m_rows.added(row) || m_rows.changed(row, m_rows.column(ref.column));
        for (const CopyColumn& c : ref.copies) {
            const int column = m_rows.column(c.column);
            if (column < 0 || m_rows.typed(row, column))
                continue;
            const QVariant value = values.value(c.source);
            if (c.compared) {
                if (!sameValue(m_rows.cell(row, column), value))
                    throw RelatedRecordRefusal(record, false, what);
            } else if (c.taken && !sameValue(m_rows.cell(row, column), value)
                       && (codeStored || m_rows.changed(row, column))) {
                // Taken where this save puts the code or the copy on the row; a copy that stands
                // as stored beside a code that stands (a name the clerk typed in an earlier save)
                // stays as it is, and the record's own saves keep it in step.
                m_rows.set(row, column, Query::isNumeric(value) ? value : QVariant(trimmedEnd(value.toString())));
            }
        }
    }

    RowSet& m_rows;
    QString m_kind;
};

// The held references of the table, grouped by master table, in the order the first of each comes.
QList<QList<const Reference*>> heldGroups(const QString& tableName)
{
    QList<QList<const Reference*>> groups;
    const auto table = referencesByTable().constFind(tableName);
    if (table == referencesByTable().constEnd())
        return groups;
    for (const Reference* ref : *table) {
        if (!ref->held)
            continue;
        auto group = std::find_if(groups.begin(), groups.end(), [ref](const QList<const Reference*>& g) {
            return g.front()->master == ref->master;
        });
        if (group == groups.end())
            groups.push_back({ref});
        else
            group->push_back(ref);
    }
    return groups;
}

// Every held reference of the table, grouped by master table, checked over the rows.
void requireStored(RowSet& rows, const QString& tableName, const QString& kind)
{
    MasterCheck check(rows, kind);
    for (const auto& group : heldGroups(tableName))
        check.run(group);
}

// The codes the rows name (MasterCheck::collect), added to `named`.
void collectNamed(RowSet& rows, const QString& kind, NamedMasters& named)
{
    const MasterCheck check(rows, kind);
    for (const auto& group : heldGroups(rows.table()))
        check.collect(group, named);
}

// Holds the records named, table by table in the one order in which writes lock rows (a record's
// table before the tables whose rows name it), each table's in the order of their codes: on
// PostgreSQL locked shared, or exclusively where the write locks them so later (the goods of a
// document that takes them out of stock, held so by its stock check: a row is never held shared
// first and exclusively later). Records of a code that several records may share are read first
// as they stand, so that one renamed while this waits for it is still the one the row names.
// With `leaveChecked`, the records the check of the rows reads are left to it. On SQLite the write
// transaction already holds the whole set.
void holdNamed(Database& db, const NamedMasters& named, const QString& kind, bool leaveChecked)
{
    if (named.isEmpty() || db.dialect() != Dialect::PostgreSQL || !db.inTransaction())
        return;
    QStringList masters = named.keys();
    std::sort(masters.begin(), masters.end(), [](const QString& a, const QString& b) {
        const int ra = lockRanks().value(a, std::numeric_limits<int>::max());
        const int rb = lockRanks().value(b, std::numeric_limits<int>::max());
        return ra != rb ? ra < rb : a < b;
    });
    const bool issues = StockKinds::fullOut().contains(kind);
    for (const QString& master : std::as_const(masters)) {
        const NamedCodes& n = named.value(master);
        QStringList codes(n.codes.cbegin(), n.codes.cend());
        if (issues && master == QLatin1String("spda")) {
            // Exclusively, as the stock check holds them: every one, in the order of their codes.
            HoldGoodsStock(db, codes);
            continue;
        }
        if (leaveChecked)
            codes.removeIf([&n](const QString& code) { return n.checked.contains(code); });
        codes.sort();
        const QString own = ownKey(master, n.key);
        inBatches(codes, [&](const QString& names, const QVariantMap& params) {
            // Table and column names come from the declaration, never from a user's text.
            if (!own.isEmpty() && !n.name.isEmpty()) {
                QSqlQuery q = db.run(QStringLiteral("select %1, %2, %3 from %4 where %1 in (%5)")
                                         .arg(n.key, n.name, own, master, names),
                                     params);
                while (q.next())
                    sharedCodesRead().insert(sharedCodeEntry(&db, master, q.value(0).toString().trimmed(),
                                                             trimmedEnd(Query::valueToString(q.value(1))).trimmed()),
                                             q.value(2));
                q.finish();
            }
            db.run(QStringLiteral("select %1 from %2 where %1 in (%3) order by %1 for share").arg(n.key, master, names),
                   params)
                .finish();
        });
    }
}

// A change of a record that its copies follow: the record's code, and the values of a copied
// column before and after.
struct CopiedChange {
    QString code;
    QString source;
    QVariant before;
    QVariant after;
};

// The changes of copied columns that a write of `rows` (a master table) makes to stored records.
QList<CopiedChange> copiedChanges(Query& rows)
{
    const auto refs = referencesByMaster().constFind(rows.tableName());
    if (refs == referencesByMaster().constEnd())
        return {};
    // Each copied column of the record once, with the column of the record's code.
    QList<std::pair<QString, QString>> sources;  // key column, source column
    for (const Reference* ref : *refs)
        for (const CopyColumn& c : ref->copies)
            if (c.carried && !sources.contains(std::make_pair(ref->key, c.source)))
                sources << std::make_pair(ref->key, c.source);
    QList<CopiedChange> changes;
    for (int r = 0; r < rows.recordCount(); ++r) {
        if (rows.rowStatus(r) != Query::RowStatus::Modified)
            continue;
        for (const auto& [key, source] : std::as_const(sources)) {
            const int keyColumn = rows.fieldIndex(key);
            const int column = rows.fieldIndex(source);
            if (keyColumn < 0 || column < 0 || sameValue(rows.cell(r, column), rows.originalCell(r, column)))
                continue;
            const QString code = Query::valueToString(rows.originalCell(r, keyColumn)).trimmed();
            if (!code.isEmpty())
                changes.push_back({code, source, rows.originalCell(r, column), rows.cell(r, column)});
        }
    }
    return changes;
}

bool numberColumn(const QString& table, const QString& column)
{
    if (const schema::Table* t = schema::findTable(table))
        for (const schema::Column& c : t->columns)
            if (c.name == column)
                return c.type == schema::ColType::Float || c.type == schema::ColType::Int
                    || c.type == schema::ColType::SmallInt;
    return false;
}

QString rowsCondition(ReferenceRows rows)
{
    switch (rows) {
    case ReferenceRows::All:
        return {};
    case ReferenceRows::GoodsLines:
        return QStringLiteral(" and coalesce(djlx, '') not in ('20', '21')");
    case ReferenceRows::ItemLines:
        return QStringLiteral(" and djlx in ('20', '21')");
    case ReferenceRows::OpenOrders:
        return QStringLiteral(" and coalesce(zt, '') not in (:closed1, :closed2)");
    }
    return {};
}

// Carries the changes of records of table `master` onto the rows that copy them, table by table
// in the order of lockRanks: only onto copies that still read the value a change replaces, so
// that a copy the clerk typed stays. The rows keep their versions: a window that holds one of them
// has read it as it stands, and its save takes those copies as stored (it writes only the values
// it changed), so that a rename, or a rename and a rename back, never refuses it.
void carryChanges(Database& db, const QString& master, const QList<CopiedChange>& changes)
{
    const auto found = referencesByMaster().constFind(master);
    if (found == referencesByMaster().constEnd())
        return;
    QList<const Reference*> refs = *found;
    std::stable_sort(refs.begin(), refs.end(), [](const Reference* a, const Reference* b) {
        return lockRanks().value(a->table) < lockRanks().value(b->table);
    });
    for (const Reference* ref : std::as_const(refs)) {
        for (const CopiedChange& change : changes) {
            if (change.code.trimmed().isEmpty())
                continue;
            for (const CopyColumn& c : ref->copies) {
                if (!c.carried || c.source != change.source)
                    continue;
                const bool number = numberColumn(ref->table, c.column);
                QVariantMap values{{QStringLiteral("code"), change.code.trimmed()}};
                if (number) {
                    values.insert(QStringLiteral("old"), change.before.toDouble());
                    values.insert(QStringLiteral("new"), change.after.toDouble());
                } else {
                    values.insert(QStringLiteral("old"), trimmedEnd(Query::valueToString(change.before)).trimmed());
                    values.insert(QStringLiteral("new"), trimmedEnd(Query::valueToString(change.after)).trimmed());
                }
                if (ref->rows == ReferenceRows::OpenOrders) {
                    values.insert(QStringLiteral("closed1"), closedOrderStates().at(0));
                    values.insert(QStringLiteral("closed2"), closedOrderStates().at(1));
                }
                const QString version = db.columnsOf(ref->table).contains(schema::versionColumn())
                    ? QStringLiteral(", ") + schema::keptVersion()
                    : QString();
                // Table and column names come from the declaration, never from a user's text.
                db.exec(QStringLiteral("update %1 set %2 = :new%6 where %3 = :code and coalesce(%2, %4) = :old%5")
                            .arg(ref->table, c.column, ref->column,
                                 number ? QStringLiteral("0") : QStringLiteral("''"), rowsCondition(ref->rows), version),
                        values);
            }
        }
    }
}

} // namespace

void RequireStoredMasters(Query& rows, const QString& kind, const std::function<bool(int row)>& drawn)
{
    if (!rows.isActive() || rows.isEmpty() || !rows.database())
        return;
    DatasetRows set(rows, drawn);
    requireStored(set, rows.tableName(), kind);
    rows.markChecked();
}

void RequireStoredMasters(Database& db, const QString& table, QList<QVariantMap>& rows, const QString& kind)
{
    if (rows.isEmpty())
        return;
    NewRows set(db, table, rows);
    requireStored(set, table, kind);
}

void HoldNamedMasters(const QList<Query*>& sets, const QString& kind, bool leaveChecked)
{
    Database* db = nullptr;
    NamedMasters named;
    for (Query* rows : sets) {
        // On SQLite the write transaction holds the whole set already.
        if (!rows || !rows->isActive() || (rows->isEmpty() && rows->removedCount() == 0) || !rows->database()
            || rows->database()->dialect() != Dialect::PostgreSQL)
            continue;
        db = rows->database();
        DatasetRows set(*rows, {});
        collectNamed(set, kind, named);
    }
    if (db)
        holdNamed(*db, named, kind, leaveChecked);
}

void HoldNamedMasters(Database& db, const QString& table, const QList<QVariantMap>& rows, const QString& kind)
{
    if (rows.isEmpty() || db.dialect() != Dialect::PostgreSQL)
        return;
    QList<QVariantMap> copy = rows;
    NewRows set(db, table, copy);
    NamedMasters named;
    collectNamed(set, kind, named);
    holdNamed(db, named, kind, false);
}

void NoteRecordsShown(const Query& list, const QString& codeField, const QString& nameField)
{
    Database* db = list.database();
    const QString master = list.tableName().toLower();
    const QString own = ownKey(master, codeField);
    if (!db || !list.isActive() || own.isEmpty())
        return;
    const int code = list.fieldIndex(codeField);
    const int name = list.fieldIndex(nameField);
    const int id = list.fieldIndex(own);
    if (code < 0 || name < 0 || id < 0)
        return;
    for (int r = 0; r < list.recordCount(); ++r)
        sharedCodesRead().insert(sharedCodeEntry(db, master, Query::valueToString(list.valueAt(r, code)).trimmed(),
                                                 trimmedEnd(Query::valueToString(list.valueAt(r, name))).trimmed()),
                                 list.valueAt(r, id));
}

void CascadeRename(Database& db, const QString& master, const QString& code, const QString& source,
                   const QVariant& before, const QVariant& after)
{
    carryChanges(db, master, {{code, source, before, after}});
}

void RegisterCopyColumns()
{
    QHash<QString, QStringList> tables;
    for (const Reference& ref : schema::references())
        for (const CopyColumn& c : ref.copies)
            if (c.carried && !tables[ref.table].contains(c.column))
                tables[ref.table] << c.column;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        Query::setCopyColumns(it.key(), it.value());
    // A code goes with the copies of its record: a write that changes the code writes them too.
    for (const Reference& ref : schema::references()) {
        QStringList copies = Query::copiesOfCode(ref.table, ref.column);
        for (const CopyColumn& c : ref.copies)
            if (c.carried && !copies.contains(c.column))
                copies << c.column;
        Query::setCopiesOfCode(ref.table, ref.column, copies);
    }

    // Every batch write: the codes its rows store name stored records (unless the save checked them
    // itself, with the document's kind), and a record's changed values reach the copies of it.
    Query::setWriteRule([](Query& rows, bool checked) -> std::function<void()> {
        if (!checked)
            RequireStoredMasters(rows);
        QList<CopiedChange> changes = copiedChanges(rows);
        if (changes.isEmpty())
            return {};
        Database* db = rows.database();
        const QString master = rows.tableName();
        return [db, master, changes = std::move(changes)] { carryChanges(*db, master, changes); };
    });
}

QHash<QString, QVariantMap> GoodsCopiesNow(Database& db, const QStringList& codes)
{
    const Reference* goods = nullptr;
    for (const Reference* ref : referencesByTable().value(QStringLiteral("ywmx")))
        if (ref->master == QLatin1String("spda"))
            goods = ref;
    Q_ASSERT(goods);
    QStringList columns{goods->key};
    for (const CopyColumn& c : goods->copies)
        columns << c.source;
    QStringList unique;
    for (const QString& code : codes)
        if (!code.trimmed().isEmpty() && !unique.contains(code.trimmed()))
            unique << code.trimmed();
    QHash<QString, QVariantMap> found;
    inBatches(unique, [&](const QString& names, const QVariantMap& params) {
        QSqlQuery q = db.run(QStringLiteral("select %1 from %2 where %3 in (%4)")
                                 .arg(columns.join(QStringLiteral(", ")), goods->master, goods->key, names),
                             params);
        while (q.next()) {
            QVariantMap values;
            for (int i = 0; i < int(goods->copies.size()); ++i) {
                const QVariant v = q.value(i + 1);
                values.insert(goods->copies.at(i).column,
                              Query::isNumeric(v) || v.isNull() ? v : QVariant(trimmedEnd(v.toString())));
            }
            found.insert(q.value(0).toString().trimmed(), values);
        }
        q.finish();
    });
    return found;
}

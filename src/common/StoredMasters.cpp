#include "StoredMasters.h"

#include "Database.h"
#include "DocumentStore.h"
#include "Query.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A column of the row and the column of the master record it is a copy of.
struct Copy {
    const char* column;
    const char* source;
};

// Which rows of a table name the master by the column.
enum class Rows {
    All,
    GoodsLines,  // document lines of every kind but 20 and 21
    ItemLines,   // document lines of kinds 20 and 21 (income and expense items)
    OpenOrders,  // work orders not yet settled or out of the workshop
};

// A column of a header or line that names a master record.
struct Reference {
    const char* column;
    const char* master;
    const char* key;
    const char* caption;           // the record's kind as a message names it
    std::vector<Copy> compared;    // copies that say what a figure means (a line's unit and pack
                                   // units): a difference refuses the save
    std::vector<Copy> taken;       // copies that follow the record: written as stored
    Rows rows = Rows::All;
};

// Names copied beside a code, taken as stored (the rename cascades keep them so on stored rows).
Reference partner(const char* column, const char* name)
{
    return {column, "wldw", "bh", "往来单位", {}, {{name, "mc"}}};
}
Reference warehouse(const char* column, const char* name)
{
    return {column, "ckda", "bh", "仓库", {}, {{name, "mc"}}};
}
Reference department(const char* column, const char* name)
{
    return {column, "bmda", "bh", "部门", {}, {{name, "mc"}}};
}
Reference employee(const char* column, const char* name)
{
    return {column, "zyda", "bh", "职员", {}, {{name, "xm"}}};
}
Reference account(const char* column, const char* name)
{
    return {column, "yhzh", "bh", "银行帐户", {}, {{name, "mc"}}};
}

// The columns that name master records, by the table of the rows. Within a table the references
// are handled in this order: what one takes as stored (the vehicle's owner) is checked by the ones
// after it.
const QHash<QString, std::vector<Reference>>& referenceMap()
{
    static const QHash<QString, std::vector<Reference>> map = {
        {QStringLiteral("ywhz"),
         {partner("wlid", "wldw"), warehouse("ckid", "ck"), warehouse("ckid1", "ck1"), department("bmid", "bm"),
          employee("jbrid", "jbr"), account("yhzhid", "yhzh"), account("yhzhid1", "yhzh1"),
          // The maker: an operator deleted meanwhile makes no document.
          {"zdrid", "users", "bm", "用户", {}, {}}}},
        {QStringLiteral("ywmx"),
         {{"bh",
           "spda",
           "bh",
           "商品",
           {{"dw", "dw"}, {"bdw", "bdw"}, {"bbz1", "bbz"}, {"sdw", "sdw"}, {"sbz1", "sbz"}},
           {{"mc", "spmc"}, {"txm", "txm"}, {"gg", "gg"}, {"lxbm", "lxbm"}, {"lxmc", "lxmc"}},
           Rows::GoodsLines},
          {"bh", "szfl", "bm", "收支项目", {}, {{"mc", "flmc"}}, Rows::ItemLines},
          warehouse("ckid", "ck")}},
        // An open order takes its vehicle as the vehicle file now holds it, as the vehicle file's
        // own save writes it onto every open order (the order keeps its contact's code).
        {QStringLiteral("wxhz"),
         {{"bh",
           "clda",
           "bh",
           "车辆",
           {},
           {{"cph", "cph"}, {"wlid", "wlid"}, {"wldw", "wldw"}, {"lxr", "lxr"}, {"tel", "dh"}, {"dz", "dz"},
            {"qcmc", "qcmc"}, {"qclxid", "qclxid"}, {"qclx", "qclx"}, {"fdjh", "fdjh"}, {"cjh", "cjh"},
            {"dph", "dph"}, {"vin", "vin"}, {"ys", "ys"}, {"lc", "lc"}},
           Rows::OpenOrders},
          partner("wlid", "wldw"),
          {"qclxid", "qclx", "bh", "汽车类型", {}, {{"qclx", "mc"}}},
          employee("jbrid", "jbr"), employee("gcsid", "gcs"), department("bmid", "bm"),
          {"wxlxid", "wxlx", "bh", "维修类型", {}, {{"wxlx", "mc"}}}}},
        {QStringLiteral("wxgzmx"), {{"bh", "wxgz", "bh", "维修故障", {}, {{"mc", "mc"}}}}},
        {QStringLiteral("wxxmmx"),
         {{"bh", "wxxm", "bh", "维修项目", {}, {{"mc", "mc"}}},
          {"wxgyid", "wxgy", "bh", "维修工艺", {}, {{"wxgymc", "mc"}}},
          employee("wxrid", "wxr"), employee("jyyid", "jyy"), department("bmid", "bm")}},
        {QStringLiteral("wxfymx"), {{"bh", "qtfy", "bh", "其他费用", {}, {{"mc", "mc"}}}}},
        {QStringLiteral("spda"), {{"lxbm", "spfl", "bm", "商品分类", {}, {{"lxmc", "flmc"}}}}},
        {QStringLiteral("wldw"),
         {{"lxbm", "wlfl", "bm", "往来单位分类", {}, {{"lxmc", "flmc"}}}, employee("jbrbh", "jbr"),
          {"dxbm", "dxfl", "bm", "地区", {}, {{"dxfl", "flmc"}}}}},
        {QStringLiteral("zyda"), {department("bmbh", "bmmc")}},
    };
    return map;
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
    virtual int count() const = 0;
    virtual int column(const char* name) const = 0;
    virtual QVariant cell(int row, int column) const = 0;
    // Whether the row is written new; otherwise whether the column holds another value than stored.
    virtual bool added(int row) const = 0;
    virtual bool changed(int row, int column) const = 0;
    // A row that neither is new nor changed stands as stored.
    virtual bool stands(int row) const = 0;
    virtual void set(int row, int column, const QVariant& value) = 0;
    // Whether the clerk types the column: a copy there is the clerk's value.
    virtual bool typed(const char*) const { return false; }
};

// The rows of a dataset, by their state in its batch.
class DatasetRows : public RowSet
{
public:
    DatasetRows(Query& rows, std::function<bool(int)> drawn) : m_rows(rows), m_drawn(std::move(drawn)) {}
    Database* database() const override { return m_rows.database(); }
    int count() const override { return m_rows.recordCount(); }
    int column(const char* name) const override { return m_rows.fieldIndex(QLatin1String(name)); }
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
    bool typed(const char* column) const override { return m_rows.typedColumns().contains(QLatin1String(column)); }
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
    NewRows(Database& db, QList<QVariantMap>& rows) : m_db(db), m_rows(rows)
    {
        for (const QVariantMap& row : rows)
            for (auto it = row.constBegin(); it != row.constEnd(); ++it)
                if (!m_columns.contains(it.key()))
                    m_columns << it.key();
    }
    Database* database() const override { return &m_db; }
    int count() const override { return int(m_rows.size()); }
    int column(const char* name) const override { return int(m_columns.indexOf(QLatin1String(name))); }
    QVariant cell(int row, int column) const override { return m_rows.at(row).value(m_columns.at(column)); }
    bool added(int) const override { return true; }
    bool changed(int, int) const override { return true; }
    bool stands(int) const override { return false; }
    void set(int row, int column, const QVariant& value) override
    {
        // A row that leaves the column out keeps it out.
        QVariantMap& values = m_rows[row];
        if (values.contains(m_columns.at(column)))
            values.insert(m_columns.at(column), value);
    }

private:
    Database& m_db;
    QList<QVariantMap>& m_rows;
    QStringList m_columns;
};

class MasterCheck
{
public:
    MasterCheck(RowSet& rows, const QString& kind) : m_rows(rows), m_kind(kind) {}

    // The references of one master table, each row that stores a code in them checked against the
    // master's rows read in one statement.
    void run(const std::vector<const Reference*>& refs)
    {
        QHash<const Reference*, QList<int>> rowsOf;
        QSet<QString> codes;
        QStringList columns{QString::fromLatin1(refs.front()->key)};
        for (const Reference* ref : refs) {
            if (m_rows.column(ref->column) < 0)
                continue;
            for (const auto* copies : {&ref->compared, &ref->taken})
                for (const Copy& c : *copies)
                    if (!m_rows.typed(c.column) && !columns.contains(QLatin1String(c.source)))
                        columns << QLatin1String(c.source);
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
        const QHash<QString, QVariantMap> stored = read(*refs.front(), columns, QStringList(codes.begin(), codes.end()));
        for (const Reference* ref : refs)
            for (int r : rowsOf.value(ref))
                apply(*ref, r, stored);
    }

private:
    QString codeAt(const Reference& ref, int row) const
    {
        return Query::valueToString(m_rows.cell(row, m_rows.column(ref.column))).trimmed();
    }

    QString text(int row, const char* column) const
    {
        const int c = m_rows.column(column);
        return c < 0 ? QString() : Query::valueToString(m_rows.cell(row, c)).trimmed();
    }

    // Whether the row stores the reference in this save: a row added, or a row whose code or a
    // compared copy was changed. Rows that stand as stored were checked when they were written.
    bool checked(const Reference& ref, int row) const
    {
        switch (ref.rows) {
        case Rows::All:
            break;
        case Rows::GoodsLines:
        case Rows::ItemLines: {
            const QString kind = m_kind.isEmpty() ? text(row, "djlx") : m_kind;
            if (itemKind(kind) != (ref.rows == Rows::ItemLines))
                return false;
            break;
        }
        case Rows::OpenOrders:
            if (closedOrderStates().contains(text(row, "zt")))
                return false;
            break;
        }
        if (m_rows.added(row))
            return true;
        if (m_rows.stands(row))
            return false;
        if (m_rows.changed(row, m_rows.column(ref.column)))
            return true;
        for (const Copy& c : ref.compared)
            if (!m_rows.typed(c.column) && m_rows.changed(row, m_rows.column(c.column)))
                return true;
        return false;
    }

    // The master's rows of the codes, held until the transaction ends: on PostgreSQL locked shared,
    // so that neither a delete nor a change of what is copied from them passes before the commit.
    // Read in code order, a few hundred codes to a statement.
    QHash<QString, QVariantMap> read(const Reference& ref, const QStringList& columns, QStringList codes) const
    {
        Database* db = m_rows.database();
        codes.sort();
        const QString lock = db->dialect() == Dialect::PostgreSQL ? QStringLiteral(" for share") : QString();
        constexpr int perStatement = 500;
        QHash<QString, QVariantMap> stored;
        for (int from = 0; from < codes.size(); from += perStatement) {
            QStringList names;
            QVariantMap params;
            for (int i = from; i < std::min(int(codes.size()), from + perStatement); ++i) {
                names << QStringLiteral(":m%1").arg(i - from);
                params.insert(QStringLiteral("m%1").arg(i - from), codes.at(i));
            }
            // Table and column names come from the map above, never from a user's text.
            QSqlQuery q = db->run(QStringLiteral("select %1 from %2 where %3 in (%4) order by %3%5")
                                      .arg(columns.join(QStringLiteral(", ")), QLatin1String(ref.master),
                                           QLatin1String(ref.key), names.join(QStringLiteral(", ")), lock),
                                  params);
            while (q.next()) {
                const QString code = q.value(0).toString().trimmed();
                if (stored.contains(code))
                    continue;
                QVariantMap values;
                for (int c = 1; c < columns.size(); ++c)
                    values.insert(columns.at(c), q.value(c));
                stored.insert(code, values);
            }
            q.finish();
        }
        return stored;
    }

    void apply(const Reference& ref, int row, const QHash<QString, QVariantMap>& stored)
    {
        const QString code = codeAt(ref, row);
        const auto it = stored.constFind(code);
        const QString record = QStringLiteral("%1 %2").arg(QString::fromUtf8(ref.caption), code);
        if (it == stored.constEnd())
            throw RelatedRecordRefusal(record, true);
        // What the clerk types is the clerk's: neither compared nor written over.
        for (const Copy& c : ref.compared) {
            const int column = m_rows.typed(c.column) ? -1 : m_rows.column(c.column);
            if (column >= 0 && !sameValue(m_rows.cell(row, column), it->value(QLatin1String(c.source))))
                throw RelatedRecordRefusal(record, false);
        }
        for (const Copy& c : ref.taken) {
            const int column = m_rows.typed(c.column) ? -1 : m_rows.column(c.column);
            const QVariant value = it->value(QLatin1String(c.source));
            if (column < 0 || sameValue(m_rows.cell(row, column), value))
                continue;
            m_rows.set(row, column, Query::isNumeric(value) ? value : QVariant(trimmedEnd(value.toString())));
        }
    }

    RowSet& m_rows;
    QString m_kind;
};

// Every reference of the table, grouped by master table, checked over the rows.
void requireStored(RowSet& rows, const QString& tableName, const QString& kind)
{
    const auto table = referenceMap().constFind(tableName);
    if (table == referenceMap().constEnd())
        return;
    // The references grouped by master table, in the order the first of each comes in the map.
    std::vector<std::vector<const Reference*>> groups;
    for (const Reference& ref : *table) {
        auto group = std::find_if(groups.begin(), groups.end(), [&ref](const std::vector<const Reference*>& g) {
            return qstrcmp(g.front()->master, ref.master) == 0;
        });
        if (group == groups.end())
            groups.push_back({&ref});
        else
            group->push_back(&ref);
    }
    MasterCheck check(rows, kind);
    for (const auto& group : groups)
        check.run(group);
}

} // namespace

void RequireStoredMasters(Query& rows, const QString& kind, const std::function<bool(int row)>& drawn)
{
    if (!rows.isActive() || rows.isEmpty() || !rows.database())
        return;
    DatasetRows set(rows, drawn);
    requireStored(set, rows.tableName(), kind);
}

void RequireStoredMasters(Database& db, const QString& table, QList<QVariantMap>& rows, const QString& kind)
{
    if (rows.isEmpty())
        return;
    NewRows set(db, rows);
    requireStored(set, table, kind);
}

void RegisterCopyColumns()
{
    QHash<QString, QStringList> tables;
    const auto add = [&tables](const QString& table, const char* column) {
        QStringList& columns = tables[table];
        if (!columns.contains(QLatin1String(column)))
            columns << QLatin1String(column);
    };
    for (auto table = referenceMap().cbegin(); table != referenceMap().cend(); ++table)
        for (const Reference& ref : table.value())
            for (const Copy& c : ref.taken)
                add(table.key(), c.column);
    // What the rename cascades write besides: a goods item's unit on its lines, the names of a
    // vehicle's owner, insurer, employee and type, a repair item's process.
    add(QStringLiteral("ywmx"), "dw");
    for (const char* column : {"wldw", "sbdw", "zy", "qclx"})
        add(QStringLiteral("clda"), column);
    add(QStringLiteral("wxxm"), "wxgymc");
    add(QStringLiteral("wxxmmx"), "wxgyid");
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        Query::setCopyColumns(it.key(), it.value());
}

QHash<QString, QVariantMap> GoodsCopiesNow(Database& db, const QStringList& codes)
{
    const std::vector<Reference>& lines = referenceMap().find(QStringLiteral("ywmx")).value();
    const Reference& goods = lines.front();
    std::vector<Copy> copies = goods.compared;
    copies.insert(copies.end(), goods.taken.begin(), goods.taken.end());
    QStringList columns{QString::fromLatin1(goods.key)};
    for (const Copy& c : copies)
        columns << QLatin1String(c.source);
    QStringList unique;
    for (const QString& code : codes)
        if (!code.trimmed().isEmpty() && !unique.contains(code.trimmed()))
            unique << code.trimmed();
    QHash<QString, QVariantMap> found;
    constexpr int perStatement = 500;
    for (int from = 0; from < unique.size(); from += perStatement) {
        QStringList names;
        QVariantMap params;
        for (int i = from; i < std::min(int(unique.size()), from + perStatement); ++i) {
            names << QStringLiteral(":g%1").arg(i - from);
            params.insert(QStringLiteral("g%1").arg(i - from), unique.at(i));
        }
        QSqlQuery q = db.run(QStringLiteral("select %1 from %2 where %3 in (%4)")
                                 .arg(columns.join(QStringLiteral(", ")), QLatin1String(goods.master),
                                      QLatin1String(goods.key), names.join(QStringLiteral(", "))),
                             params);
        while (q.next()) {
            QVariantMap values;
            for (int i = 0; i < int(copies.size()); ++i) {
                const QVariant v = q.value(i + 1);
                values.insert(QLatin1String(copies.at(i).column),
                              Query::isNumeric(v) || v.isNull() ? v : QVariant(trimmedEnd(v.toString())));
            }
            found.insert(q.value(0).toString().trimmed(), values);
        }
        q.finish();
    }
    return found;
}

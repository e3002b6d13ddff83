#include "Query.h"

#include "RowFreeing.h"
#include "WaitBox.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>

namespace {
// The thread that frees the last large row set; joined before the next one and as the program ends.
struct RowFreer {
    std::mutex mutex;
    std::thread thread;
    ~RowFreer() { wait(); }
    void wait()
    {
        const std::lock_guard lock(mutex);
        if (thread.joinable())
            thread.join();
    }
    void run(std::function<void()> job)
    {
        const std::lock_guard lock(mutex);
        if (thread.joinable())
            thread.join();
        thread = std::thread(std::move(job));
    }
};

// Set while CloseFreeingAway closes a dataset: what runs once its rows are freed.
thread_local std::function<void()>* t_afterFreeing = nullptr;

RowFreer& rowFreer()
{
    static RowFreer freer;
    return freer;
}

// Frees the rows here unless they are very many (a large report's, millions of values each with
// its texts), which takes a noticeable part of a second: those on the freeing thread, as nothing
// but the rows needs them. Fewer are freed here, as the freeing thread would contend with the
// work that follows for the allocator, longer than freeing them takes.
template <class Rows>
void freeRows(Rows&& rows, qsizetype fields)
{
    if (!t_afterFreeing && rows.size() * std::max<qsizetype>(fields, 1) < 2000000)
        return;
    std::function<void()> afterwards = t_afterFreeing ? std::exchange(*t_afterFreeing, {}) : std::function<void()>();
    rowFreer().run([rows = std::move(rows), afterwards = std::move(afterwards)]() mutable {
        rows = {};
        if (afterwards)
            afterwards();
    });
}
} // namespace

void WaitForFreedRows()
{
    rowFreer().wait();
}

void CloseFreeingAway(Query* dataSet, std::function<void()> afterwards)
{
    t_afterFreeing = &afterwards;
    dataSet->close();
    t_afterFreeing = nullptr;
}

// ---- Field ----

QVariant Field::value() const
{
    m_query->requireRow();
    return m_query->m_rows.at(m_query->m_current).values.at(m_column);
}

bool Field::isNull() const
{
    return m_query->isEmpty() || value().isNull();
}

QString Field::asString() const
{
    return m_query->isEmpty() ? QString() : Query::valueToString(value());
}

int Field::asInteger() const
{
    return int(asLargeInt());
}

qint64 Field::asLargeInt() const
{
    if (m_query->isEmpty())
        return 0;
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return qint64(v.toDouble());
    if (v.typeId() == QMetaType::QString)
        return qint64(v.toString().trimmed().toDouble());
    return v.toLongLong();
}

double Field::asFloat() const
{
    return m_query->isEmpty() ? 0.0 : value().toString().trimmed().isEmpty() ? 0.0 : value().toDouble();
}

bool Field::asBoolean() const
{
    return !m_query->isEmpty() && Query::isTrue(value());
}

void Field::setValue(const QVariant& value) const
{
    m_query->setValueAt(m_query->m_current, m_column, value);
}

QString Field::name() const
{
    return m_query->m_fields.at(m_column);
}

// ---- Query ----

Query::Query(Database* db, QObject* parent) : QObject(parent), m_db(db) {}

void Query::setDatabase(Database* db)
{
    close();
    m_db = db;
}

void Query::setSql(const QString& sql)
{
    m_sql = sql;
    m_params.clear();
}

void Query::addSql(const QString& line)
{
    m_sql = m_sql.isEmpty() ? line : m_sql + QLatin1Char('\n') + line;
}

void Query::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.startsWith(':') ? name.mid(1) : name, value);
}

void Query::setParams(const QVariantMap& params)
{
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        setParam(it.key(), it.value());
}

void Query::open()
{
    if (!m_db)
        throw DbError(QStringLiteral("查询没有数据库连接"), {}, m_sql);
    QStringList fields;
    QHash<QString, int> index;
    QVector<Row> rows;
    // The rows are read where the statement ran: off the windows' thread under the wait box.
    m_db->read(m_sql, m_params, [&](QSqlQuery& q) {
        fields.clear();
        index.clear();
        rows.clear();
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i).toLower();
            fields << name;
            if (!index.contains(name))
                index.insert(name, i);
        }
        const int n = int(fields.size());
        while (q.next()) {
            WaitBox::keepAlive();
            Row row;
            row.values.resize(n);
            for (int i = 0; i < n; ++i)
                row.values[i] = q.value(i);
            row.original = row.values;
            rows.push_back(std::move(row));
        }
        q.finish();
    });
    emit aboutToReset();
    const qsizetype oldFields = m_fields.size();
    m_fields = fields;
    m_fieldIndex = index;
    freeRows(std::exchange(m_rows, std::move(rows)), oldFields);
    m_deleted.clear();
    m_beforeEdit.clear();
    m_state = State::Browse;
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit reset();
    emit currentRowChanged(m_current);
}

void Query::open(const QString& sql, const QVariantMap& params)
{
    setSql(sql);
    setParams(params);
    open();
}

int Query::execSql()
{
    if (!m_db)
        throw DbError(QStringLiteral("查询没有数据库连接"), {}, m_sql);
    return m_db->exec(m_sql, m_params);
}

int Query::execSql(const QString& sql, const QVariantMap& params)
{
    setSql(sql);
    setParams(params);
    return execSql();
}

void Query::close()
{
    const bool wasActive = isActive();
    if (wasActive)
        emit aboutToReset();
    const qsizetype oldFields = m_fields.size();
    m_fields.clear();
    m_fieldIndex.clear();
    // Emptied with their storage: a closed dataset holds none of the rows it had.
    freeRows(std::exchange(m_rows, {}), oldFields);
    m_deleted = {};
    m_nullRow = {};
    m_beforeEdit.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    if (wasActive)
        emit reset();
}

void Query::clear()
{
    close();
    m_sql.clear();
    m_params.clear();
}

QString Query::tableName() const
{
    if (!m_table.isEmpty())
        return m_table;
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = from.match(m_sql);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString Query::keyField() const
{
    if (!m_keyField.isEmpty())
        return m_keyField;
    return m_db ? m_db->primaryKeyOf(tableName()) : QString();
}

// ---- navigation ----

void Query::setCurrent(int row)
{
    if (row == m_current)
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    m_current = row;
    emit currentRowChanged(row);
}

bool Query::first()
{
    if (m_rows.isEmpty()) {
        m_eof = m_bof = true;
        return false;
    }
    setCurrent(0);
    m_bof = true;
    m_eof = false;
    return true;
}

bool Query::last()
{
    if (m_rows.isEmpty()) {
        m_eof = m_bof = true;
        return false;
    }
    setCurrent(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.size() == 1;
    return true;
}

bool Query::next()
{
    if (m_rows.isEmpty() || m_current >= int(m_rows.size()) - 1) {
        m_eof = true;
        return false;
    }
    setCurrent(m_current + 1);
    m_bof = false;
    m_eof = false;
    return true;
}

bool Query::prior()
{
    if (m_rows.isEmpty() || m_current <= 0) {
        m_bof = true;
        return false;
    }
    setCurrent(m_current - 1);
    m_eof = false;
    m_bof = false;
    return true;
}

void Query::setRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    setCurrent(row);
    m_eof = m_bof = false;
}

static bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    const bool numA = a.typeId() != QMetaType::QString && a.canConvert<double>();
    const bool numB = b.typeId() != QMetaType::QString && b.canConvert<double>();
    if (numA && numB)
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

bool Query::locate(const QString& field, const QVariant& value)
{
    const int column = requireField(field);
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (sameValue(m_rows.at(i).values.at(column), value)) {
            setRow(i);
            return true;
        }
    }
    return false;
}

// ---- fields ----

int Query::fieldIndex(const QString& name) const
{
    return m_fieldIndex.value(name.toLower(), -1);
}

int Query::requireField(const QString& name) const
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("字段不存在：%1").arg(name), {}, m_sql);
    return column;
}

void Query::requireRow() const
{
    if (m_current < 0 || m_current >= int(m_rows.size()))
        throw DbError(QStringLiteral("数据集没有当前记录"), {}, m_sql);
}

Field Query::field(const QString& name)
{
    return Field(this, requireField(name));
}

QVariant Query::value(const QString& name) const
{
    const int column = requireField(name);
    if (m_current < 0)
        return {};
    return m_rows.at(m_current).values.at(column);
}

QVariant Query::originalValue(const QString& name) const
{
    const int column = requireField(name);
    if (m_current < 0)
        return {};
    return m_rows.at(m_current).original.at(column);
}

void Query::setValue(const QString& name, const QVariant& value)
{
    setValueAt(m_current, requireField(name), value);
}

QVariant Query::valueAt(int row, int column) const
{
    return m_rows.at(row).values.at(column);
}

void Query::setValueAt(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= int(m_rows.size()))
        throw DbError(QStringLiteral("数据集没有当前记录"), {}, m_sql);
    if (row != m_current)
        setCurrent(row);
    if (m_state == State::Browse)
        edit();
    m_rows[row].values[column] = value;
    markModified(row);
    emit rowChanged(row);
}

Query::RowStatus Query::rowStatus(int row) const
{
    return m_rows.at(row).status;
}

bool Query::isNumeric(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool Query::isTrue(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.toDouble() != 0.0;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toDouble() != 0.0;
}

QString Query::valueToString(const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (number != 0 && std::fabs(number) < 1e-4) {
            // Written out, as it would be typed: a small figure reads "0.00001", never "1e-05".
            QString text = QString::number(number, 'f', 15);
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
            return text == QLatin1String("-0") ? QStringLiteral("0") : text;
        }
        return QString::number(number, 'g', 15);
    }
    return value.toString();
}

void Query::markModified(int row)
{
    Row& r = m_rows[row];
    if (r.status == RowStatus::Unchanged)
        r.status = RowStatus::Modified;
}

// ---- batch editing ----

void Query::append()
{
    if (!isActive())
        throw DbError(QStringLiteral("数据集没有打开"), {}, m_sql);
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    Row row;
    row.values.resize(m_fields.size());
    row.original = row.values;
    row.status = RowStatus::Inserted;
    const int position = int(m_rows.size());
    emit rowAboutToBeInserted(position);
    m_rows.push_back(row);
    emit rowInserted(position);
    m_current = position;
    m_eof = m_bof = false;
    m_state = State::Insert;
    emit currentRowChanged(position);
}

void Query::appendRow(QVector<QVariant> values)
{
    if (!isActive())
        throw DbError(QStringLiteral("数据集没有打开"), {}, m_sql);
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    Row row;
    WaitBox::keepAlive();
    values.resize(m_fields.size());
    row.values = std::move(values);
    // An appended row's original values are all null: one shared empty set serves every row.
    if (m_nullRow.size() != m_fields.size())
        m_nullRow = QVector<QVariant>(m_fields.size());
    row.original = m_nullRow;
    row.status = RowStatus::Inserted;
    const int position = int(m_rows.size());
    emit rowAboutToBeInserted(position);
    m_rows.push_back(std::move(row));
    emit rowInserted(position);
    m_current = position;
    m_eof = m_bof = false;
    m_state = State::Browse;
    emit currentRowChanged(position);
}

void Query::edit()
{
    requireRow();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    m_beforeEdit = m_rows.at(m_current).values;
    m_state = State::Edit;
}

void Query::post()
{
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
    m_beforeEdit.clear();
}

void Query::cancel()
{
    if (m_state == State::Insert) {
        const int row = m_current;
        m_state = State::Browse;
        emit rowAboutToBeRemoved(row);
        m_rows.removeAt(row);
        emit rowRemoved(row);
        m_current = std::min(row, int(m_rows.size()) - 1);
        m_eof = m_rows.isEmpty();
        emit currentRowChanged(m_current);
    } else if (m_state == State::Edit) {
        Row& r = m_rows[m_current];
        r.values = m_beforeEdit;
        if (r.status == RowStatus::Modified && r.values == r.original)
            r.status = RowStatus::Unchanged;
        m_state = State::Browse;
        emit rowChanged(m_current);
    }
    m_beforeEdit.clear();
}

void Query::remove()
{
    requireRow();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    m_state = State::Browse;
    m_beforeEdit.clear();
    const int row = m_current;
    if (m_rows.at(row).status != RowStatus::Inserted)
        m_deleted.push_back({m_rows.at(row), row});
    emit rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    emit rowRemoved(row);
    m_current = std::min(row, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    emit currentRowChanged(m_current);
}

bool Query::hasPendingChanges() const
{
    if (!m_deleted.isEmpty() || m_state == State::Edit || m_state == State::Insert)
        return true;
    for (const Row& r : m_rows)
        if (r.status != RowStatus::Unchanged)
            return true;
    return false;
}

bool Query::hasChangesToWrite() const
{
    if (!isActive())
        return false;
    if (!m_deleted.isEmpty())
        return true;
    QStringList columns;
    bool columnsRead = false;
    const int versionColumn = fieldIndex(versionField());
    for (const Row& r : m_rows) {
        if (r.status == RowStatus::Inserted)
            return true;
        if (r.status != RowStatus::Modified)
            continue;
        if (!columnsRead) {
            columns = m_db ? m_db->columnsOf(tableName()) : QStringList();
            columnsRead = true;
        }
        for (int c = 0; c < int(m_fields.size()); ++c)
            if (c != versionColumn && m_fieldIndex.value(m_fields.at(c)) == c && columns.contains(m_fields.at(c))
                && !sameValue(r.values.at(c), r.original.at(c)))
                return true;
    }
    return false;
}

static QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

void Query::applyBatch(const QString& table, const QString& key, const QStringList& columns)
{
    const int keyColumn = key.isEmpty() ? -1 : fieldIndex(key);
    const auto requireKey = [&] {
        if (keyColumn < 0)
            throw DbError(QStringLiteral("数据集缺少关键字段，不能保存：%1").arg(table), {}, m_sql);
    };
    // The row version, where the table keeps one and the dataset read it.
    const QString version = versionField();
    const int versionColumn = columns.contains(version) ? fieldIndex(version) : -1;
    // A write that changed no row: the row was deleted, or changed, by another connection.
    const auto refuse = [&](const QVariant& keyValue) {
        const bool stored = m_db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = :key").arg(table, quoted(key)),
                                         {{QStringLiteral("key"), keyValue}})
                                .toInt()
            > 0;
        throw DbError(stored ? DbError::Cause::Changed : DbError::Cause::Gone, QString(), {}, table);
    };

    for (const Deleted& d : std::as_const(m_deleted)) {
        requireKey();
        QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = :key").arg(table, quoted(key));
        QVariantMap params{{QStringLiteral("key"), d.row.original.at(keyColumn)}};
        if (versionColumn >= 0) {
            sql += QStringLiteral(" AND %1 = :version").arg(quoted(version));
            params.insert(QStringLiteral("version"), d.row.original.at(versionColumn).toLongLong());
        }
        if (m_db->exec(sql, params) == 0)
            refuse(d.row.original.at(keyColumn));
    }

    for (int r = 0; r < int(m_rows.size()); ++r) {
        Row& row = m_rows[r];
        if (row.status == RowStatus::Modified) {
            requireKey();
            QStringList sets;
            QVariantMap params;
            for (int c = 0; c < int(m_fields.size()); ++c) {
                if (!columns.contains(m_fields.at(c)) || sameValue(row.values.at(c), row.original.at(c))
                    || m_fieldIndex.value(m_fields.at(c)) != c || c == versionColumn)
                    continue;
                const QString p = QStringLiteral("v%1").arg(c);
                sets << quoted(m_fields.at(c)) + QStringLiteral(" = :") + p;
                params.insert(p, row.values.at(c));
            }
            if (sets.isEmpty())
                continue;
            params.insert(QStringLiteral("key"), row.original.at(keyColumn));
            QString where = quoted(key) + QStringLiteral(" = :key");
            qint64 next = 0;
            if (versionColumn >= 0) {
                const qint64 read = row.original.at(versionColumn).toLongLong();
                next = read + 1;
                sets << quoted(version) + QStringLiteral(" = :next_version");
                where += QStringLiteral(" AND %1 = :version").arg(quoted(version));
                params.insert(QStringLiteral("next_version"), next);
                params.insert(QStringLiteral("version"), read);
            }
            if (m_db->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where), params)
                == 0)
                refuse(row.original.at(keyColumn));
            if (versionColumn >= 0)
                row.values[versionColumn] = next;
        } else if (row.status == RowStatus::Inserted) {
            QStringList names, holders;
            QVariantMap params;
            for (int c = 0; c < int(m_fields.size()); ++c) {
                if (!columns.contains(m_fields.at(c)) || row.values.at(c).isNull() || m_fieldIndex.value(m_fields.at(c)) != c
                    || c == versionColumn)
                    continue;
                const QString p = QStringLiteral("v%1").arg(c);
                names << quoted(m_fields.at(c));
                holders << QLatin1Char(':') + p;
                params.insert(p, row.values.at(c));
            }
            QString sql = names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")), holders.join(QStringLiteral(", ")));
            QStringList returned;
            if (!key.isEmpty())
                returned << quoted(key);
            if (versionColumn >= 0)
                returned << quoted(version);
            if (!returned.isEmpty())
                sql += QStringLiteral(" RETURNING ") + returned.join(QStringLiteral(", "));
            QSqlQuery q = m_db->run(sql, params);
            if (q.next()) {
                if (!key.isEmpty() && keyColumn >= 0 && row.values.at(keyColumn).isNull())
                    row.values[keyColumn] = q.value(0);
                if (versionColumn >= 0)
                    row.values[versionColumn] = q.value(key.isEmpty() ? 0 : 1);
            }
            q.finish();
        }
    }
}

bool Query::refreshRow(int row, bool lock)
{
    if (!m_db || row < 0 || row >= int(m_rows.size()))
        return false;
    const QString table = tableName();
    const QString key = keyField();
    const int keyColumn = key.isEmpty() ? -1 : fieldIndex(key);
    if (table.isEmpty() || keyColumn < 0)
        return true;
    const QVariant keyValue = m_rows.at(row).status == RowStatus::Inserted ? m_rows.at(row).values.at(keyColumn)
                                                                           : m_rows.at(row).original.at(keyColumn);
    if (keyValue.isNull())
        return true;
    QSqlQuery q = m_db->run(QStringLiteral("SELECT * FROM %1 WHERE %2 = :key%3").arg(table, quoted(key), lock ? m_db->lockRows() : QString()),
                            {{QStringLiteral("key"), keyValue}});
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert)) {
        m_state = State::Browse;
        m_beforeEdit.clear();
    }
    if (!q.next()) {
        q.finish();
        dropRow(row);
        return false;
    }
    const QSqlRecord record = q.record();
    Row& r = m_rows[row];
    for (int i = 0; i < record.count(); ++i) {
        const int c = fieldIndex(record.fieldName(i));
        if (c < 0)
            continue;
        r.values[c] = q.value(i);
        r.original[c] = r.values.at(c);
    }
    q.finish();
    r.original = r.values;
    r.status = RowStatus::Unchanged;
    emit rowChanged(row);
    return true;
}

void Query::dropRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert)) {
        m_state = State::Browse;
        m_beforeEdit.clear();
    }
    emit rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    emit rowRemoved(row);
    if (m_current >= int(m_rows.size()) || m_current > row)
        m_current = m_current > row ? m_current - 1 : int(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    emit currentRowChanged(m_current);
}

void Query::keepRows(const std::function<bool(int row)>& keep)
{
    if (m_rows.isEmpty())
        return;
    QVector<Row> kept;
    kept.reserve(m_rows.size());
    int current = -1;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (!keep(r))
            continue;
        if (current < 0 && r >= m_current)
            current = int(kept.size());
        kept.push_back(std::move(m_rows[r]));
    }
    if (kept.size() == m_rows.size()) {
        m_rows = std::move(kept);
        return;
    }
    emit aboutToReset();
    if (m_state == State::Edit || m_state == State::Insert) {
        m_state = State::Browse;
        m_beforeEdit.clear();
    }
    const qsizetype fields = m_fields.size();
    freeRows(std::exchange(m_rows, std::move(kept)), fields);
    m_current = m_rows.isEmpty() ? -1 : (current < 0 ? int(m_rows.size()) - 1 : current);
    m_bof = m_current <= 0;
    m_eof = m_rows.isEmpty();
    emit reset();
    emit currentRowChanged(m_current);
}

void Query::refreshVersions(int only)
{
    const int versionColumn = fieldIndex(versionField());
    const QString key = keyField();
    const int keyColumn = key.isEmpty() ? -1 : fieldIndex(key);
    if (!m_db || versionColumn < 0 || keyColumn < 0 || m_rows.isEmpty())
        return;
    const QString table = tableName();
    QHash<QString, int> rowOfKey;
    for (int r = 0; r < int(m_rows.size()); ++r)
        if ((only < 0 || r == only) && !m_rows.at(r).values.at(keyColumn).isNull())
            rowOfKey.insert(valueToString(m_rows.at(r).values.at(keyColumn)), r);
    const QStringList keys = rowOfKey.keys();
    constexpr int chunk = 500;
    for (int at = 0; at < keys.size(); at += chunk) {
        QStringList holders;
        QVariantMap params;
        for (int i = at; i < std::min<int>(at + chunk, keys.size()); ++i) {
            holders << QStringLiteral(":k%1").arg(i - at);
            params.insert(QStringLiteral("k%1").arg(i - at), m_rows.at(rowOfKey.value(keys.at(i))).values.at(keyColumn));
        }
        QSqlQuery q = m_db->run(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                    .arg(quoted(key), quoted(versionField()), table, holders.join(QStringLiteral(", "))),
                                params);
        while (q.next()) {
            const auto found = rowOfKey.constFind(valueToString(q.value(0)));
            if (found == rowOfKey.cend())
                continue;
            Row& r = m_rows[found.value()];
            r.values[versionColumn] = q.value(1);
            r.original[versionColumn] = q.value(1);
        }
        q.finish();
    }
}

void Query::updateBatch()
{
    if (!isActive())
        return;
    post();
    if (!hasPendingChanges())
        return;
    const QString table = tableName();
    const QStringList columns = m_db ? m_db->columnsOf(table) : QStringList();
    if (columns.isEmpty())
        throw DbError(QStringLiteral("数据表不存在：%1").arg(table), {}, m_sql);
    const QString key = keyField();

    // If the surrounding transaction fails, the dataset returns to what it held before this write,
    // so the user's input is still there to be saved again.
    const QVector<Row> rowsBefore = m_rows;
    const QVector<Deleted> deletedBefore = m_deleted;
    const int currentBefore = m_current;

    Transaction transaction(*m_db);
    m_db->onRollback([self = QPointer<Query>(this), rowsBefore, deletedBefore, currentBefore] {
        if (!self)
            return;
        emit self->aboutToReset();
        self->m_rows = rowsBefore;
        self->m_deleted = deletedBefore;
        self->m_current = std::min(currentBefore, int(self->m_rows.size()) - 1);
        self->m_state = State::Browse;
        emit self->reset();
        emit self->currentRowChanged(self->m_current);
    });
    applyBatch(table, key, columns);
    for (Row& row : m_rows) {
        row.original = row.values;
        row.status = RowStatus::Unchanged;
    }
    m_deleted.clear();
    transaction.commit();
}

void Query::cancelBatch()
{
    if (!isActive())
        return;
    emit aboutToReset();
    m_state = State::Browse;
    m_beforeEdit.clear();
    for (int r = int(m_rows.size()) - 1; r >= 0; --r) {
        Row& row = m_rows[r];
        if (row.status == RowStatus::Inserted) {
            m_rows.removeAt(r);
        } else {
            row.values = row.original;
            row.status = RowStatus::Unchanged;
        }
    }
    for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it) {
        Row row = it->row;
        row.values = row.original;
        row.status = RowStatus::Unchanged;
        m_rows.insert(std::min<qsizetype>(it->position, m_rows.size()), row);
    }
    m_deleted.clear();
    m_current = m_rows.isEmpty() ? -1 : std::clamp(m_current, 0, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    emit reset();
    emit currentRowChanged(m_current);
}

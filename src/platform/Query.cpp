/*
 * Holds the rows of a SELECT in memory with one current row, lets them be changed there, and
 * writes the changes back as a batch. open() reads into locals and swaps them in. Edits go into
 * m_values, while m_edits keeps a status per row and the values as read, and m_deleted the rows
 * removed. updateBatch() leads through writeBatch() to applyBatch(), which turns these into
 * DELETE, UPDATE and INSERT statements inside a transaction and compares row versions where there
 * are any. A rollback puts rows and edits back. Very large row sets are freed on a thread of their
 * own.
 */
#include "Query.h"

#include "RowFreeing.h"
#include "WaitBox.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {
// The thread that frees the last large row set; joined before the next one and as the program ends.
struct RowFreer {
    // Held across the join as well, so two callers cannot both join the same thread.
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
        // Assigning to a std::thread that is still joinable ends the program, so the earlier job
        // is waited for first.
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
void freeRows(Rows&& rows, qsizetype count)
{
    // Returning leaves the rows with the caller, whose own object frees them. The count is in
    // cells: 100,000 rows of 20 columns reach the limit. A waiting callback sends even a small set
    // to the thread, since it has to run after the freeing.
    if (!t_afterFreeing && count < 2000000)
        return;
    // The callback is moved out of the caller's variable, so it runs once.
    std::function<void()> afterwards = t_afterFreeing ? std::exchange(*t_afterFreeing, {}) : std::function<void()>();
    rowFreer().run([rows = std::move(rows), afterwards = std::move(afterwards)]() mutable {
        // Emptied before the callback runs, which therefore finds the memory already given back.
        // The lambda is mutable for this line's sake.
        rows = {};
        if (afterwards)
            afterwards();
    });
}
} // namespace

void WaitForFreedRows()
{
    // The thread's job includes the callback given to CloseFreeingAway(), so that has run too when
    // this returns.
    rowFreer().wait();
}

void CloseFreeingAway(Query* dataSet, std::function<void()> afterwards)
{
    // close() takes no callback, so it is handed to freeRows() through this variable of the same
    // thread. `afterwards` then runs on the freeing thread, not on the caller's.
    t_afterFreeing = &afterwards;
    dataSet->close();
    t_afterFreeing = nullptr;
}

// ---- Field ----

QVariant Field::value() const
{
    // Throws when there is no current row. The typed readers below ask isEmpty() first and give
    // null, an empty text, 0 or false for an empty dataset.
    m_query->requireRow();
    return m_query->m_values.value(m_query->m_current, m_column);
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
    // Cut toward zero, so 2.7 gives 2, where QVariant's own conversion would round to 3. Text goes
    // through double as well: "12.5" gives 12, while a direct integer conversion would fail on it
    // and give 0.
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

Query::Query(Database* db, QObject* parent) : QObject(parent), m_db(db)
{
    // Every change of the rows is said by one of these signals: each raises the revision, so that
    // a check of the rows holds only while they stand as it saw them.
    const auto changed = [this] { ++m_revision; };
    // Connected before any outside slot, so a slot called directly by one of these signals already
    // finds the new revision. writeBatch() compares it with m_checkedRevision.
    connect(this, &Query::rowChanged, this, changed);
    connect(this, &Query::rowInserted, this, changed);
    connect(this, &Query::rowRemoved, this, changed);
    connect(this, &Query::reset, this, changed);
}

void Query::setDatabase(Database* db)
{
    // The rows and their unsaved changes belong to the old connection, so they are dropped before
    // the new one is set.
    close();
    m_db = db;
}

void Query::setSql(const QString& sql)
{
    m_sql = sql;
    // Parameters belong to one statement, so they have to be set after setSql(). addSql() keeps
    // them.
    m_params.clear();
}

void Query::addSql(const QString& line)
{
    m_sql = m_sql.isEmpty() ? line : m_sql + QLatin1Char('\n') + line;
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // The leading colon is dropped, so ":id" and "id" name the same parameter.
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
    // Everything is read into locals first: when the statement fails, the exception leaves the
    // dataset with the rows it had.
    QStringList fields;
    QHash<QString, int> index;
    RowStore rows;
    // The rows are read where the statement ran: off the windows' thread under the wait box.
    m_db->read(m_sql, m_params, [&](QSqlQuery& q) {
        // Started afresh, so that nothing of an earlier run is kept should the reader be called
        // again.
        fields.clear();
        index.clear();
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i).toLower();
            fields << name;
            // The first of two equal names wins. A join that reads "id" as columns 0 and 5 is
            // found at 0, and the writing code skips column 5 because the index of its name is not
            // 5.
            if (!index.contains(name))
                index.insert(name, i);
        }
        const int n = int(fields.size());
        rows = RowStore(n);
        QVector<QVariant> row(n);
        while (q.next()) {
            WaitBox::keepAlive();
            for (int i = 0; i < n; ++i)
                row[i] = q.value(i);
            rows.appendRow(row);
        }
        q.finish();
    });
    emit aboutToReset();
    const qsizetype oldCells = qsizetype(m_values.rowCount()) * m_values.columnCount();
    m_fields = fields;
    m_fieldIndex = index;
    freeRows(std::exchange(m_values, std::move(rows)), oldCells);
    // `status` and `original` run parallel to the rows. `original` holds an index into
    // `originals`, or -1 while the row has no copy of its values as read; `typed` is keyed by that
    // same index.
    m_edits = {};
    m_edits.status.fill(quint8(RowStatus::Unchanged), m_values.rowCount());
    m_edits.original.fill(-1, m_values.rowCount());
    m_deleted.clear();
    m_beforeEdit.clear();
    m_state = State::Browse;
    // An empty result has no current row (-1) and stands at both ends at once. Otherwise the first
    // row is current, with m_bof set and m_eof not.
    m_current = m_values.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_values.isEmpty();
    emit reset();
    rowMoved(m_current);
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
    // The reset signals are sent only for a dataset that was open; closing a closed one is silent.
    const bool wasActive = isActive();
    if (wasActive)
        emit aboutToReset();
    // Counted now, as the exchange below leaves m_values empty.
    const qsizetype oldCells = qsizetype(m_values.rowCount()) * m_values.columnCount();
    m_fields.clear();
    m_fieldIndex.clear();
    // Emptied with their storage: a closed dataset holds none of the rows it had.
    RowStore rows = std::exchange(m_values, {});
    m_edits = {};
    m_deleted = {};
    m_beforeEdit.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    if (wasActive)
        emit reset();
    // The rows go last: what is given back after they are freed (ReleaseRows) then includes what
    // the dataset and its views let go of here.
    freeRows(std::move(rows), oldCells);
}

void Query::clear()
{
    close();
    m_sql.clear();
    m_params.clear();
}

QString Query::tableName() const
{
    // A table set explicitly wins. Otherwise it is the first plain name after FROM, in lower case:
    // "SELECT a FROM Orders o JOIN Parts p" gives "orders". A quoted name does not match.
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

void Query::rowMoved(int row)
{
    // While a RowMovesHeld lives, moves are merely noted, so many of them end in a single signal.
    if (m_rowMovesHeld > 0)
        m_rowMovePending = true;
    else
        emit currentRowChanged(row);
}

// The number of exceptions under way is remembered, since the guard may itself be made during
// unwinding; only a further one means that its own scope failed.
Query::RowMovesHeld::RowMovesHeld(Query& query) : m_query(&query), m_uncaught(std::uncaught_exceptions())
{
    ++query.m_rowMovesHeld;
}

Query::RowMovesHeld::~RowMovesHeld() noexcept(false)
{
    // Of nested guards only the outermost goes on, and only if a move was noted meanwhile. The
    // exchange clears the note for the next guard.
    if (!m_query || --m_query->m_rowMovesHeld > 0 || !std::exchange(m_query->m_rowMovePending, false))
        return;
    if (std::uncaught_exceptions() == m_uncaught) {
        // Reports the row that is current now, not the one of any single move. A slot may throw
        // here, which is why the destructor is noexcept(false).
        emit m_query->currentRowChanged(m_query->m_current);
        return;
    }
    // Ended by an error on its way up: what shows the row is brought up to date all the same, and
    // the error stays the one told.
    try {
        // An exception leaving a destructor during unwinding would end the program, so one thrown
        // by a slot is swallowed here.
        emit m_query->currentRowChanged(m_query->m_current);
    } catch (...) {
    }
}

void Query::setCurrent(int row)
{
    // Asking for the current row returns before the post() below, so an edit in progress stays
    // open. Moving to another row ends the edit and keeps its values.
    if (row == m_current)
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    m_current = row;
    rowMoved(row);
}

bool Query::first()
{
    if (m_values.isEmpty()) {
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
    if (m_values.isEmpty()) {
        m_eof = m_bof = true;
        return false;
    }
    setCurrent(m_values.rowCount() - 1);
    m_eof = true;
    m_bof = m_values.rowCount() == 1;
    return true;
}

bool Query::next()
{
    // On the last row the position stays and only m_eof is set. With 3 rows, a loop that calls
    // next() until m_eof is set sees rows 0, 1 and 2, and the third call returns false with row 2
    // still current.
    if (m_values.isEmpty() || m_current >= m_values.rowCount() - 1) {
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
    if (m_values.isEmpty() || m_current <= 0) {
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
    if (row < 0 || row >= m_values.rowCount())
        return;
    setCurrent(row);
    m_eof = m_bof = false;
}

static bool sameValue(const QVariant& a, const QVariant& b)
{
    // A null equals only another null, so null and 0 count as different.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    // Two values that are not text compare as numbers: 5 equals 5.0. Once one side is text, both
    // compare as text, so "5" equals the number 5 while "5.0" does not.
    const bool numA = a.typeId() != QMetaType::QString && a.canConvert<double>();
    const bool numB = b.typeId() != QMetaType::QString && b.canConvert<double>();
    if (numA && numB)
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

bool Query::locate(const QString& field, const QVariant& value)
{
    // Scans from row 0 and stops at the first match. Without a match the current row stays, and an
    // unknown field throws.
    const int column = requireField(field);
    for (int i = 0; i < m_values.rowCount(); ++i) {
        if (sameValue(m_values.value(i, column), value)) {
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
    if (m_current < 0 || m_current >= m_values.rowCount())
        throw DbError(QStringLiteral("数据集没有当前记录"), {}, m_sql);
}

Field Query::field(const QString& name)
{
    return Field(this, requireField(name));
}

QVariant Query::value(const QString& name) const
{
    const int column = requireField(name);
    // Unlike Field::value(), a missing current row gives null here; an unknown field still throws.
    if (m_current < 0)
        return {};
    return m_values.value(m_current, column);
}

QVariant Query::originalValue(const QString& name) const
{
    const int column = requireField(name);
    if (m_current < 0)
        return {};
    return originalCell(m_current, column);
}

QVariant Query::originalCell(int row, int column) const
{
    // A kept copy comes first. Without one, an appended row was never read and has nulls, and the
    // cells of any other row are themselves the values as read.
    const int kept = m_edits.original.at(row);
    if (kept >= 0)
        return m_edits.originals.at(kept).at(column);
    return statusOf(row) == RowStatus::Inserted ? QVariant() : m_values.value(row, column);
}

QVariant Query::removedCell(int removed, int column) const
{
    if (removed < 0 || removed >= m_deleted.size() || column < 0 || column >= m_deleted.at(removed).original.size())
        return {};
    return m_deleted.at(removed).original.at(column);
}

QVector<QVariant> Query::originalRow(int row) const
{
    const int kept = m_edits.original.at(row);
    if (kept >= 0)
        return m_edits.originals.at(kept);
    return statusOf(row) == RowStatus::Inserted ? QVector<QVariant>(m_fields.size()) : m_values.row(row);
}

void Query::keepOriginal(int row)
{
    // The whole row is copied at its first change. Later changes find the status already set and
    // leave the copy alone, and an appended row gets none here.
    if (statusOf(row) != RowStatus::Unchanged)
        return;
    // A row can be Unchanged and still have a copy, left by an edit that cancel() undid; it is
    // used again.
    if (m_edits.original.at(row) < 0) {
        m_edits.original[row] = int(m_edits.originals.size());
        m_edits.originals.append(m_values.row(row));
    }
    m_edits.status[row] = quint8(RowStatus::Modified);
}

void Query::appendStatus(RowStatus status)
{
    m_edits.status.append(quint8(status));
    m_edits.original.append(-1);
}

void Query::removeStatus(int row)
{
    m_edits.status.removeAt(row);
    m_edits.original.removeAt(row);
}

void Query::setValue(const QString& name, const QVariant& value)
{
    setValueAt(m_current, requireField(name), value);
}

QVariant Query::valueAt(int row, int column) const
{
    return m_values.value(row, column);
}

void Query::setValueAt(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= m_values.rowCount())
        throw DbError(QStringLiteral("数据集没有当前记录"), {}, m_sql);
    // Writing to another row makes it current first, which posts an edit open elsewhere.
    if (row != m_current)
        setCurrent(row);
    // edit() saves the row for cancel(), and keepOriginal() saves it for the batch. Both must come
    // before the new value is stored, or they would save that instead.
    if (m_state == State::Browse)
        edit();
    keepOriginal(row);
    m_values.setValue(row, column, value);
    // Written by the program: no longer what the user typed.
    const int kept = m_edits.original.at(row);
    if (kept >= 0) {
        const auto typed = m_edits.typed.find(kept);
        if (typed != m_edits.typed.end() && column < typed->size())
            typed->clearBit(column);
    }
    emit rowChanged(row);
}

void Query::setTypedValueAt(int row, int column, const QVariant& value)
{
    // Has to come first: it keeps the original of a row that was read, and it clears the cell's
    // typed mark, which is set again at the end.
    setValueAt(row, column, value);
    if (m_edits.original.at(row) < 0) {
        // An appended row keeps nulls as its values as read, as originalRow gives it.
        m_edits.original[row] = int(m_edits.originals.size());
        m_edits.originals.append(QVector<QVariant>(m_fields.size()));
    }
    // Keyed by the index of the row's original, not by row number, so the marks stay with their
    // row when rows above it are removed.
    QBitArray& typed = m_edits.typed[m_edits.original.at(row)];
    if (typed.size() < m_fields.size())
        typed.resize(m_fields.size());
    typed.setBit(column);
}

void Query::setTypedValue(const QString& name, const QVariant& value)
{
    requireRow();
    setTypedValueAt(m_current, requireField(name), value);
}

bool Query::typedCell(int row, int column) const
{
    if (row < 0 || row >= m_edits.original.size() || column < 0)
        return false;
    // A row without an original looks up -1, which is no key here, and counts as not typed.
    const auto typed = m_edits.typed.constFind(m_edits.original.at(row));
    return typed != m_edits.typed.constEnd() && column < typed->size() && typed->testBit(column);
}

Query::RowStatus Query::rowStatus(int row) const
{
    return statusOf(row);
}

bool Query::isNumericType(int typeId)
{
    switch (typeId) {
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
    // Text is true when it reads "true" in any case or is a number other than 0: "1" and "0.5" are
    // true, while "0", "no" and an empty text are not.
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
        // Below 0.0001 the 'g' format would switch to an exponent. 0.00001 is written as
        // "0.000010000000000" and loses its trailing zeros.
        if (number != 0 && std::fabs(number) < 1e-4) {
            // Written out, as it would be typed: a small figure reads "0.00001", never "1e-05".
            QString text = QString::number(number, 'f', 15);
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
            // A figure too small for 15 decimals has shrunk to "0" by now, a negative one to "-0",
            // which is shown without its sign.
            return text == QLatin1String("-0") ? QStringLiteral("0") : text;
        }
        // Fifteen significant digits hide the error of binary arithmetic: 0.1 + 0.2 reads "0.3".
        return QString::number(number, 'g', 15);
    }
    return value.toString();
}

// ---- batch editing ----

void Query::append()
{
    if (!isActive())
        throw DbError(QStringLiteral("数据集没有打开"), {}, m_sql);
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    const int position = m_values.rowCount();
    // Announced before the row exists and confirmed once the values and the status lists have
    // grown together, so listeners can follow the insertion in step.
    emit rowAboutToBeInserted(position);
    m_values.appendRow(static_cast<const QVariant* const*>(nullptr), 0);
    appendStatus(RowStatus::Inserted);
    emit rowInserted(position);
    m_current = position;
    m_eof = m_bof = false;
    // Marks the row as still being entered: until post(), cancel() takes it out again.
    m_state = State::Insert;
    rowMoved(position);
}

template <class Append>
void Query::appendWith(const Append& append)
{
    if (!isActive())
        throw DbError(QStringLiteral("数据集没有打开"), {}, m_sql);
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    WaitBox::keepAlive();
    const int position = m_values.rowCount();
    emit rowAboutToBeInserted(position);
    append();
    appendStatus(RowStatus::Inserted);
    emit rowInserted(position);
    m_current = position;
    m_eof = m_bof = false;
    // The row arrives with its values, so it is not in entry: cancel() does nothing to it, while
    // cancelBatch() still removes it.
    m_state = State::Browse;
    rowMoved(position);
}

void Query::appendRow(const QVector<QVariant>& values)
{
    // Values beyond the dataset's columns are left out.
    appendWith([&] { m_values.appendRow(values.constData(), int(std::min<qsizetype>(values.size(), m_fields.size()))); });
}

void Query::appendRow(const QVariant* const* values, int count)
{
    appendWith([&] { m_values.appendRow(values, std::min(count, int(m_fields.size()))); });
}

void Query::edit()
{
    requireRow();
    // A second call during an edit keeps the copy first saved, so cancel() goes back to before the
    // first change.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    m_beforeEdit = m_values.row(m_current);
    m_state = State::Edit;
}

void Query::post()
{
    // Nothing reaches the database here. The editing state and its undo copy end, while the status
    // and the original wait for updateBatch().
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
        m_values.removeRow(row);
        removeStatus(row);
        emit rowRemoved(row);
        // The row that moved up into the gap becomes current, or the new last one; -1 when none is
        // left.
        m_current = std::min(row, m_values.rowCount() - 1);
        m_eof = m_values.isEmpty();
        rowMoved(m_current);
    } else if (m_state == State::Edit) {
        m_values.setRow(m_current, m_beforeEdit);
        // Back at its values as read, the row has nothing to write. Read as 5, posted as 6 and
        // then edited to 7, it returns to 6 and stays Modified; without the posted 6 it returns to
        // 5 and is Unchanged.
        if (statusOf(m_current) == RowStatus::Modified && m_beforeEdit == originalRow(m_current))
            m_edits.status[m_current] = quint8(RowStatus::Unchanged);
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
    // An appended row is unknown to the database and simply disappears. For others the values as
    // read are kept, which supply key and version for the DELETE, with the position at which
    // cancelBatch() puts the row back.
    if (statusOf(row) != RowStatus::Inserted)
        m_deleted.push_back({originalRow(row), row});
    emit rowAboutToBeRemoved(row);
    m_values.removeRow(row);
    removeStatus(row);
    emit rowRemoved(row);
    m_current = std::min(row, m_values.rowCount() - 1);
    m_eof = m_values.isEmpty();
    rowMoved(m_current);
}

bool Query::hasPendingChanges() const
{
    // An edit in progress counts even if no value differs yet. hasChangesToWrite() is the stricter
    // test, which compares values.
    if (!m_deleted.isEmpty() || m_state == State::Edit || m_state == State::Insert)
        return true;
    for (const quint8 status : m_edits.status)
        if (RowStatus(status) != RowStatus::Unchanged)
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
    for (int r = 0; r < m_values.rowCount(); ++r) {
        if (statusOf(r) == RowStatus::Inserted)
            return true;
        if (statusOf(r) != RowStatus::Modified)
            continue;
        // The table's columns are asked for at the first modified row, and not at all when there
        // is none.
        if (!columnsRead) {
            columns = m_db ? m_db->columnsOf(tableName()) : QStringList();
            columnsRead = true;
        }
        // A value changed and set back is no change. The row version, a column the table does not
        // have and the second of two equally named columns are passed over, as applyBatch() does
        // not write them either.
        for (int c = 0; c < int(m_fields.size()); ++c)
            if (c != versionColumn && m_fieldIndex.value(m_fields.at(c)) == c && columns.contains(m_fields.at(c))
                && !sameValue(m_values.value(r, c), originalCell(r, c)))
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
    // Asked for just before a DELETE or an UPDATE, so a batch of nothing but new rows can be
    // written without a key column.
    const auto requireKey = [&] {
        if (keyColumn < 0)
            throw DbError(QStringLiteral("数据集缺少关键字段，不能保存：%1").arg(table), {}, m_sql);
    };
    // The row version, where the table keeps one and the dataset read it.
    const QString version = versionField();
    // At -1 rows are matched by key alone, with no check for a change made meanwhile.
    const int versionColumn = columns.contains(version) ? fieldIndex(version) : -1;
    // A write that changed no row: the row was deleted, or changed, by another connection.
    const auto refuse = [&](const QVariant& keyValue) {
        // A row still found under its key was changed; otherwise it is gone. Either way this
        // throws, and the batch stops.
        const bool stored = m_db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = :key").arg(table, quoted(key)),
                                         {{QStringLiteral("key"), keyValue}})
                                .toInt()
            > 0;
        throw DbError(stored ? DbError::Cause::Changed : DbError::Cause::Gone, QString(), {}, table);
    };

    // Deletions go before the other writes, so a unique value of a removed row is free again for a
    // row added in the same batch.
    for (const Deleted& d : std::as_const(m_deleted)) {
        requireKey();
        QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = :key").arg(table, quoted(key));
        QVariantMap params{{QStringLiteral("key"), d.original.at(keyColumn)}};
        if (versionColumn >= 0) {
            sql += QStringLiteral(" AND %1 = :version").arg(quoted(version));
            params.insert(QStringLiteral("version"), d.original.at(versionColumn).toLongLong());
        }
        if (m_db->exec(sql, params) > 0)
            continue;
        // Moved only by the copies that another record's write keeps in step: deleted as it stands.
        const auto stored = versionColumn >= 0
            ? storedWithOtherCopies(table, key, d.original.at(keyColumn), d.original)
            : std::nullopt;
        if (!stored)
            refuse(d.original.at(keyColumn));
        // Tries once more against the version stored now. If that matches nothing either, the
        // batch is refused.
        params.insert(QStringLiteral("version"), stored->value(version).toLongLong());
        if (m_db->exec(sql, params) == 0)
            refuse(d.original.at(keyColumn));
    }

    // Writes the changed values of row `r` over the version it was read with; false when no row
    // was changed (written or deleted by another connection meanwhile). A row holding its values
    // as read writes nothing. A code changed is written with the copies of its record.
    const auto updateRow = [&](int r) {
        const QVector<QVariant> values = m_values.row(r);
        const QVector<QVariant> original = originalRow(r);
        const QList<int> withCode = copiesOfChangedCodes(table, values, original);
        QStringList sets;
        QVariantMap params;
        for (int c = 0; c < int(m_fields.size()); ++c) {
            if (!columns.contains(m_fields.at(c)) || (sameValue(values.at(c), original.at(c)) && !withCode.contains(c))
                || m_fieldIndex.value(m_fields.at(c)) != c || c == versionColumn)
                continue;
            // Named by column number, as in "v3", so a parameter name does not depend on the
            // column's spelling and cannot meet "key" or "version".
            const QString p = QStringLiteral("v%1").arg(c);
            sets << quoted(m_fields.at(c)) + QStringLiteral(" = :") + p;
            params.insert(p, values.at(c));
        }
        if (sets.isEmpty())
            return true;
        // The key as read, not the current one: a row whose key was changed is still found under
        // its old value.
        params.insert(QStringLiteral("key"), original.at(keyColumn));
        QString where = quoted(key) + QStringLiteral(" = :key");
        qint64 next = 0;
        if (versionColumn >= 0) {
            // A row read at version 7 is written as 8 where the version is still 7. If another
            // connection has moved it to 8 meanwhile, the UPDATE matches no row and the caller
            // decides what follows.
            const qint64 read = original.at(versionColumn).toLongLong();
            next = read + 1;
            sets << quoted(version) + QStringLiteral(" = :next_version");
            where += QStringLiteral(" AND %1 = :version").arg(quoted(version));
            params.insert(QStringLiteral("next_version"), next);
            params.insert(QStringLiteral("version"), read);
        }
        if (m_db->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where), params)
            == 0)
            return false;
        // Stored directly, without setValueAt(), so taking the new version neither starts an edit
        // nor signals a change.
        if (versionColumn >= 0)
            m_values.setValue(r, versionColumn, next);
        return true;
    };

    for (int r = 0; r < m_values.rowCount(); ++r) {
        const RowStatus status = statusOf(r);
        if (status == RowStatus::Unchanged)
            continue;
        if (status == RowStatus::Modified) {
            requireKey();
            if (updateRow(r))
                continue;
            // Moved only by the copies that another record's write keeps in step: those taken into
            // the row, it is written over the version stored.
            const QVariant keyValue = originalRow(r).at(keyColumn);
            const auto stored = versionColumn >= 0 ? storedWithOtherCopies(table, key, keyValue, originalRow(r)) : std::nullopt;
            // The order counts: takeStoredCopies() puts the stored version into the row's
            // original, and the second updateRow() reads it there for its comparison.
            if (!stored || !takeStoredCopies(r, *stored) || !updateRow(r))
                refuse(keyValue);
        } else if (status == RowStatus::Inserted) {
            const QVector<QVariant> values = m_values.row(r);
            QStringList names, holders;
            QVariantMap params;
            for (int c = 0; c < int(m_fields.size()); ++c) {
                // Null cells are left out, so the table's defaults apply to them. The version is
                // left to the database too and read back below.
                if (!columns.contains(m_fields.at(c)) || values.at(c).isNull() || m_fieldIndex.value(m_fields.at(c)) != c
                    || c == versionColumn)
                    continue;
                const QString p = QStringLiteral("v%1").arg(c);
                names << quoted(m_fields.at(c));
                holders << QLatin1Char(':') + p;
                params.insert(p, values.at(c));
            }
            // With no value to write there is no column list, and an empty one would not be valid
            // SQL.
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
                // A key assigned by the database is taken only where the row had none; a key given
                // by the caller stands.
                if (!key.isEmpty() && keyColumn >= 0 && values.at(keyColumn).isNull())
                    m_values.setValue(r, keyColumn, q.value(0));
                // RETURNING lists the key first and the version after it, so the version is result
                // 1, or result 0 when there is no key.
                if (versionColumn >= 0)
                    m_values.setValue(r, versionColumn, q.value(key.isEmpty() ? 0 : 1));
            }
            q.finish();
        }
    }
}

namespace {
QHash<QString, QStringList>& copyColumnsOfTables()
{
    static QHash<QString, QStringList> tables;
    return tables;
}

// By table, and in it by code column: the copy columns of the record the code names.
QHash<QString, QHash<QString, QStringList>>& copiesOfCodes()
{
    static QHash<QString, QHash<QString, QStringList>> tables;
    return tables;
}

Query::WriteRule& writeRule()
{
    // One rule for every Query of the program; an empty one switches it off.
    static Query::WriteRule rule;
    return rule;
}
} // namespace

void Query::setWriteRule(WriteRule rule)
{
    writeRule() = std::move(rule);
}

void Query::setCopyColumns(const QString& table, const QStringList& columns)
{
    // The table is matched in any case, but the column names are kept as given and later compared
    // with lower-case names, so they must be passed in lower case.
    copyColumnsOfTables().insert(table.toLower(), columns);
}

QStringList Query::copyColumns(const QString& table)
{
    return copyColumnsOfTables().value(table.toLower());
}

void Query::setCopiesOfCode(const QString& table, const QString& code, const QStringList& copies)
{
    copiesOfCodes()[table.toLower()].insert(code.toLower(), copies);
}

QStringList Query::copiesOfCode(const QString& table, const QString& code)
{
    return copiesOfCodes().value(table.toLower()).value(code.toLower());
}

QList<int> Query::copiesOfChangedCodes(const QString& table, const QVector<QVariant>& values,
                                       const QVector<QVariant>& original) const
{
    QList<int> copies;
    const auto codes = copiesOfCodes().constFind(table.toLower());
    if (codes == copiesOfCodes().constEnd())
        return copies;
    // For each code whose value differs from the one read, its copy columns in this dataset are
    // collected once. updateRow() writes them even where they look unchanged, and
    // takeStoredCopies() does not overwrite them.
    for (auto it = codes->cbegin(); it != codes->cend(); ++it) {
        const int code = fieldIndex(it.key());
        if (code < 0 || code >= values.size() || code >= original.size() || sameValue(values.at(code), original.at(code)))
            continue;
        for (const QString& copy : it.value())
            if (const int c = fieldIndex(copy); c >= 0 && !copies.contains(c))
                copies << c;
    }
    return copies;
}

Query::ReadValue Query::readOf(const QVector<QVariant>& original) const
{
    // The lambda owns its copy of the values but looks columns up through `this`, so it must not
    // outlive the dataset.
    return [this, original](const QString& column) -> std::optional<QVariant> {
        const int c = fieldIndex(column);
        // A column read twice (a join) is no value of the row's own.
        if (c < 0 || c >= original.size() || m_fieldIndex.value(m_fields.at(c)) != c)
            return std::nullopt;
        return original.at(c);
    };
}

Query::ReadValue Query::readValues(int row) const
{
    if (row < 0 || row >= m_values.rowCount())
        return [](const QString&) -> std::optional<QVariant> { return std::nullopt; };
    return readOf(originalRow(row));
}

bool Query::movedOnlyByCopies(const QString& table, const QSqlRecord& stored, const ReadValue& read)
{
    const QStringList copies = copyColumns(table);
    if (copies.isEmpty())
        return false;
    const QString version = versionField();
    bool copyMoved = false;
    for (int i = 0; i < stored.count(); ++i) {
        const QString name = stored.fieldName(i).toLower();
        if (name == version)
            continue;
        const std::optional<QVariant> asRead = read(name);
        // A column the dataset did not read has nothing to compare with and is passed over.
        if (!asRead || sameValue(*asRead, stored.value(i)))
            continue;
        // One difference outside the copy columns settles it: the record itself was written.
        if (!copies.contains(name))
            return false;
        copyMoved = true;
    }
    // True takes at least one moved copy. A row in which nothing but the version differs gives
    // false.
    return copyMoved;
}

std::optional<QSqlRecord> Query::storedMovedOnlyByCopies(Database& db, const QString& table, const QString& key,
                                                         const QVariant& keyValue, const ReadValue& read)
{
    if (copyColumns(table).isEmpty())
        return std::nullopt;
    QSqlQuery q = db.run(QStringLiteral("SELECT * FROM %1 WHERE %2 = :key%3").arg(table, quoted(key), db.lockRows()),
                         {{QStringLiteral("key"), keyValue}});
    if (!q.next())
        return std::nullopt;
    // The record holds the values itself, so it stays usable after the query is finished.
    const QSqlRecord stored = q.record();
    q.finish();
    if (!movedOnlyByCopies(table, stored, read))
        return std::nullopt;
    return stored;
}

std::optional<QSqlRecord> Query::storedWithOtherCopies(const QString& table, const QString& key, const QVariant& keyValue,
                                                       const QVector<QVariant>& original) const
{
    return storedMovedOnlyByCopies(*m_db, table, key, keyValue, readOf(original));
}

bool Query::takeStoredCopies(int row, const QSqlRecord& stored)
{
    if (row < 0 || row >= m_values.rowCount() || statusOf(row) == RowStatus::Inserted)
        return false;
    QVector<QVariant> original = originalRow(row);
    const ReadValue read = readOf(original);
    // A version moved with no copy changed is a write of the row itself (a header's version also
    // moves when only its lines were written): not taken.
    if (!movedOnlyByCopies(tableName(), stored, read))
        return false;
    // The version is among the columns that moved, if the dataset reads it, so it reaches the
    // original along with the copies.
    QList<QPair<int, QVariant>> moved;
    for (int i = 0; i < stored.count(); ++i) {
        const QString name = stored.fieldName(i).toLower();
        const std::optional<QVariant> asRead = read(name);
        if (asRead && !sameValue(*asRead, stored.value(i)))
            moved.append({fieldIndex(name), stored.value(i)});
    }
    const QList<int> withCode = copiesOfChangedCodes(tableName(), m_values.row(row), original);
    for (const auto& [c, value] : std::as_const(moved)) {
        // A copy the user changed stays the user's, and so does one beside a code the row changes:
        // it copies the record the code names now, not the one whose rename moved the stored copy.
        // The others stand as stored.
        if (sameValue(m_values.value(row, c), original.at(c)) && !withCode.contains(c))
            m_values.setValue(row, c, value);
        // Read as "Old" and stored as "New", an untouched cell and its original both become "New".
        // A cell the user set to "Mine" keeps that, and only the original becomes "New", so it
        // still counts as changed and is written.
        original[c] = value;
    }
    // An unchanged row needs no copy, as its cells have just taken these same values.
    if (statusOf(row) != RowStatus::Unchanged) {
        if (m_edits.original.at(row) < 0) {
            m_edits.original[row] = int(m_edits.originals.size());
            m_edits.originals.append(original);
        } else {
            m_edits.originals[m_edits.original.at(row)] = original;
        }
    }
    emit rowChanged(row);
    return true;
}

bool Query::refreshRow(int row, bool lock)
{
    if (!m_db || row < 0 || row >= m_values.rowCount())
        return false;
    const QString table = tableName();
    const QString key = keyField();
    const int keyColumn = key.isEmpty() ? -1 : fieldIndex(key);
    // Without a table, a key column or a key value there is nothing to look up: the row stays as
    // it is, and true means merely that it was not found missing.
    if (table.isEmpty() || keyColumn < 0)
        return true;
    // The key as read finds the stored row even if the user has changed it. An appended row has no
    // earlier key, so its current one is used.
    const QVariant keyValue = statusOf(row) == RowStatus::Inserted ? m_values.value(row, keyColumn) : originalCell(row, keyColumn);
    if (keyValue.isNull())
        return true;
    QSqlQuery q = m_db->run(QStringLiteral("SELECT * FROM %1 WHERE %2 = :key%3").arg(table, quoted(key), lock ? m_db->lockRows() : QString()),
                            {{QStringLiteral("key"), keyValue}});
    // The edit is ended only after the SELECT has run: if that throws, the user's edit is still
    // open.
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
    // Overwrites the user's changes in the columns that came back. Columns of the dataset under
    // other names, such as joined ones, keep what they held.
    for (int i = 0; i < record.count(); ++i) {
        const int c = fieldIndex(record.fieldName(i));
        if (c >= 0)
            m_values.setValue(row, c, q.value(i));
    }
    q.finish();
    // The row now counts as freshly read. Its old copy may stay in `originals`, where this row no
    // longer points to it.
    m_edits.status[row] = quint8(RowStatus::Unchanged);
    m_edits.original[row] = -1;
    emit rowChanged(row);
    return true;
}

void Query::dropRow(int row)
{
    if (row < 0 || row >= m_values.rowCount())
        return;
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert)) {
        m_state = State::Browse;
        m_beforeEdit.clear();
    }
    // Unlike remove(), nothing is noted in m_deleted, so no DELETE follows for this row.
    emit rowAboutToBeRemoved(row);
    m_values.removeRow(row);
    removeStatus(row);
    emit rowRemoved(row);
    // With row 2 dropped, a current row 5 becomes 4. If the dropped row was current, the one that
    // moved up takes its place, or the last one when none followed.
    if (m_current >= m_values.rowCount() || m_current > row)
        m_current = m_current > row ? m_current - 1 : m_values.rowCount() - 1;
    m_eof = m_values.isEmpty();
    rowMoved(m_current);
}

void Query::keepRows(const std::function<bool(int row)>& keep)
{
    if (m_values.isEmpty())
        return;
    // The predicate is asked about every row before anything is taken out, so the row numbers it
    // gets are valid throughout.
    std::vector<bool> kept(size_t(m_values.rowCount()));
    int keptRows = 0;
    int current = -1;
    for (int r = 0; r < m_values.rowCount(); ++r) {
        if (!keep(r))
            continue;
        // The first kept row at or after the current one becomes current. With row 2 current and
        // rows 0, 3 and 4 kept, old row 3 is found at the new position 1. If none follows, the
        // last kept row is taken.
        if (current < 0 && r >= m_current)
            current = keptRows;
        kept[size_t(r)] = true;
        ++keptRows;
    }
    if (keptRows == m_values.rowCount())
        return;
    emit aboutToReset();
    if (m_state == State::Edit || m_state == State::Insert) {
        m_state = State::Browse;
        m_beforeEdit.clear();
    }
    m_values.keepRows(kept);
    Edits edits;
    // Carried over whole, because the kept rows still point into it by index; closing the gaps
    // would mean renumbering `original` and `typed`. Rows left out are not noted as deleted.
    edits.originals = m_edits.originals;
    edits.typed = m_edits.typed;
    for (int r = 0; r < int(kept.size()); ++r) {
        if (kept[size_t(r)]) {
            edits.status.append(m_edits.status.at(r));
            edits.original.append(m_edits.original.at(r));
        }
    }
    m_edits = std::move(edits);
    m_current = m_values.isEmpty() ? -1 : (current < 0 ? m_values.rowCount() - 1 : current);
    m_bof = m_current <= 0;
    m_eof = m_values.isEmpty();
    emit reset();
    rowMoved(m_current);
}

void Query::refreshVersions(int only)
{
    takeStored(only, false);
}

void Query::refreshStored()
{
    takeStored(-1, true);
}

void Query::takeStored(int only, bool values)
{
    const int versionColumn = fieldIndex(versionField());
    const QString key = keyField();
    const int keyColumn = key.isEmpty() ? -1 : fieldIndex(key);
    // Without a version column there is still work when whole values are wanted; without a key
    // column stored rows cannot be matched at all.
    if (!m_db || (versionColumn < 0 && !values) || keyColumn < 0 || m_values.isEmpty())
        return;
    const QString table = tableName();
    // Keys are matched by their text, so a stored integer 5 finds a row that holds 5.0. Rows
    // without a key yet are not asked about.
    QHash<QString, int> rowOfKey;
    for (int r = 0; r < m_values.rowCount(); ++r)
        if ((only < 0 || r == only) && !m_values.view(r, keyColumn).null)
            rowOfKey.insert(valueToString(m_values.value(r, keyColumn)), r);
    const QStringList keys = rowOfKey.keys();
    // Inside a transaction what is taken is put back if it is rolled back, as a batch's rows are:
    // a save run again compares the versions its window read, not those of the run undone, and a
    // window whose save did not happen shows what it held.
    struct Taken {
        int row;
        bool whole;                // every value taken, or the version alone
        QVector<QVariant> values;  // the row's values before, or its version
        int original;              // the row's original before, -1 when this made it
        QVariant originalValue;
    };
    // Shared with the rollback callback, which is registered while the list is still empty and
    // sees what the loop below adds. Outside a transaction nothing is recorded.
    auto taken = m_db->inTransaction() ? std::make_shared<QList<Taken>>() : nullptr;
    if (taken)
        m_db->onRollback([self = QPointer<Query>(this), taken, versionColumn] {
            // The dataset may have been destroyed between the read and the rollback.
            if (!self)
                return;
            // Undone newest first, so that the state before the first change is the one left
            // standing. Entries beyond the rows present now are skipped.
            for (auto it = taken->crbegin(); it != taken->crend(); ++it) {
                if (it->row >= self->m_values.rowCount() || it->row >= self->m_edits.original.size())
                    continue;
                if (it->whole) {
                    self->m_values.setRow(it->row, it->values);
                    emit self->rowChanged(it->row);
                    continue;
                }
                self->m_values.setValue(it->row, versionColumn, it->values.front());
                const int original = self->m_edits.original.at(it->row);
                // An original made by this call is let go again; one that existed before gets its
                // earlier version back.
                if (it->original < 0)
                    self->m_edits.original[it->row] = -1;
                else if (original >= 0 && original < self->m_edits.originals.size())
                    self->m_edits.originals[original][versionColumn] = it->originalValue;
            }
        });
    const QString columns = values ? QStringLiteral("*") : quoted(key) + QStringLiteral(", ") + quoted(versionField());
    // Limits the parameters of one statement: 1200 keys are read by three statements of 500, 500
    // and 200, and the names start again at :k0 in each.
    constexpr int chunk = 500;
    for (int at = 0; at < keys.size(); at += chunk) {
        QStringList holders;
        QVariantMap params;
        for (int i = at; i < std::min<int>(at + chunk, keys.size()); ++i) {
            holders << QStringLiteral(":k%1").arg(i - at);
            // The cell's own value is bound, not its text from the hash, so the key keeps its type
            // in the comparison.
            params.insert(QStringLiteral("k%1").arg(i - at), m_values.value(rowOfKey.value(keys.at(i)), keyColumn));
        }
        QSqlQuery q = m_db->run(QStringLiteral("SELECT %1 FROM %3 WHERE %2 IN (%4)")
                                    .arg(columns, quoted(key), table, holders.join(QStringLiteral(", "))),
                                params);
        const QSqlRecord record = q.record();
        // With SELECT * the positions are looked up by name; otherwise the statement lists the key
        // first and the version second.
        const int storedKey = values ? record.indexOf(key) : 0;
        const int storedVersion = values ? record.indexOf(versionField()) : 1;
        // The dataset's column of each stored one (a column read twice, a join, is no value of
        // the row's own).
        QVector<int> columnOf(record.count(), -1);
        for (int i = 0; i < record.count(); ++i) {
            const int c = fieldIndex(record.fieldName(i));
            if (c >= 0 && m_fieldIndex.value(m_fields.at(c)) == c)
                columnOf[i] = c;
        }
        while (q.next()) {
            const auto found = rowOfKey.constFind(valueToString(q.value(storedKey)));
            if (found == rowOfKey.cend())
                continue;
            const int r = found.value();
            // Only a row without changes takes all stored values. A changed or appended one takes
            // the version alone, so the user's input stays.
            const bool all = values && statusOf(r) == RowStatus::Unchanged;
            const QVector<QVariant> before = all ? m_values.row(r) : QVector<QVariant>();
            if (taken && (all || versionColumn >= 0)) {
                const int original = m_edits.original.at(r);
                taken->append({r, all, all ? before : QVector<QVariant>{m_values.value(r, versionColumn)}, original,
                               original >= 0 && versionColumn >= 0 ? m_edits.originals.at(original).at(versionColumn)
                                                                   : QVariant()});
            }
            if (all) {
                // A row that stands as read takes every value as stored.
                for (int i = 0; i < record.count(); ++i)
                    if (columnOf.at(i) >= 0)
                        m_values.setValue(r, columnOf.at(i), q.value(i));
                // Listeners hear of the row only if a value really differs from before.
                if (m_values.row(r) != before)
                    emit rowChanged(r);
                continue;
            }
            if (versionColumn < 0 || storedVersion < 0)
                continue;
            // The version as read moves with the stored one: a row appended or changed keeps its
            // other values as read apart from the values it holds.
            if (statusOf(r) != RowStatus::Unchanged && m_edits.original.at(r) < 0) {
                m_edits.original[r] = int(m_edits.originals.size());
                m_edits.originals.append(originalRow(r));
            }
            m_values.setValue(r, versionColumn, q.value(storedVersion));
            if (m_edits.original.at(r) >= 0)
                m_edits.originals[m_edits.original.at(r)][versionColumn] = q.value(storedVersion);
        }
        q.finish();
    }
}

void Query::updateBatch()
{
    if (!isActive())
        return;
    // Ends an edit in progress, so that its values belong to the batch.
    post();
    if (!hasPendingChanges())
        return;
    // Inside a transaction already under way the batch is written once, as a rerun would have to
    // repeat that transaction's earlier work too.
    if (m_db && !m_db->inTransaction()) {
        // A run that lost a deadlock or serialization failure to another workstation is run again,
        // from the rows as they were before it.
        m_db->writeRetrying([this] { writeBatch(); });
        return;
    }
    writeBatch();
}

void Query::writeBatch()
{
    const QString table = tableName();
    const QStringList columns = m_db ? m_db->columnsOf(table) : QStringList();
    if (columns.isEmpty())
        throw DbError(QStringLiteral("数据表不存在：%1").arg(table), {}, m_sql);
    const QString key = keyField();

    // If the surrounding transaction fails, the dataset returns to what it held before this write,
    // so the user's input is still there to be saved again.
    const RowStore valuesBefore = m_values;
    const Edits editsBefore = m_edits;
    const QVector<Deleted> deletedBefore = m_deleted;
    const int currentBefore = m_current;

    Transaction transaction(*m_db);
    // Registered before the rule and the writes, so whatever they change in the rows is undone
    // too. The copies are held by value, since the rollback may come long after this method has
    // returned.
    m_db->onRollback([self = QPointer<Query>(this), valuesBefore, editsBefore, deletedBefore, currentBefore] {
        if (!self)
            return;
        emit self->aboutToReset();
        self->m_values = valuesBefore;
        self->m_edits = editsBefore;
        self->m_deleted = deletedBefore;
        self->m_current = std::min(currentBefore, self->m_values.rowCount() - 1);
        self->m_state = State::Browse;
        emit self->reset();
        self->rowMoved(self->m_current);
    });
    // The data layer's rule: what the rows name is stored, and what a record's change carries on.
    std::function<void()> afterWrite;
    if (writeRule()) {
        // The rule runs inside the transaction. Its second argument is true when the rows have not
        // changed since m_checkedRevision was taken.
        afterWrite = writeRule()(*this, m_checkedRevision == m_revision);
        post();  // what the rule took into the rows is written with them
    }
    applyBatch(table, key, columns);
    // Called when new rows already hold the keys and versions the database gave them, and while
    // m_edits still tells what was changed.
    if (afterWrite)
        afterWrite();
    // Cleared before the commit, not after it, so that edits put back by a rollback are not wiped
    // again. From here each row counts as read.
    m_edits = {};
    m_edits.status.fill(quint8(RowStatus::Unchanged), m_values.rowCount());
    m_edits.original.fill(-1, m_values.rowCount());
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
    // From the end backwards, so a removal does not shift the rows still to be visited.
    for (int r = m_values.rowCount() - 1; r >= 0; --r) {
        const RowStatus status = statusOf(r);
        if (status == RowStatus::Inserted) {
            m_values.removeRow(r);
            removeStatus(r);
        } else if (status == RowStatus::Modified) {
            m_values.setRow(r, originalRow(r));
        }
    }
    // Newest first, which undoes the shifts of position. Of A, B, C, removing A and then B notes
    // position 0 twice; B put back at 0 gives B, C, and A at 0 gives A, B, C.
    for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it) {
        // The place noted can lie beyond the end by now, for instance when appended rows stood
        // before it.
        const int at = std::min(it->position, m_values.rowCount());
        m_values.insertRow(at, it->original);
        m_edits.status.insert(at, quint8(RowStatus::Unchanged));
        m_edits.original.insert(at, -1);
    }
    m_edits.status.fill(quint8(RowStatus::Unchanged));
    m_edits.original.fill(-1);
    // Not before this point: the restored rows above were read from these copies.
    m_edits.originals.clear();
    m_edits.typed.clear();
    m_deleted.clear();
    m_current = m_values.isEmpty() ? -1 : std::clamp(m_current, 0, m_values.rowCount() - 1);
    m_eof = m_values.isEmpty();
    emit reset();
    rowMoved(m_current);
}

#pragma once
#include "Database.h"
#include "RowStore.h"

#include <QBitArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>


class Query;

// One column of the current row of a Query, read and written by name.
class Field {
public:
    Field(Query* query, int column) : m_query(query), m_column(column) {}
    QVariant value() const;
    bool isNull() const;
    QString asString() const;  // null reads as ""
    int asInteger() const;     // null reads as 0
    qint64 asLargeInt() const;
    double asFloat() const;    // null reads as 0
    bool asBoolean() const;    // any non-zero number is true
    void setValue(const QVariant& value) const;
    QString name() const;

private:
    Query* m_query;
    int m_column;
};

// The dataset of the program: SQL text with ":name" parameters, opened into memory, navigated by
// a current row, read and written by field name. Edits stay in memory until updateBatch() writes
// them (INSERT, UPDATE, DELETE by the table's key, in one transaction) or cancelBatch() drops them.
class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class RowStatus { Unchanged, Modified, Inserted };

    explicit Query(Database* db = nullptr, QObject* parent = nullptr);

    void setDatabase(Database* db);
    Database* database() const { return m_db; }

    // SQL text and parameters. Changing the text drops the parameters.
    void setSql(const QString& sql);
    void addSql(const QString& line);
    QString sql() const { return m_sql; }
    void setParam(const QString& name, const QVariant& value);
    void setParams(const QVariantMap& params);
    QVariantMap params() const { return m_params; }

    // Runs the select and loads every row; the cursor stands on the first row.
    void open();
    void open(const QString& sql, const QVariantMap& params = {});
    // Runs a statement that returns no rows; returns the number of rows changed.
    int execSql();
    int execSql(const QString& sql, const QVariantMap& params = {});
    void close();
    // Closes, clears the SQL text and the parameters.
    void clear();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Table written by updateBatch; by default the first table after "from" in the SQL text.
    void setTableName(const QString& table) { m_table = table.toLower(); }
    QString tableName() const;
    // Key column that identifies rows for UPDATE and DELETE; by default the table's primary key.
    void setKeyField(const QString& field) { m_keyField = field.toLower(); }
    QString keyField() const;

    // Navigation.
    bool first();
    bool last();
    bool next();
    bool prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_values.isEmpty(); }
    int recordCount() const { return m_values.rowCount(); }
    int row() const { return m_current; }  // 0-based, -1 when empty
    void setRow(int row);
    // While one stands, the current row's moves are told once, as the last ends: currentRowChanged
    // with the row current then. Work that passes over rows on its way (a row dropped, then the
    // first one taken) has what shows the current row shown once, where it ends.
    class RowMovesHeld {
    public:
        explicit RowMovesHeld(Query& query);
        ~RowMovesHeld() noexcept(false);
        RowMovesHeld(const RowMovesHeld&) = delete;
        RowMovesHeld& operator=(const RowMovesHeld&) = delete;

    private:
        QPointer<Query> m_query;
        int m_uncaught;
    };
    // Moves to the first row whose field equals the value; true when found.
    bool locate(const QString& field, const QVariant& value);

    // Fields of the current row.
    QStringList fieldNames() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(const QString& name) const;  // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    Field field(const QString& name);
    QVariant value(const QString& name) const;
    QString str(const QString& name) const { return valueToString(value(name)); }
    void setValue(const QString& name, const QVariant& value);
    // The value of the current row as it was read or last written (null for an appended row).
    QVariant originalValue(const QString& name) const;

    // Any row by position (for grids).
    QVariant valueAt(int row, int column) const;
    QVariant cell(int row, int column) const { return m_values.value(row, column); }
    // Any row's value as it was read or last written (null for an appended row).
    QVariant originalCell(int row, int column) const;
    // The values of every row as they stand, for passes over many rows (types, texts and figures
    // read without making a value of each cell).
    const RowStore& rows() const { return m_values; }
    void setValueAt(int row, int column, const QVariant& value);
    // The same for a value the user typed into the cell (a grid cell, a bound edit): the cell is
    // the user's until the program writes it again or the batch is written (typedCell).
    void setTypedValueAt(int row, int column, const QVariant& value);
    void setTypedValue(const QString& name, const QVariant& value);
    bool typedCell(int row, int column) const;
    RowStatus rowStatus(int row) const;
    // The rows taken out since the batch was last written, which the next batch deletes: how many,
    // and a cell of one as it was read.
    int removedCount() const { return int(m_deleted.size()); }
    QVariant removedCell(int removed, int column) const;

    // Batch editing in memory.
    void append();
    // Appends a row holding `values` (by field index; missing ones null) and posts it: what
    // append(), a setValueAt() for every field and post() do, in one step, for filling a result.
    void appendRow(const QVector<QVariant>& values);
    // The same for `count` values pointed at: a large result appends its rows without copying
    // the values it keeps.
    void appendRow(const QVariant* const* values, int count);
    // A text of field `column` as the dataset keeps it (RowStore::keptText): a result that shows
    // one text on many rows appends it without it being looked up again for each.
    QVariant keptText(int column, const QString& text) { return m_values.keptText(column, text); }
    void edit();
    void post();
    void cancel();
    void remove();
    bool hasPendingChanges() const;
    // Whether updateBatch() would write anything: a row appended or deleted, or a changed row
    // holding another value than it was read with in a column of the table (not its version).
    // An edit that put back what was read, or touched only columns the table does not have,
    // writes nothing.
    bool hasChangesToWrite() const;
    // Writes the pending changes. A row of a table that carries a row version (versionField) is
    // updated and deleted only as it was read: the statement names the version the row was read
    // with and must change the row; when another connection changed or deleted it meanwhile,
    // nothing is written and DbError (cause Changed or Gone) is thrown. A table without versions
    // still refuses a row that is gone. Written outside any transaction, the batch is written in one
    // of its own, run again when it lost a deadlock or a serialization failure to another
    // workstation (Database::writeRetrying); inside one, the transaction's runner runs it again.
    void updateBatch();
    void cancelBatch();

    // The column in which a table keeps its row version, raised by every write of the row.
    static QString versionField() { return QStringLiteral("rowver"); }
    // Reads row `row` again as it is stored, by its key (locked for the rest of the transaction
    // when `lock`): its values become the read ones, with no pending change. A row that is no
    // longer stored leaves the dataset (not as a deletion to write); false then.
    bool refreshRow(int row, bool lock = false);
    // Takes row `row` out of the dataset as though it had never been read: nothing is written for
    // it (not a deletion). For a row that no longer belongs to what the dataset shows.
    void dropRow(int row);
    // Keeps only the rows for which `keep` (given a row's position) is true, the others taken out
    // as dropRow takes one, in one pass; the current row is the first kept at or after it.
    void keepRows(const std::function<bool(int row)>& keep);
    // Reads the stored versions of every row (or of row `row` alone) again, leaving everything else
    // as it stands: after other statements of the same transaction wrote the rows.
    void refreshVersions(int row = -1);
    // Reads every row again as stored, by its key, a few hundred rows to a statement: a row with
    // no pending change takes every value the table stores (what other statements of the same
    // transaction wrote, copies taken at a save included), a changed or appended one its version
    // alone, as refreshVersions. Rows no longer stored stay as they are, and so does the current
    // row.
    void refreshStored();

    // The columns of `table` that copy another record beside its code (a name, a vehicle's phone):
    // the writes of that record keep them in step on stored rows, leaving the rows' versions as
    // they stand (an account set made by an earlier version moved them). A row whose version moved
    // only by such copies is not another workstation's change of what this dataset holds:
    // updateBatch takes the stored copies into it (see takeStoredCopies) and writes it. Set once
    // at start-up by the program's data layer.
    static void setCopyColumns(const QString& table, const QStringList& columns);
    static QStringList copyColumns(const QString& table);
    // Of those, the ones that copy the record whose code `code` (a column of `table`) stores (a
    // partner's name beside the partner's code). They go with their code: a write that changes a
    // row's code writes them with it, as the row holds them (the copies of the record the code
    // names now, taken at the write), also where they still read as the row was read, so that no
    // stored row holds a code beside copies that a rename of the record it named before carried
    // onto it meanwhile. Set once at start-up by the program's data layer.
    static void setCopiesOfCode(const QString& table, const QString& code, const QStringList& copies);
    static QStringList copiesOfCode(const QString& table, const QString& code);
    // The value of a column of a row as it was read; nullopt for a column that was not read.
    using ReadValue = std::function<std::optional<QVariant>(const QString& column)>;
    // The one rule by which a write that finds a row's version moved tells a rename from a change:
    // true when `stored` (a row of `table` as stored now) differs from the row as read (`read`)
    // in copy columns of the table and its version and in no other column read, a copy among
    // them. The row then counts as the row as read. False also when only the version moved (a
    // write of the row itself) or nothing differs.
    static bool movedOnlyByCopies(const QString& table, const QSqlRecord& stored, const ReadValue& read);
    // Inside a write transaction: the row of `table` whose `key` is `keyValue`, read as stored
    // and locked for the rest of the transaction, when movedOnlyByCopies holds for it; nullopt
    // otherwise (also when the row is gone). Every write that compares a row's version by itself
    // asks this when the version differs from the one it read, and goes on over the stored
    // version (taking the stored copies) when it gets a row.
    static std::optional<QSqlRecord> storedMovedOnlyByCopies(Database& db, const QString& table, const QString& key,
                                                             const QVariant& keyValue, const ReadValue& read);
    // The values of row `row` as read, for the two above.
    ReadValue readValues(int row) const;
    // When row `row`, as stored now (`stored`, read by its key), differs from the row as read in
    // copy columns and its version and nothing else: takes the stored copies as read, and as the
    // row's values where the row holds them unchanged (a copy the user changed stays the user's,
    // and so does a copy beside a code the row changes: copiesOfCode), and the stored version,
    // and returns true. Otherwise (also when only the version moved: a write of the row itself)
    // changes nothing and returns false.
    bool takeStoredCopies(int row, const QSqlRecord& stored);
    // The data layer's part of every batch write, set once at start-up: called inside
    // updateBatch's transaction before any row is written, with whether the rows as they stand were
    // already checked (markChecked); what it returns runs once the rows are written, in the same
    // transaction. It may refuse by throwing.
    using WriteRule = std::function<std::function<void()>(Query& rows, bool checked)>;
    static void setWriteRule(WriteRule rule);
    // The rows as they stand now were checked by the data layer within the write's transaction:
    // until they change again, updateBatch does not ask for the check once more.
    void markChecked() { m_checkedRevision = m_revision; }

    static QString valueToString(const QVariant& value);
    // True for the number types the drivers return.
    static bool isNumeric(const QVariant& value) { return isNumericType(value.typeId()); }
    static bool isNumericType(int typeId);
    // A flag as stored: any non-zero number, or the texts "true" and non-zero numbers, is true.
    static bool isTrue(const QVariant& value);

signals:
    void aboutToReset();
    void reset();                 // opened, closed, batch cancelled
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);

private:
    friend class Field;
    // A row taken out, to be deleted by the next batch: its values as read, and where it stood.
    struct Deleted {
        QVector<QVariant> original;
        int position;
    };
    // What the rows hold beside their values: for each row its status and, once it was changed,
    // the number of its values as read among m_originals (-1: none kept; the values as read are
    // the values, or nulls for an appended row).
    struct Edits {
        QList<quint8> status;
        QList<qint32> original;
        QList<QVector<QVariant>> originals;
        // The cells the user typed, by the number of their row's values as read.
        QHash<qint32, QBitArray> typed;
    };

    int requireField(const QString& name) const;
    void requireRow() const;
    void setCurrent(int row);
    // Tells the move of the current row to `row`, or notes it while a RowMovesHeld stands.
    void rowMoved(int row);
    RowStatus statusOf(int row) const { return RowStatus(m_edits.status.at(row)); }
    QVector<QVariant> originalRow(int row) const;
    // Keeps the row's values as read before its first change, and marks it changed.
    void keepOriginal(int row);
    void appendStatus(RowStatus status);
    // Appends a row as `append` writes it into the values, with the status and signals of a row appended.
    template <class Append>
    void appendWith(const Append& append);
    void removeStatus(int row);
    void writeBatch();  // updateBatch's one run, in a transaction of its own or the caller's
    void applyBatch(const QString& table, const QString& key, const QStringList& columns);
    // refreshVersions (`values` false) and refreshStored (true), over every row or row `only`.
    void takeStored(int only, bool values);
    // The values of a row as read (`original`), by column name.
    ReadValue readOf(const QVector<QVariant>& original) const;
    // The columns of a row (as it stands, `values`, and as read, `original`) that copy the record
    // of a code the row changes (copiesOfCode).
    QList<int> copiesOfChangedCodes(const QString& table, const QVector<QVariant>& values,
                                    const QVector<QVariant>& original) const;
    // The stored row of `keyValue`, locked, when it differs from `original` only in copy columns
    // and its version (the version it holds is returned); nullopt otherwise (also when gone).
    std::optional<QSqlRecord> storedWithOtherCopies(const QString& table, const QString& key, const QVariant& keyValue,
                                                    const QVector<QVariant>& original) const;

    QPointer<Database> m_db;
    QString m_sql;
    QVariantMap m_params;
    QString m_table;
    QString m_keyField;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex;
    RowStore m_values;
    Edits m_edits;
    QVector<Deleted> m_deleted;
    QVector<QVariant> m_beforeEdit;
    int m_current = -1;
    int m_rowMovesHeld = 0;
    bool m_rowMovePending = false;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    // Raised by every change of the rows; the revision the data layer's check saw.
    quint64 m_revision = 0;
    quint64 m_checkedRevision = ~quint64(0);
};

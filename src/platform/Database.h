#pragma once
#include "DbError.h"
#include "Dialect.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

// One connection to an account set or to the register of account sets.
//
// A connection text names the back end and the database:
//   "sqlite:<folder>/<name>"                      the file <folder>/<name>.db
//   "pg:host=<h>;port=<p>;user=<u>;dbname=<name>" a PostgreSQL database (password from the
//                                                 user's pgpass file, never from the text)
// Everything a user typed reaches SQL as a bound value: statements take ":name" placeholders
// and a map of values.
//
// A PostgreSQL connection that the server dropped (a restart, a network fault, a terminated
// backend) is reopened with the same parameters and session settings on the next statement, which
// runs once more on the new connection. Inside a transaction the statement fails instead (the
// transaction is lost with the old connection, and its rollback restores the datasets), and the
// next statement after it reconnects.
class Database : public QObject {
    Q_OBJECT
public:
    enum class OpenMode { Existing, Create, ReadOnly };

    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    // Opens the database named by a connection text; throws DbError on failure.
    void open(const QString& connectionText, OpenMode mode = OpenMode::Existing);
    // Opens one SQLite file by its exact path (template and backup files have no ".db"). Opened to
    // be written (Existing, Create), a file that cannot be written, in a folder that cannot be
    // written, is refused before SQLite touches it, so no side file (-wal, -shm) is left behind.
    void openSqliteFile(const QString& path, OpenMode mode = OpenMode::Existing);
    // Refuses (DbError, cause ReadOnly) an open database that cannot be written: a read-only file
    // or connection, a read-only PostgreSQL database or server. On refusal the connection is closed
    // and the side files this open made are removed.
    void requireWritable();
    void close();
    bool isOpen() const;

    QString connectionText() const { return m_connectionText; }
    Dialect dialect() const { return m_dialect; }
    // Name of the database: the SQLite file path, or the PostgreSQL database name.
    QString databaseName() const;
    QSqlDatabase handle() const;

    // Runs one statement and returns the executed query (positioned before the first row).
    QSqlQuery run(const QString& sql, const QVariantMap& params = {});
    // Runs one statement and hands the executed query to `rows`, which reads what it needs of it;
    // both run where the statement waits for its answer (off the windows' thread inside a piece of
    // work under the wait box). Run again from the start, on a new connection, when the server
    // connection was lost.
    using RowReader = std::function<void(QSqlQuery&)>;
    void read(const QString& sql, const QVariantMap& params, const RowReader& rows);
    // Runs one statement and returns the number of rows it changed.
    int exec(const QString& sql, const QVariantMap& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    // Runs several statements in order (no values bound).
    void execAll(const QStringList& statements);

    // Transactions. begin/commit nest: only the outermost pair reaches the database; a rollback at
    // any depth undoes the whole transaction. Use Transaction for an exception-safe guard.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }
    // Called once if the outermost transaction is rolled back (datasets restore their rows).
    void onRollback(std::function<void()> undo);

    // Runs a write, `write` opening and committing its own transaction, and runs it again when it
    // lost a deadlock or a serialization failure to another workstation, as WriteRuns tells.
    void writeRetrying(const std::function<void()>& write);
    // How many runs a write is given in all.
    static constexpr int ConflictRuns = 5;

    // An outermost transaction on the windows' thread is a write under way: it runs under the wait
    // box as reads do (its statements wait for their answer off the windows' thread, so that a wait
    // for another workstation's lock, up to the busy timeout on SQLite or the lock timeout on
    // PostgreSQL, shows the box and keeps the windows painted; what is clicked meanwhile is
    // dropped, and what is typed lands after the write), and no message box is shown while it is
    // open: what the work asks to show is shown once it has ended, after its rollback or commit
    // (see Messages).
    //
    // Told true when an outermost transaction starts and false when it ends, so that the program
    // shows that a save is at work. One hook for every connection; returns the hook it replaces.
    static std::function<void(bool busy)> setBusyHook(std::function<void(bool busy)> hook);

    // A stand-in for a fault of the machine, for tests: called with the statement's text before
    // each statement runs (answered false) and once its answer is in (answered true), on every
    // connection. A DbError it throws is that statement's: thrown before, the statement never ran;
    // thrown after, it ran (a COMMIT committed) but its answer was lost.
    using FaultHook = std::function<void(Database& db, const QString& sql, bool answered)>;
    static void setFaultHook(FaultHook hook);

    // Dialect differences.
    QString likeOperator() const;                 // case-insensitive LIKE
    // Appended to a select inside a write transaction, so that the rows it reads stay as read until
    // the transaction ends: " for update" on PostgreSQL; nothing on SQLite, where the write
    // transaction (BEGIN IMMEDIATE) holds the lock of the whole database from its start.
    QString lockRows() const;
    // A pattern for likeOperator() in which "%" and "_" are the wildcards and every other
    // character, a backslash too, stands for itself, on either back end.
    QString likePattern(const QString& pattern) const;
    QStringList columnsOf(const QString& table);  // lower-case column names, cached
    void forgetColumns();                         // after the schema changed: read them anew
    QString primaryKeyOf(const QString& table);   // first primary-key column, cached
    bool tableExists(const QString& table);

    // Names of the ":name" placeholders of a statement, in order, outside quoted text.
    static QStringList placeholderNames(const QString& sql);
    // Values are bound in the form both drivers read back the same way (no text holds a NUL
    // character: PostgreSQL refuses it, and SQLite would cut the text there).
    static QVariant bindable(const QVariant& value);

    // How long a statement waits for another connection's lock before it fails.
    static constexpr int LockWaitMilliseconds = 10000;

private:
    friend class WriteRuns;
    void configureSqlite(bool readOnly);
    void configurePostgres();
    QSqlQuery runStatement(const QString& sql, const QVariantMap& params, bool mayReconnect,
                           const RowReader* rows = nullptr);
    QSqlQuery execute(const QString& sql, const QVariantMap& params, const RowReader* rows = nullptr);
    bool connectionGone(const DbError& error);
    void reconnect();
    void setBusy(bool busy);
    void startWrite();
    void endWrite();
    void removeNewSideFiles();
    void bindAll(QSqlQuery& query, const QString& sql, const QVariantMap& params);
    [[noreturn]] void fail(const QSqlError& error, const QString& sql) const;

    QString m_connectionName;
    QString m_connectionText;
    Dialect m_dialect = Dialect::SQLite;
    bool m_reconnectable = false;  // a PostgreSQL connection that was open and not closed by us
    bool m_busy = false;
    bool m_keepWriteHold = false;  // writeRetrying holds the wait box and messages over its runs
    struct WriteHold;                       // the wait box and held messages of a write under way
    std::unique_ptr<WriteHold> m_writeHold;
    QStringList m_newSideFiles;    // SQLite side files that did not exist before this open
    int m_depth = 0;
    bool m_rollbackOnly = false;
    std::vector<std::function<void()>> m_undo;
    std::vector<QSqlQuery> m_failedInTransaction;  // statements that failed in the open transaction
    QHash<QString, QStringList> m_columns;
    QHash<QString, QString> m_keys;
};

// The runs of one write that is run again when it lost a deadlock or a serialization failure to
// another workstation (DbError::isConflict): the server undid that run, and its rollback put the
// datasets back as they were before it. Up to Database::ConflictRuns runs in all, each after a
// short pause of random length, so that the workstations that met do not meet again; the error of
// the last goes to the caller, who tells the clerk. The wait box stays up over the runs, and of the
// boxes a run asked to show only those of the last are shown, once it has ended. Inside a
// transaction nothing is run again: the transaction that lost is the outer one, run again by its
// own runner. Written around the run, its body left as it stands:
//     for (WriteRuns runs(db);;) try {
//         Transaction transaction(db);
//         ...
//         transaction.commit();
//         return true;
//     } catch (const DbError& e) {
//         if (runs.again(e))
//             continue;
//         ... tell the clerk ...
//     }
class WriteRuns {
public:
    explicit WriteRuns(Database& db);
    ~WriteRuns();
    WriteRuns(const WriteRuns&) = delete;
    WriteRuns& operator=(const WriteRuns&) = delete;
    // After a run failed with `error`: true when the write is to run again (the pause is over, and
    // what the failed run asked to show is dropped); false when the error is the caller's to tell,
    // with the wait box and the hold of the messages ended.
    bool again(const DbError& error);

private:
    void end();

    Database& m_db;
    bool m_holding = false;  // this runner keeps the wait box and the messages held
    int m_run = 1;
    int m_held = 0;          // boxes held before the run under way
};

// Exception-safe transaction: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.begin(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit()
    {
        m_done = true;
        m_db.commit();
    }

private:
    Database& m_db;
    bool m_done = false;
};

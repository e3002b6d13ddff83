#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class Database;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

// Steps through the rows of a statement reading each column by index
// as a number or as text, without a value object per column: on SQLite straight from the library,
// on other back ends through QSqlQuery. For the scans that read every line of the account set.
class RowScan {
public:
    RowScan(Database* db, const QString& sql);
    // The values named :name in the statement bound from `params` as Database::run binds them.
    RowScan(Database* db, const QString& sql, const QVariantMap& params);
    // On a connection of SQLite's own (SqliteReader), the numbers bound to ?1, ?2, … in order.
    RowScan(sqlite3* connection, const QString& sql, const std::vector<qint64>& values = {});
    // On a connection of SQLite's own, the values named :name bound from `params`.
    RowScan(sqlite3* connection, const QString& sql, const QVariantMap& params);
    ~RowScan();
    RowScan(const RowScan&) = delete;
    RowScan& operator=(const RowScan&) = delete;

    bool next();
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The column's text as UTF-8, valid until the next row.
    QByteArrayView utf8(int column) const;
    // A code or number column's text as UTF-8 up to its first zero byte, which such a text does
    // not hold; a null view for a null (an empty text is not). Valid until the next row. On SQLite
    // one call into it, where utf8 and isNull take two each: it counts on a scan of millions of rows.
    QByteArrayView code(int column) const;

private:
    void prepare(sqlite3* connection, const QString& sql);
    void bind(const QString& sql, const QVariantMap& params);

    sqlite3_stmt* m_statement = nullptr;
    bool m_stepped = false;  // the statement has been stepped once
    std::unique_ptr<QSqlQuery> m_query;
    mutable std::vector<QByteArray> m_texts;
};

// A read-only connection of its own to the SQLite file of an open database, for a scan on another
// thread beside the database's connection (SQLite lets many connections read at once). Each
// connection reads the rows committed when its statement starts.
class SqliteReader {
public:
    // The file to open beside `db`, or empty when there is none to share: another back end, a
    // database in memory, or a transaction at work on the connection (another connection would not
    // see its writes).
    static QByteArray sharedFile(Database* db);
    // Throws DbError when the file cannot be opened.
    explicit SqliteReader(const QByteArray& file);
    ~SqliteReader();
    SqliteReader(const SqliteReader&) = delete;
    SqliteReader& operator=(const SqliteReader&) = delete;

    sqlite3* connection() const { return m_connection; }

private:
    sqlite3* m_connection = nullptr;
};

// Runs work(0) … work(n - 1) at once and returns when all are done; the first failure is thrown
// again. work(1) … work(n - 1) run on threads of their own, work(0) where a call that waits runs
// (WaitBox::whileWaiting): on the calling thread, but under the wait box on the windows' thread off
// it, so that the windows' thread only waits for the parts and keeps the box painted. No part may
// use the database's connection: a part reads over a SqliteReader of its own, or what was read
// before.
void InParallel(int n, const std::function<void(int)>& work);
// Runs work(0) … work(n - 1) at once on threads of their own while the calling thread runs `here`
// (which may use the database's connection), and returns when all are done, the calling thread
// waiting awake (the wait box kept painted); the first failure, that of `here` before the parts',
// is thrown again.
void InParallelBeside(int n, const std::function<void(int)>& work, const std::function<void()>& here);
// Runs run(first, last) over the items 0 … count - 1 cut into ThreadsFor(count, perThread) runs
// of neighbouring items [first, last), each run at once with the others (InParallel).
void InParallelRuns(size_t count, qint64 perThread, const std::function<void(size_t first, size_t last)>& run);
// How many threads share `items` of work at `perThread` each: one for a small piece, a few at most
// (the machine is shared).
int ThreadsFor(qint64 items, qint64 perThread);

/*
 * Reads the rows of a statement forward, one next() at a time, and runs work in parallel threads.
 * A scan steps SQLite's own statement when the database exposes that handle and otherwise goes
 * through a QSqlQuery, with the same accessors over both. SqliteReader opens a separate read-only
 * connection to the file that sharedFile names, and a RowScan can be built straight on such a
 * connection. The helpers at the end split work into parts, wait for them while the wait box stays
 * alive, and pass a failure on to the caller.
 */
#include "RowScan.h"

#include "Database.h"
#include "DbError.h"
#include "WaitBox.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

namespace {
// Gives null for another dialect or a driver handle of another type, which sends the constructors
// to QSqlQuery instead.
sqlite3* sqliteHandle(Database* db)
{
    if (db->dialect() != Dialect::SQLite)
        return nullptr;
    const QVariant handle = db->handle().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant stores the pointer itself, so constData() points to a pointer and is
    // dereferenced once.
    return *static_cast<sqlite3* const*>(handle.constData());
}
} // namespace

RowScan::RowScan(Database* db, const QString& sql)
{
    if (sqlite3* h = sqliteHandle(db)) {
        prepare(h, sql);
        return;
    }
    m_query = std::make_unique<QSqlQuery>(db->run(sql));
}

RowScan::RowScan(Database* db, const QString& sql, const QVariantMap& params)
{
    if (sqlite3* h = sqliteHandle(db)) {
        prepare(h, sql);
        bind(sql, params);
        return;
    }
    m_query = std::make_unique<QSqlQuery>(db->run(sql, params));
}

void RowScan::bind(const QString& sql, const QVariantMap& params)
{
    for (const QString& name : Database::placeholderNames(sql)) {
        const int index = sqlite3_bind_parameter_index(m_statement, (QLatin1Char(':') + name).toUtf8().constData());
        // Index 0 means SQLite knows no parameter of that name in the statement, so there is
        // nothing to bind.
        if (index == 0 || sqlite3_bind_parameter_count(m_statement) < index)
            continue;
        const auto it = params.constFind(name);
        if (it == params.constEnd()) {
            // bind runs inside a constructor, and a constructor that throws gets no destructor
            // call, so the statement has to be finalized here.
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            throw DbError(QStringLiteral("参数 %1 没有值").arg(name), {}, sql);
        }
        const QVariant value = Database::bindable(*it);
        // A null of whatever type is routed to the UnknownType case and bound as NULL, not as 0 or
        // an empty text.
        switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
        case QMetaType::UnknownType:
            sqlite3_bind_null(m_statement, index);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(m_statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(m_statement, index, value.toDouble());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array is gone before
            // the first step.
            sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

RowScan::RowScan(sqlite3* connection, const QString& sql, const std::vector<qint64>& values)
{
    prepare(connection, sql);
    // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
    for (size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_int64(m_statement, int(i) + 1, values[i]);
}

RowScan::RowScan(sqlite3* connection, const QString& sql, const QVariantMap& params)
{
    prepare(connection, sql);
    bind(sql, params);
}

void RowScan::prepare(sqlite3* connection, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw DbError(QString::fromUtf8(sqlite3_errmsg(connection)), {}, sql);
    }
}

RowScan::~RowScan()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
}

// Moves to the next row and must be called before the first one is read. Once it has returned
// false the scan is over: stepping SQLite again would start the statement afresh.
bool RowScan::next()
{
    WaitBox::keepAlive();
    if (m_statement) {
        int rc = SQLITE_OK;
        if (m_stepped) {
            rc = sqlite3_step(m_statement);
        } else {
            // The first step does what the statement does before its first row (a sort, a
            // grouping, a wait for another's lock): under the wait box it waits off the windows'
            // thread, as a statement run through the database does.
            m_stepped = true;
            WaitBox::whileWaiting([&] { rc = sqlite3_step(m_statement); });
        }
        if (rc == SQLITE_ROW)
            return true;
        // Only SQLITE_DONE is a normal end; a lock or read error throws, so a cut-off result can't
        // pass for a complete one.
        if (rc != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement))));
        return false;
    }
    // Views that utf8() or code() gave for the previous row end here.
    m_texts.clear();
    return m_query->next();
}

bool RowScan::isNull(int column) const
{
    // On the SQLite path, ask this before reading the column as another type, because
    // sqlite3_column_type is undefined after a conversion.
    return m_statement ? sqlite3_column_type(m_statement, column) == SQLITE_NULL : m_query->isNull(column);
}

qint64 RowScan::integer(int column) const
{
    // A number stored as text ("12") reads as its value, as QVariant's conversion does; a real
    // number as its whole part.
    if (m_statement)
        return sqlite3_column_int64(m_statement, column);
    return m_query->value(column).toLongLong();
}

double RowScan::real(int column) const
{
    return m_statement ? sqlite3_column_double(m_statement, column) : m_query->value(column).toDouble();
}

// The view borrows its bytes, from SQLite or from m_texts, so copy them if they must outlive the
// row. NULL gives a null view.
QByteArrayView RowScan::utf8(int column) const
{
    if (m_statement) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        // The text is fetched first, so that the byte count is that of its UTF-8 form.
        return text ? QByteArrayView(text, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
    }
    if (m_texts.size() <= size_t(column))
        m_texts.resize(size_t(column) + 1);
    m_texts[size_t(column)] = m_query->value(column).toString().toUtf8();
    return m_texts[size_t(column)];
}

// Reads like utf8() but stops at the first zero byte: a stored "ab", zero byte, "cd" gives 2 bytes
// here and 5 there.
QByteArrayView RowScan::code(int column) const
{
    if (m_statement) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return text ? QByteArrayView(text, qsizetype(std::strlen(text))) : QByteArrayView();
    }
    if (m_query->isNull(column))
        return {};
    const QByteArrayView text = utf8(column);
    // The column isn't NULL at this point, so an empty text becomes a non-null empty view that
    // callers can tell from NULL.
    if (text.isNull())
        return QByteArrayView("", 0);
    const qsizetype end = text.indexOf('\0');
    return end < 0 ? text : text.first(end);
}

// An empty result means that a second connection can't stand in for this one. Inside a transaction
// it would miss the uncommitted rows, and an in-memory database has no file name.
QByteArray SqliteReader::sharedFile(Database* db)
{
    sqlite3* h = sqliteHandle(db);
    if (!h || db->inTransaction() || !sqlite3_get_autocommit(h))
        return {};
    const char* file = sqlite3_db_filename(h, "main");
    return file ? QByteArray(file) : QByteArray();
}

SqliteReader::SqliteReader(const QByteArray& file)
{
    // NOMUTEX leaves out SQLite's own locking, so a connection may be used by only one thread at a
    // time.
    const int rc = sqlite3_open_v2(file.constData(), &m_connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = m_connection ? QString::fromUtf8(sqlite3_errmsg(m_connection))
                                             : QString::fromUtf8(sqlite3_errstr(rc));
        // A failed open can still leave a connection object, which has to be closed after its
        // message is read.
        sqlite3_close(m_connection);
        m_connection = nullptr;
        throw DbError(message);
    }
    sqlite3_busy_timeout(m_connection, Database::LockWaitMilliseconds);
}

SqliteReader::~SqliteReader()
{
    if (m_connection)
        sqlite3_close(m_connection);
}

// One thread per full perThread items, between 1 and 4 and no more than the cores: 2500 items at
// 1000 each give 2. perThread must not be 0.
int ThreadsFor(qint64 items, qint64 perThread)
{
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<qint64>(items / perThread, 1, std::min(4, cores)));
}

void InParallelRuns(size_t count, qint64 perThread, const std::function<void(size_t first, size_t last)>& run)
{
    const int parts = ThreadsFor(qint64(count), perThread);
    InParallel(parts, [&](int part) {
        // Each run starts where the one before ends, so no item is lost or doubled: 10 items in 3
        // parts give 0-3, 3-6 and 6-10, the end excluded. With no items, run is called once with 0
        // and 0.
        run(count * size_t(part) / size_t(parts), count * size_t(part + 1) / size_t(parts));
    });
}

namespace {
// Runs onThread(0) … onThread(count - 1) on threads of their own and here() on the calling thread,
// and returns when all are done; the first failure (here's first) is thrown again.
void runAtOnce(int count, const std::function<void(int)>& onThread, const std::function<void()>& here)
{
    count = std::max(count, 0);
    // Slot 0 belongs to here() and slot i + 1 to thread i, so no two threads write the same one
    // and no lock is needed.
    std::vector<std::exception_ptr> failures(size_t(count) + 1);
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable finished;
    int running = count;
    for (int i = 0; i < count; ++i) {
        // i is copied because the loop moves on; the rest is captured by reference, so this call
        // must not return before the threads end.
        threads.emplace_back([&, i] {
            try {
                onThread(i);
            } catch (...) {
                failures[size_t(i) + 1] = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                --running;
            }
            finished.notify_one();
        });
    }
    // An exception leaving now would destroy joinable threads, which ends the program, so it is
    // kept until after the joins.
    try {
        here();
    } catch (...) {
        failures[0] = std::current_exception();
    }
    // The calling thread waits for the others awake, so that under the wait box the box comes up
    // and the windows stay painted however long the slowest part takes.
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(20), [&] { return running == 0; })) {
            // The lock is released while the box is served, so that finishing parts can count
            // themselves down.
            lock.unlock();
            try {
                WaitBox::keepAlive();
            } catch (...) {
                // The parts go on over what belongs to this call: they end before it does.
                if (!failures[0])
                    failures[0] = std::current_exception();
            }
            lock.lock();
        }
    }
    // A zero count says only that the work is done; a thread may still be in notify_one, so it is
    // joined before the condition variable goes.
    for (std::thread& t : threads)
        t.join();
    // First means the lowest slot, not the earliest in time; the other failures are dropped.
    for (const std::exception_ptr& f : failures)
        if (f)
            std::rethrow_exception(f);
}
} // namespace

// With n = 3, work(1) and work(2) get threads and work(0) belongs to the caller. With n of 1 or
// less no thread is started, yet work(0) still runs.
void InParallel(int n, const std::function<void(int)>& work)
{
    // The part of the calling thread is work too: on the windows' thread under the wait box it runs
    // where a call that waits runs, while this thread keeps the box painted.
    runAtOnce(n - 1, [&](int i) { work(i + 1); }, [&] { WaitBox::whileWaiting([&] { work(0); }); });
}

// Here all n parts get threads and here() runs directly on the calling thread, so n = 0 runs
// here() alone.
void InParallelBeside(int n, const std::function<void(int)>& work, const std::function<void()>& here)
{
    runAtOnce(n, work, here);
}

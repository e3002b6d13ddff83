/*
 * Delays SQL statements by a deadline that startWork sets and the SQL functions check on each
 * call. On SQLite the callbacks read two process-wide atomics; on PostgreSQL, plpgsql functions
 * read the single row of lc_until. defineHold must therefore come before startWork, whose update
 * needs that table.
 */
#include "SlowedStatements.h"

#include "Database.h"
#include "TestSupport.h"

#include <QSqlDriver>
#include <QTest>

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace {

std::atomic<qint64> g_until{0};  // steady-clock milliseconds until which the slowed statements wait
std::atomic<int> g_rowPause{5};  // the lateness of each row read meanwhile, in milliseconds

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void holdFunction(sqlite3_context* context, int, sqlite3_value**)
{
    // The deadline is shared, so waits don't add up: with 300 ms of work, a call at 100 ms sleeps
    // 200 ms and the next returns at once.
    const qint64 left = g_until.load() - nowMs();
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(left));
    sqlite3_result_int(context, 1);
}

void holdRowFunction(sqlite3_context* context, int, sqlite3_value**)
{
    if (g_until.load() > nowMs())
        std::this_thread::sleep_for(std::chrono::milliseconds(g_rowPause.load()));
    sqlite3_result_int(context, 1);
}

// Has the signature of an extension entry point, so it serves both the direct call and
// sqlite3_auto_extension.
int defineHoldFunctions(sqlite3* connection, const char**, const sqlite3_api_routines*)
{
    // Not flagged SQLITE_DETERMINISTIC, otherwise SQLite could evaluate the call once instead of
    // for each row.
    sqlite3_create_function_v2(connection, "lc_hold", 0, SQLITE_UTF8, nullptr, holdFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(connection, "lc_hold_row", 0, SQLITE_UTF8, nullptr, holdRowFunction, nullptr,
                               nullptr, nullptr);
    return SQLITE_OK;
}

} // namespace

void defineHold(Database& db)
{
    if (TestAccountSet::onPostgres()) {
        db.exec("create table lc_until (until timestamptz not null, pause double precision not null)");
        // The deadline is already past, so nothing waits before startWork.
        db.exec("insert into lc_until values (clock_timestamp(), 0.005)");
        db.exec("create function lc_hold() returns boolean language plpgsql volatile as $$"
                " declare left_s double precision;"
                " begin select extract(epoch from until - clock_timestamp()) into left_s from lc_until;"
                " if left_s > 0 then perform pg_sleep(left_s); end if; return true; end $$");
        db.exec("create function lc_hold_row() returns boolean language plpgsql volatile as $$"
                " begin if (select until from lc_until) > clock_timestamp() then"
                " perform pg_sleep((select pause from lc_until)); end if; return true; end $$");
        return;
    }
    const QVariant handle = db.handle().driver()->handle();
    QVERIFY(handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0);
    // Automatic extensions reach only connections opened later; this one is already open.
    defineHoldFunctions(*static_cast<sqlite3* const*>(handle.constData()), nullptr, nullptr);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(defineHoldFunctions));
}

void startWork(Database& db, int workMs, int rowPauseMs)
{
    // Stored before the deadline, so a thread that sees the new deadline also sees its pause.
    g_rowPause = rowPauseMs;
    g_until = nowMs() + workMs;
    if (TestAccountSet::onPostgres())
        db.exec("update lc_until set until = clock_timestamp() + make_interval(secs => :s), pause = :p",
                {{"s", workMs / 1000.0}, {"p", rowPauseMs / 1000.0}});
}

void endWork()
{
    // A callback already asleep still finishes its sleep.
    g_until = 0;
}

void forgetHold()
{
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(defineHoldFunctions));
}

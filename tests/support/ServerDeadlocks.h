#pragma once
#include "Database.h"

#include <QDeadlineTimer>
#include <QTest>

// Deadlocks the PostgreSQL server has found in this account set's database so far.
inline qint64 ServerDeadlocks(Database& db)
{
    return db.scalar(QStringLiteral("select deadlocks from pg_stat_database where datname = current_database()"))
        .toLongLong();
}

// The count once the server processes of ended connections have reported theirs: waits up to
// three seconds for it to move from `before`.
inline qint64 ServerDeadlocksSettled(Database& db, qint64 before)
{
    QDeadlineTimer counted(3000);
    while (ServerDeadlocks(db) == before && !counted.hasExpired())
        QTest::qWait(200);
    return ServerDeadlocks(db);
}

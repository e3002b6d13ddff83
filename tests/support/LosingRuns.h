#pragma once
#include "Database.h"
#include "DbError.h"

#include <QString>
#include <functional>

// Until it is taken away, the first `losses` statements that `losing` picks fail as the server
// fails a run that lost `loss` ("40P01" a deadlock, "40001" a serialization failure); counts the
// runs of the write (its BEGINs).
class LosingRuns {
public:
    LosingRuns(int losses, std::function<bool(const QString& sql)> losing, const QString& loss = QStringLiteral("40P01"))
        : m_left(losses)
    {
        const QString text = loss == QLatin1String("40P01") ? QStringLiteral("deadlock detected")
                                                             : QStringLiteral("could not serialize access due to concurrent update");
        Database::setFaultHook([this, losing = std::move(losing), loss, text](Database&, const QString& sql, bool answered) {
            if (answered)
                return;
            if (sql.startsWith(QLatin1String("BEGIN")))
                ++m_runs;
            if (m_left > 0 && losing(sql)) {
                --m_left;
                throw DbError(text, loss, sql);
            }
        });
    }
    ~LosingRuns() { Database::setFaultHook({}); }
    LosingRuns(const LosingRuns&) = delete;
    LosingRuns& operator=(const LosingRuns&) = delete;
    int runs() const { return m_runs; }

    // The statements that start with `prefix`.
    static std::function<bool(const QString&)> startingWith(const QString& prefix)
    {
        return [prefix](const QString& sql) { return sql.startsWith(prefix); };
    }

private:
    int m_left;
    int m_runs = 0;
};

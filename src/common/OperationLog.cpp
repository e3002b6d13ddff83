#include "OperationLog.h"

#include "GlobalState.h"
#include "Tdm.h"

#include <QDateTime>

void WriteOperationLog(const QString& title)
{
    // Number and row in one statement; a workstation that took the same number at the same moment
    // makes the insert fail on the key, and the next attempt takes the number after it.
    static const QString sql = QStringLiteral(
        "insert into sjlog (id, czy, title, rq) "
        "select coalesce(max(id), 0) + 1, :czy, :title, :rq from sjlog having coalesce(max(id), 0) + 1 <= 20000");
    const QVariantMap values{{"czy", G.LoginUserName},
                             {"title", title},
                             {"rq", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))}};
    Database* db = dm->ADOConnection1;
    for (int attempt = 0;; ++attempt) {
        try {
            dm->ADO_mxkm->execSql(sql, values);
            return;
        } catch (const DbError& e) {
            if (!e.isUniqueViolation() || attempt >= 2 || db->inTransaction())
                throw;
        }
    }
}

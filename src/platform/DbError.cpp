#include "DbError.h"

DbError::DbError(const QString& message, const QString& nativeCode, const QString& sql)
    : std::runtime_error(message.toStdString()), m_message(message), m_nativeCode(nativeCode), m_sql(sql)
{
}

bool DbError::isUniqueViolation() const
{
    // PostgreSQL reports SQLSTATE 23505; SQLite extended codes 2067 (unique) and 1555 (primary key).
    return m_nativeCode == QLatin1String("23505") || m_nativeCode == QLatin1String("2067")
        || m_nativeCode == QLatin1String("1555") || m_message.contains(QLatin1String("UNIQUE constraint failed"))
        || m_message.contains(QLatin1String("duplicate key value"));
}

#pragma once
#include <QString>
#include <stdexcept>

// A failed database statement. Raised by Database and Query; windows catch it in their handlers
// (or the application's event guard does) and show its text.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& nativeCode = {}, const QString& sql = {});

    QString message() const { return m_message; }
    QString nativeCode() const { return m_nativeCode; }
    QString sql() const { return m_sql; }
    // True when a unique index or primary key refused the row (both back ends).
    bool isUniqueViolation() const;

private:
    QString m_message;
    QString m_nativeCode;
    QString m_sql;
};

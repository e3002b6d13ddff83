#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

class Database;
class QSqlQuery;
struct sqlite3_stmt;

// Steps through the rows of a statement (fixed text, no bound values) reading each column by index
// as a number or as text, without a value object per column: on SQLite straight from the library,
// on other back ends through QSqlQuery. For the scans that read every line of the account set.
class RowScan {
public:
    RowScan(Database* db, const QString& sql);
    ~RowScan();
    RowScan(const RowScan&) = delete;
    RowScan& operator=(const RowScan&) = delete;

    bool next();
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The column's text as UTF-8, valid until the next row.
    QByteArrayView utf8(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    std::unique_ptr<QSqlQuery> m_query;
    mutable std::vector<QByteArray> m_texts;
};

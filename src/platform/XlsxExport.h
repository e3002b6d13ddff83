#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class PreparedReport;

// Writes prepared pages as a spreadsheet (.xlsx): each printed band line becomes a row and the
// items take the columns of their left edges, so a table on paper stays a table in the sheet.
// Page headers are kept from the first page only, page footers and repeated column headers are
// left out; numbers are written as numbers with their picture, each the figure the report shows
// (rounded to its picture's decimals) in the shortest text that reads back as that figure.
namespace XlsxExport {

bool write(const PreparedReport& report, const QString& path, QString* error = nullptr);

// The sheet as texts: one list per row, one text per column ("" where no item starts).
QVector<QStringList> sheetTexts(const PreparedReport& report);

} // namespace XlsxExport

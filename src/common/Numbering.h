#pragma once
#include <QString>

class Database;

// Document numbers: prefix, year and month of the working date ("yyyyMM"), four-digit sequence;
// the first free sequence within the kind and month is issued, so gaps are filled.

// The first free number for the kind in the month of WorkDate; table is "ywhz" or "wxhz".
// When all 9999 numbers are taken it shows "单据号超出范围！" and returns an empty text.
QString NewDocumentNumber(const QString& prefix, const QString& table, const QString& kind);
// The same, read on db: a save that takes its number inside its own transaction draws it there.
QString NewDocumentNumber(Database& db, const QString& prefix, const QString& table, const QString& kind);

// Inside a write transaction: holds the numbers of the kind in table until the transaction ends,
// so that a number drawn there and stored is drawn by no other workstation meanwhile (which would
// wait for this one's commit, only to find its number taken and run its whole write again). On
// PostgreSQL a lock of its own per table and kind; SQLite's write already holds the whole file.
void HoldDocumentNumbers(Database& db, const QString& table, const QString& kind);

// True when another document of the kind already holds the number. A document that keeps the
// number it was loaded or created with (previousNo) is never refused.
bool IsDocumentNumberTaken(const QString& previousNo, const QString& number, const QString& kind);

// The text by which a receipt or delivery line refers to an order line: the order's number
// followed by the line's id.
QString OrderLineReference(const QString& orderNo, qint64 lineId);
// The same reference computed in SQL over a ywmx row, written as the index on it has it.
QString OrderLineReferenceSql();

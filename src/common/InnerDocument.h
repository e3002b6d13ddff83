#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>

class Database;

// A document written from inside another document's save (the gains and losses of a
// stock-taking sheet, the receipt of a repair settlement): it takes the first free number of its
// kind, then its header and its lines are inserted with bound values, and the header's amount is
// the sum of its lines (a document without lines keeps the je its header names). Every code it
// stores names a stored record (RequireStoredMasters), or it is refused naming the record. It runs
// inside the caller's transaction and writes nothing of its own outside it: a failure throws
// DbError, and the caller's rollback takes back this document with everything else of the action.
struct InnerDocument {
    QString kind;       // "18"
    QString kindName;   // the lines' djlxmc, "盘盈入库单"
    QString prefix;     // "PY"
    QVariantMap header; // ywhz columns beyond djlx, dh and je (the link to the outer document among them)
    QList<QVariantMap> lines;  // ywmx columns beyond djlx, djlxmc and dh
};

// Writes the document and returns its number. Column names are the map keys, which come from the
// calling code (never from the user); a key that is not a plain column name is refused.
QString WriteInnerDocument(Database& db, const InnerDocument& document);

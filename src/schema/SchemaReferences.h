#pragma once

#include <QList>
#include <QString>

// What the rows of an account set name: which column of which table stores the code of which
// record, and which columns beside it copy that record. One declaration for master records and
// documents alike; the save check (every code a write stores names a stored record), the copies a
// record's save carries onto the rows that copy it, and their tests are all read from here.
namespace schema {

// Which rows of the table name the record through the column.
enum class ReferenceRows {
    All,
    GoodsLines,  // document lines of every kind but 20 and 21
    ItemLines,   // document lines of kinds 20 and 21 (income and expense items)
    OpenOrders,  // work orders not yet settled or out of the workshop
};

// A column of the row that copies a column of the record.
struct CopyColumn {
    QString column;  // of the row
    QString source;  // of the record
    // The copy says what a figure of the row means (a line's unit and pack units): a save that
    // writes the row compares it with the record, and a difference refuses the save.
    bool compared = false;
    // The record's save carries a change of the source onto the stored rows whose copy still
    // reads the value it replaces.
    bool carried = true;
    // A save that stores the code takes the copy from the record (unless the clerk typed it).
    bool taken = true;
};

struct Reference {
    QString table;    // the table of the rows
    QString column;   // the column that stores the record's code
    QString master;   // the record's table
    QString key;      // the record's code column (not always unique: regions and income and
                      // expense items may share a code)
    QString caption;  // the record's kind as a message names it ("商品")
    QList<CopyColumn> copies;
    ReferenceRows rows = ReferenceRows::All;
    // Whether a save holds the record (false for a code copied from another record, which that
    // record's own save checked: a line's goods category, copied from the goods).
    bool held = true;
};

// Every reference, grouped by table; within a table in the order a save checks them (what one
// takes from its record, such as a work order's vehicle owner, is checked by the ones after it).
const QList<Reference>& references();

// Columns whose names read like a code but that store no other record's code, with the reason.
struct PlainCodeColumn {
    QString table;
    QString column;
    QString reason;
};
const QList<PlainCodeColumn>& plainCodeColumns();

// Whether a text column's name reads like a code of a record (ends in id, bh, bm or dh, perhaps
// followed by a digit): each such column of the schema but a table's key is either a reference
// or a plain code column.
bool readsLikeCode(const QString& column);

} // namespace schema

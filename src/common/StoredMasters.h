#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>

class Database;
class Query;

// Inside a save's write transaction, before `rows` is written: every code that the rows being
// added, or the rows being changed, store in a column naming a master record (goods, partner,
// vehicle, repair catalogue entry, income or expense item, warehouse, department, employee, bank
// account, category, repair or vehicle type, the document's maker) names a record stored now, held until the
// transaction ends as a foreign key would hold it (on PostgreSQL the rows are locked shared; on
// SQLite the save's write lock already orders it against a delete). What the row copies from the
// record is compared with what is stored: a copy the clerk saw and worked with (a line's name and
// pack units, the name of a catalogue line) refuses the save when it differs; a copy that only
// follows the record (a header's partner or warehouse name, an open work order's copies of its
// vehicle, a category's name) is taken as stored. A blank code passes.
// Refuses with RelatedRecordRefusal naming the record ("商品 A1"). The columns checked are those
// of the table of `rows` (ywhz, ywmx, wxhz, wxgzmx, wxxmmx, wxfymx, spda, wldw); any other table
// passes. `kind` is the document's kind where the lines do not carry it (a line of kinds 20 and 21
// names an income or expense item, any other a goods item); empty, each row's own djlx is used.
// One statement per master table the rows name.
void RequireStoredMasters(Query& rows, const QString& kind = {});

// The same for rows a save inserts by its own statements into `table` (column name to value, as
// the insert binds them), each checked as a row added. A copy taken as stored is set in the row
// when the row names the column.
void RequireStoredMasters(Database& db, const QString& table, QList<QVariantMap>& rows, const QString& kind = {});

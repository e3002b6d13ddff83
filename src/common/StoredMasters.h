#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class Database;
class Query;

// Inside a save's write transaction, before `rows` is written: every code that the rows being
// added, or the rows being changed, store in a column naming another record (as the schema's
// declaration of references has it: goods, partners, vehicles, repair catalogue entries, income and
// expense items, warehouses, departments, employees, bank accounts, categories, regions, repair or
// vehicle types, operators) names a record stored now, held until the transaction ends as a
// foreign key would hold it (on PostgreSQL the rows are locked; on SQLite the save's write lock
// already orders it against a delete). What the row copies from the record: a copy in a cell the
// clerk typed (Query::typedCell: a line's 商品名称 typed over on that line, not the column on every
// line) is the clerk's, neither compared nor written over; a copy that says what a figure means (a
// line's unit and pack units) is compared on every row written, and a difference refuses the save;
// any other copy (a name beside its code, an open work order's copies of its vehicle) is taken as
// stored where this save puts the code or the copy on the row (a row added, its code or the copy
// changed), from the record the row names: where several records share the code (two regions
// of one code), the one of the row's name, as the row holds it or as it was read (one renamed
// while the save waited for it is found by the name it bore when the save first read it); one
// that cannot be told keeps the copy the clerk chose; a copy that stands as stored beside a code that stands stays, as an
// earlier save left it. A blank code passes.
// Refuses with RelatedRecordRefusal naming the record ("商品 A1"); the refusal says 单据 for a
// document's rows and 记录 for any other. `kind` is the document's kind where the lines do not
// carry it (a line of kinds 20 and 21 names an income or expense item, any other a goods item);
// empty, each row's own djlx is used. One statement per record table the rows name. A stored row
// for which `drawn` is true is taken into this document by the save (a work order's material line
// issued by a requisition) and is checked as a row added.
// Every batch write of a dataset runs this check by itself (RegisterCopyColumns); a save calls it
// first where it knows the kind or the rows drawn, and the write then does not check again.
void RequireStoredMasters(Query& rows, const QString& kind = {}, const std::function<bool(int row)>& drawn = {});

// The same for rows a save inserts by its own statements into `table` (column name to value, as
// the insert binds them), each checked as a row added. A copy taken as stored is set in the row
// when the row names the column.
void RequireStoredMasters(Database& db, const QString& table, QList<QVariantMap>& rows, const QString& kind = {});

// Inside a write transaction, before the write locks or writes any row of its own (a document's
// header and lines, a record's own row): holds every record that the rows of `sets` name, as they
// will be written, as they were read, and in the rows they delete (a rename of any of them carries
// onto rows the write locks), all at once in the one order in which writes lock
// rows: record table by record table (a record's table before the tables whose rows name it), each
// table's records in the order of their codes. So a save and a record's save carried onto its rows
// (which locks the record, then the rows that copy it) never wait for each other: the save waits
// for the record first, or the record's save for the save's rows. Held shared on PostgreSQL; the
// goods of a document that takes goods out of stock (`kind`) exclusively, as its stock check holds
// them. On SQLite the write transaction already holds the whole set: nothing is run.
// The check itself still runs where the save writes (RequireStoredMasters) and finds them held.
// With `leaveChecked`, the records that RequireStoredMasters reads for `sets` are left to it, which
// the caller runs at once, before its own rows, so that each record table is read once.
void HoldNamedMasters(const QList<Query*>& sets, const QString& kind = {}, bool leaveChecked = false);
// The same for rows a save will insert by its own statements into `table`.
void HoldNamedMasters(Database& db, const QString& table, const QList<QVariantMap>& rows, const QString& kind = {});

// A list of records that the clerk picks from (`list`, read from a record table whose code
// several records may share: regions), as the list shows them: a row that names one of them by
// code and name takes its copies from that record at its save, also where another workstation
// renamed it since the list was read.
void NoteRecordsShown(const Query& list, const QString& codeField, const QString& nameField);

// Carries a change of a record's column (`source` of table `master`, the record of code `code`)
// onto the rows that copy it, as the declaration of references says: only onto copies that still
// read `before`, so that a copy the clerk typed stays. Every batch write of a record carries, in its
// transaction, each copied column it changed, all of them table by table in the one order in which
// writes lock rows (a record's table before the tables that copy it: a partner's change reaches its
// vehicles before their work orders, as a vehicle's own save writes the vehicle before its orders);
// a write that changes no copied column touches no other row.
void CascadeRename(Database& db, const QString& master, const QString& code, const QString& source,
                   const QVariant& before, const QVariant& after);

// Tells the datasets (Query::setCopyColumns) which columns of each table copy another record that
// the record's own save keeps in step on stored rows: a row moved only by them is written over the
// stored version, its copies taken as stored; and beside which code each stands
// (Query::setCopiesOfCode), so that a code is written with the copies of its record. And sets the
// rule of every batch write (Query::setWriteRule): the check above, and the copies carried.
void RegisterCopyColumns();

// The copies that goods give a document line now (line column to value: name, barcode, 规格, unit,
// category, pack units), by goods code, for the codes stored: a line drawn from a stored document
// (an order, a work order's materials) takes the goods as they are now, not as the document
// copied them when it was written.
QHash<QString, QVariantMap> GoodsCopiesNow(Database& db, const QStringList& codes);

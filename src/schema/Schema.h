#pragma once

#include "Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The schema of an account set as one definition: tables, indexes, views and the starting rows of
// the template. It is rendered as SQL for either back end; nothing here knows the business rules.
namespace schema {

// Logical column types. Id is the identity key assigned by the database in insertion order;
// Flag is a 0/1 integer; Date ('yyyy-MM-dd') and DateTime ('yyyy-MM-dd hh:mm') are ISO text on
// both back ends, so text order is date order.
enum class ColType { Id, Text, Int, SmallInt, Float, Flag, Date, DateTime, Blob };

struct Column {
    QString name;
    ColType type;
    QString defaultValue; // SQL literal or empty
    bool notNull;
};

struct Table {
    QString name;
    QList<Column> columns;
    QString key; // primary key column
};

// An index over one table. `columns` are SQL terms (column names or one expression);
// `where` makes it a partial index.
struct Index {
    QString name;
    QString table;
    QStringList columns;
    bool unique;
    QString where;
};

struct View {
    QString name;
    QString select; // the SELECT statement that defines the view
};

struct SeedRow {
    QString table;
    QVariantMap values;
};

const QList<Table>& accountSetTables();  // the 33 tables of an account set
const Table& registerTable();            // qxqp_ztmc, kept in the register database
const Table* findTable(const QString& name);

const QList<Index>& accountSetIndexes(); // in creation order; names are unique across the schema
const QList<View>& accountSetViews();
QStringList viewNames();                 // cgmxb, cgddmxb, xsmxb, xsddmxb

QStringList createAccountSet(Dialect d); // CREATE TABLE / INDEX / VIEW / TRIGGER statements, in order

// Row versions. The rows of a versioned table (documents, their lines, master records, settings)
// carry `rowver`, raised by every UPDATE that does not set it itself (a trigger on both back ends),
// so that a write can name the version it read and find out whether another workstation wrote the
// row meanwhile. The column is not part of Table::columns: it belongs to the database, not to the
// data, and a backup or a copy leaves it to start again at 0.
bool isVersioned(const QString& table);
QString versionColumn(); // "rowver"
// Adds the row versions to an account set made before they existed: the column and the trigger of
// each versioned table in `tables` (those that lack the column).
QStringList addRowVersions(Dialect d, const QStringList& tables);
// The SET term of an UPDATE that changes a row without moving its version: it marks the version
// (a negative number), and the version trigger puts the version back as it stood. What a master
// record's save carries onto the rows that copy it is written so: those copies are taken as
// stored by every write of the rows, so that the carry is no change of what a window read.
QString keptVersion(); // "rowver = -1 - rowver"
// The trigger that keeps the versions of a versioned table: raised by an UPDATE that leaves them
// as they stand, put back where an UPDATE marked them (keptVersion). On SQLite the text is the one
// the set keeps of it; on PostgreSQL it runs versionFunctionSource(), the body of lc_raise_rowver
// as the server keeps it (pg_proc.prosrc).
QString versionTriggerName(const QString& table);
QString versionTrigger(const QString& table, Dialect d);
QString versionFunctionSource();
// Replaces the version triggers of an account set made by an earlier version, which knew no
// marked versions, with those of versionTrigger: on PostgreSQL the function they share, on SQLite
// the trigger of each versioned table in `tables` (those that carry versions).
QStringList renewVersionTriggers(Dialect d, const QStringList& tables);
QStringList createRegister(Dialect d);   // the register table and its index

// Starting rows of the template: xtpz (1), pospz (1) and the whole rights catalogue qxmx.
QList<SeedRow> templateRows();

// A column or table name as it must appear in SQL text: quoted when it is a keyword or does not
// start with a letter (xsgs."check", the digit-named qczk columns).
QString quoteIdentifier(const QString& name);

// The order-line reference of a line (its document number followed by its id), written exactly as
// the expression index on ywmx has it so that lookups by reference can use the index.
QString orderLineReference();

} // namespace schema

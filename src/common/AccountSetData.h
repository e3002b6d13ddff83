#pragma once
#include <QString>
#include <QVariantList>
#include <functional>

class Database;
namespace schema {
struct Table;
}

// Making the contents of an account set: the schema, the starting rows, the first operator.
namespace AccountSetData {

// Creates every table, index and view of an account set in an empty database.
void createSchema(Database& db);
// Brings an account set made by an earlier version up to the schema: adds what it lacks (the row
// versions of its tables) and renews version triggers older than this version's (which keep a
// version that an UPDATE marked). Found out by reading only: nothing is written when it has
// everything.
void upgradeSchema(Database& db);
// Writes the starting rows of a new template: settings, retail settings, the rights catalogue and
// the first operator ("001", "系统管理员") with every right and the given password hash.
void seedTemplate(Database& db, const QString& adminPasswordHash);
// Starting rows that the subsystems add to the template (display formats, report templates …),
// written by seedTemplate after the base rows, in order of rank.
using TemplateStep = std::function<void(Database&)>;
void registerTemplateStep(int rank, const QString& name, TemplateStep step);

// Appends rows to one account-set table, many rows to a statement. next() puts the values of the
// next row into its argument, one per column of the table in the table's order (a null value is
// NULL), and returns false when there is none left. Identity columns continue after the rows
// written. Throws DbError when the database refuses a row.
void insertRows(Database& db, const schema::Table& table, const std::function<bool(QVariantList&)>& next);

// Copies every row of every account-set table from one database into another with the same
// schema (a new PostgreSQL account set is filled from the template file this way).
void copyRows(Database& from, Database& to);

} // namespace AccountSetData

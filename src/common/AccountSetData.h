#pragma once
#include <QString>
#include <functional>

class Database;

// Making the contents of an account set: the schema, the starting rows, the first operator.
namespace AccountSetData {

// Creates every table, index and view of an account set in an empty database.
void createSchema(Database& db);
// Writes the starting rows of a new template: settings, retail settings, the rights catalogue and
// the first operator ("001", "系统管理员") with every right and the given password hash.
void seedTemplate(Database& db, const QString& adminPasswordHash);
// Starting rows that the subsystems add to the template (display formats, report templates …),
// written by seedTemplate after the base rows, in order of rank.
using TemplateStep = std::function<void(Database&)>;
void registerTemplateStep(int rank, const QString& name, TemplateStep step);

// Copies every row of every account-set table from one database into another with the same
// schema (a new PostgreSQL account set is filled from the template file this way).
void copyRows(Database& from, Database& to);

} // namespace AccountSetData

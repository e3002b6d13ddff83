#pragma once
#include "DbError.h"

#include <QString>

class Database;

// Making, registering and dropping account sets, on the register's connection.
//
// An account-set code names a file (SQLite: data/<code>.db) or a database (PostgreSQL), so it is
// checked before it reaches either: ASCII letters, digits and "_", not starting with a digit, at
// most 20 characters. Every routine refuses a code that fails the check before it touches anything.
namespace AccountSets {

inline constexpr const char* DemoCode = "quarn_qxqp";
inline constexpr int MaxCodeLength = 20;
inline constexpr int MaxNameLength = 50;

bool isValidCode(const QString& code);
// Names the program or the server keeps for themselves (the register, PostgreSQL's own databases).
bool isReservedCode(const QString& code);

// The register table qxqp_ztmc.
bool registerExists(Database& reg);
void createRegister(Database& reg);
bool isRegistered(Database& reg, const QString& code);
// Registers the set under the highest number plus one (1 in an empty register); returns it.
int addToRegister(Database& reg, const QString& code, const QString& name);
void addToRegister(Database& reg, int id, const QString& code, const QString& name);
void removeFromRegister(Database& reg, int id);

// What already stands where the set `code` would be made: on SQLite its file (or a journal of it,
// which holds data of a set just as well), on PostgreSQL its database; empty when nothing does.
QString existingSet(Database& reg, const QString& prefix, const QString& code);
// True when the set `code` that stands there opens as an account set.
bool isAccountSet(const QString& prefix, const QString& code);
// What the operator is told when a new set would take the place of one that stands there.
QString setExistsMessage(const QString& existing);

// Makes the account set `code` from a template or backup file (an SQLite account-set file):
// SQLite copies the file into place, PostgreSQL creates the database, its schema and copies the
// rows. A set that already stands there (existingSet) is never replaced: that is refused with
// setExistsMessage. On failure nothing of the new set is left. Throws DbError.
void createFromFile(Database& reg, const QString& prefix, const QString& code, const QString& sourceFile);
// Thrown by drop when another workstation (another process, or another connection of this one)
// has the set open; nothing of the set was removed.
class SetInUse : public DbError {
public:
    using DbError::DbError;
};

// Drops the account set (its file with its journals, or its database). The caller has closed its
// own connections to it. A set that anyone else has open is refused with SetInUse, on SQLite as
// the server refuses it: the set file is held alone (SoleSetFile) from the check until its files
// are gone. Throws DbError.
void drop(Database& reg, const QString& prefix, const QString& code);

} // namespace AccountSets

#pragma once
#include <QString>

// Operator passwords. users.password holds an Argon2id hash of the password with its leading and
// trailing blanks removed; the password itself is never stored, shown or logged. Windows that need
// an operator's password confirmed (the login, the retail lock screen, an approver) ask here and
// never read the stored row.

// The value to store in users.password for a password as typed.
QString HashOperatorPassword(const QString& password);

// True when the password as typed matches the stored hash (both trimmed as the login compares).
bool PasswordMatches(const QString& password, const QString& storedHash);

// True when the operator with the code (users.bm, trimmed) exists in the open account set and the
// password as typed is theirs.
bool CheckOperatorPassword(const QString& userId, const QString& password);

#pragma once
#include <QString>

// Operator passwords are kept as Argon2id hashes; a password is only ever checked against its hash.
namespace PasswordHash {
// A new hash of the password (with its own random salt); throws std::runtime_error when out of memory.
QString hash(const QString& password);
// True when the password matches the stored hash. A value that is not a hash never matches.
bool verify(const QString& password, const QString& storedHash);
} // namespace PasswordHash

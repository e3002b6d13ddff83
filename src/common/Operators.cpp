/*
 * Trims a password the same way before hashing and before checking, so blanks typed around it do
 * not affect the match.
 */
#include "Operators.h"

#include "PasswordHash.h"
#include "Tdm.h"

QString HashOperatorPassword(const QString& password)
{
    return PasswordHash::hash(password.trimmed());
}

bool PasswordMatches(const QString& password, const QString& storedHash)
{
    return PasswordHash::verify(password.trimmed(), storedHash.trimmed());
}

bool CheckOperatorPassword(const QString& userId, const QString& password)
{
    const QVariant stored = dm->ADOConnection1->scalar(QStringLiteral("select password from users where bm = :bm"),
                                                       {{"bm", userId.trimmed()}});
    // An invalid result from the query gives false before any hash is verified.
    return stored.isValid() && PasswordMatches(password, stored.toString());
}

/*
 * Turns a password into a salted libsodium hash string and checks a typed password against such a
 * string, initialising the library before either.
 */
#include "PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace {
void initSodium()
{
    // A static local is initialised once, even when several threads arrive together, and keeps its
    // result: after a failed start each later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

namespace PasswordHash {

QString hash(const QString& password)
{
    initSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool verify(const QString& password, const QString& storedHash)
{
    initSodium();
    const QByteArray stored = storedHash.trimmed().toLatin1();
    if (!stored.startsWith("$argon2"))
        return false;
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

} // namespace PasswordHash

#pragma once
#include <QString>

class Database;

// The server of the account sets and how the program reaches it.
//
// Server "#local#" is the embedded database: every account set is a file in the data folder and
// the register of account sets is data/master.db. Any other server is a PostgreSQL host ("host" or
// "host:port"): every account set is a database of its own and the register lives in the database
// "lanchuan_master". With the operating system's own authentication no user name is passed.
//
// The connection settings are kept in the INI file (section "Connection"). The server password is
// never written there: it goes into the private file lanchuan.pgpass beside the INI (mode 0600,
// PostgreSQL's password-file format), which libpq reads through PGPASSFILE.
namespace ServerConnection {

inline constexpr const char* LocalServer = "#local#";
inline constexpr const char* PostgresRegister = "lanchuan_master";

struct Settings {
    QString server = QString::fromLatin1(LocalServer);
    QString user = QStringLiteral("sa");
    bool integrated = true;  // "fs"
};

// The stored settings, with the defaults for missing keys.
Settings readIni();
// Writes Server, UID and fs (flags as "1"/"0"); a password left there by an older version is removed.
void writeIni(const Settings& settings);

bool isLocal(const QString& server);
// The connection text up to the database name; empty when the server or the user name cannot be
// part of one (blanks, ";", "=" and the like).
QString buildPrefix(const QString& server, bool integrated, const QString& user);
// The name of the register's database behind a prefix.
QString registerDatabase(const QString& prefix);
// Opens the register's database, making it when it does not exist yet. Throws DbError.
void openRegister(Database& db, const QString& prefix);

QString passwordFile();
// Why a server password cannot be kept ("" when it can): the password file holds one entry a line,
// so a line break in it would end the entry there and the password kept would not be the one typed.
QString passwordRefusal(const QString& password);
// Points libpq at the program's password file when there is one (start of the program).
void usePasswordFile();

// A password typed for a connection attempt: written into a pending copy of the password file,
// which becomes the password file when the attempt succeeds (commit) and is dropped otherwise. A
// password that passwordRefusal refuses is not written: the constructor throws DbError with the
// refusal.
class PendingPassword {
public:
    PendingPassword(const QString& server, const QString& user, const QString& password);
    ~PendingPassword();
    void commit();

private:
    QString m_pending;
    QByteArray m_previousEnv;
    bool m_hadEnv = false;
    bool m_active = false;
};

} // namespace ServerConnection

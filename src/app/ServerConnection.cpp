/*
 * Turns the server settings into a connection prefix and opens the register's database behind it.
 * The prefix stops just before the database name, so the same text serves the register and the
 * account sets. For a typed password the order is PendingPassword, which points PGPASSFILE at a
 * pending file, then openRegister, then commit; leaving the scope without commit puts the variable
 * back. What lasts between calls lies in the INI file, the password file and that variable.
 */
#include "ServerConnection.h"

#include "AppPaths.h"
#include "Database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

namespace ServerConnection {
namespace {
const QString Section = QStringLiteral("Connection/");

struct HostPort {
    QString host;
    QString port;
    bool valid = false;
};

HostPort splitServer(const QString& server)
{
    // The host takes letters, digits, dots, underscores and hyphens, so no ";" or "=" gets into
    // the connection text. Five digits still allow 70000, hence the range check below: "db1:70000"
    // is refused, while "db1" is valid with an empty port.
    static const QRegularExpression form(QStringLiteral("^([A-Za-z0-9._-]+)(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch m = form.match(server.trimmed());
    if (!m.hasMatch())
        return {};
    const QString port = m.captured(2);
    if (!port.isEmpty() && (port.toInt() < 1 || port.toInt() > 65535))
        return {};
    return {m.captured(1), port, true};
}

// A missing value, or text that is neither "true" nor a whole number, gives the fallback; a number
// is true unless it is 0.
bool readFlag(const QVariant& v, bool fallback)
{
    if (!v.isValid())
        return fallback;
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const long long n = s.toLongLong(&ok);
    return ok ? n != 0 : fallback;
}

// One field of a password-file line: ":" and "\" are escaped with "\".
QString escapeField(QString value)
{
    // Backslashes go first; otherwise the ones added before colons would be doubled as well.
    // "a:b\c" becomes "a\:b\\c".
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return value;
}

// The line prefix "host:port:*:user:" that identifies the entry of a server and user.
QString entryKey(const QString& host, const QString& port, const QString& user)
{
    // An empty port is written as 5432, so "db1" and "db1:5432" share one entry. The closing colon
    // keeps user "sa" from matching the entry of "sa2".
    return escapeField(host) + QLatin1Char(':') + (port.isEmpty() ? QStringLiteral("5432") : port) + QStringLiteral(":*:")
         + escapeField(user) + QLatin1Char(':');
}
} // namespace

Settings readIni()
{
    QSettings ini(AppPaths::iniFile(), QSettings::IniFormat);
    Settings s;
    s.server = ini.value(Section + QStringLiteral("Server"), s.server).toString();
    s.user = ini.value(Section + QStringLiteral("UID"), s.user).toString();
    s.integrated = readFlag(ini.value(Section + QStringLiteral("fs")), true);
    return s;
}

void writeIni(const Settings& settings)
{
    QSettings ini(AppPaths::iniFile(), QSettings::IniFormat);
    ini.setValue(Section + QStringLiteral("Server"), settings.server);
    ini.setValue(Section + QStringLiteral("UID"), settings.user);
    ini.remove(Section + QStringLiteral("PWD"));
    ini.setValue(Section + QStringLiteral("fs"), settings.integrated ? QStringLiteral("1") : QStringLiteral("0"));
    ini.sync();
}

bool isLocal(const QString& server)
{
    return server.trimmed() == QLatin1String(LocalServer);
}

// For "db1:5433" with user "sa" and no integrated login the result is
// "pg:host=db1;port=5433;user=sa;dbname=". The local server ignores the user and the flag and
// gives the data folder with a trailing slash.
QString buildPrefix(const QString& server, bool integrated, const QString& user)
{
    if (isLocal(server))
        return QStringLiteral("sqlite:") + AppPaths::dataDir() + QLatin1Char('/');
    const HostPort hp = splitServer(server);
    if (!hp.valid)
        return {};
    QString prefix = QStringLiteral("pg:host=") + hp.host;
    if (!hp.port.isEmpty())
        prefix += QStringLiteral(";port=") + hp.port;
    if (!integrated) {
        // The prefix separates its fields with ";" and "=", so a name holding them could add or
        // change a field.
        static const QRegularExpression plainUser(QStringLiteral("^[^;=\\s]+$"));
        if (!plainUser.match(user).hasMatch())
            return {};
        prefix += QStringLiteral(";user=") + user;
    }
    return prefix + QStringLiteral(";dbname=");
}

QString registerDatabase(const QString& prefix)
{
    return prefix.startsWith(QLatin1String("pg:")) ? QString::fromLatin1(PostgresRegister) : QStringLiteral("master");
}

void openRegister(Database& db, const QString& prefix)
{
    // Checked before db is closed, so a refused prefix leaves the connection as it was.
    if (prefix.isEmpty())
        throw DbError(QStringLiteral("服务器名称或用户名称不能用于连接"));
    db.close();
    if (prefix.startsWith(QLatin1String("sqlite:"))) {
        QDir().mkpath(AppPaths::dataDir());
        db.open(prefix + registerDatabase(prefix), Database::OpenMode::Create);
        return;
    }
    try {
        db.open(prefix + registerDatabase(prefix));
        return;
    } catch (const DbError&) {
        // The server may be there without the register's database: make it through the server's
        // maintenance database (a refused login fails there as well).
        Database maintenance;
        maintenance.open(prefix + QStringLiteral("postgres"));
        const QVariant exists = maintenance.scalar(QStringLiteral("select 1 from pg_database where datname = :name"),
                                                   {{"name", QString::fromLatin1(PostgresRegister)}});
        // The register exists, so the first error had another cause; that error is passed on
        // instead of trying to make the database again.
        if (exists.isValid())
            throw;
        maintenance.exec(QStringLiteral("CREATE DATABASE %1").arg(QString::fromLatin1(PostgresRegister)));
    }
    db.open(prefix + registerDatabase(prefix));
}

QString passwordFile()
{
    return AppPaths::home() + QStringLiteral("/lanchuan.pgpass");
}

QString passwordRefusal(const QString& password)
{
    if (password.contains(QLatin1Char('\n')) || password.contains(QLatin1Char('\r')))
        return QStringLiteral("密码不能包含换行符！");
    return {};
}

void usePasswordFile()
{
    if (QFile::exists(passwordFile()))
        qputenv("PGPASSFILE", QFile::encodeName(passwordFile()));
}

PendingPassword::PendingPassword(const QString& server, const QString& user, const QString& password)
{
    const HostPort hp = splitServer(server);
    // The object stays inactive here: nothing is written, and commit and the destructor do
    // nothing. A password file already in use still serves the attempt.
    if (password.isEmpty() || !hp.valid || isLocal(server))
        return;
    const QString refusal = passwordRefusal(password);
    if (!refusal.isEmpty())
        throw DbError(refusal);
    // The entries of other servers stay; the entry of this server and user is replaced.
    const QString key = entryKey(hp.host, hp.port, user);
    QStringList lines;
    QFile current(passwordFile());
    if (current.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(current.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.startsWith(key))
                lines << line;
    }
    // For "db1", user "sa" and password "p:1" the line is "db1:5432:*:sa:p\:1".
    lines << key + escapeField(password);

    m_pending = passwordFile() + QStringLiteral(".new");
    // NewOnly fails on an existing file, so a leftover of an earlier attempt is removed first.
    QFile::remove(m_pending);
    QFile file(m_pending);
    // Private from the first byte: the file is made with owner-only permissions before it is filled.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        m_pending.clear();
        return;
    }
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.close();
    // An unset variable and an empty one both read as empty, so whether it was set is kept
    // separately for the destructor.
    m_hadEnv = qEnvironmentVariableIsSet("PGPASSFILE");
    m_previousEnv = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", QFile::encodeName(m_pending));
    m_active = true;
}

PendingPassword::~PendingPassword()
{
    if (!m_active)
        return;
    QFile::remove(m_pending);
    if (m_hadEnv)
        qputenv("PGPASSFILE", m_previousEnv);
    else
        qunsetenv("PGPASSFILE");
}

void PendingPassword::commit()
{
    if (!m_active)
        return;
    // Cleared first, so the destructor no longer touches the file or the variable.
    m_active = false;
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(passwordFile());
    if (QFile::rename(m_pending, passwordFile()))
        qputenv("PGPASSFILE", QFile::encodeName(passwordFile()));
    else
        QFile::remove(m_pending);
}

} // namespace ServerConnection

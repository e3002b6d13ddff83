#include "Backup.h"

#include "AppPaths.h"
#include "Database.h"
#include "Query.h"
#include "Schema.h"
#include "Tdm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Raised inside this file and turned into a BackupResult at the public functions.
struct Failure {
    BackupOutcome outcome;
    QString detail;
};

[[noreturn]] void fail(BackupOutcome outcome, const QString& detail)
{
    throw Failure{outcome, detail};
}

// ---- files ----

// An empty file beside the target (same folder, so that a rename replaces the target in one
// step); removed again unless it has been renamed into place.
class SiblingFile {
public:
    explicit SiblingFile(const QString& target)
    {
        const QFileInfo info(target);
        m_file.setFileTemplate(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        if (!m_file.open())
            fail(BackupOutcome::Failed, QStringLiteral("%1: %2").arg(m_file.fileTemplate(), m_file.errorString()));
        m_file.close();
    }
    QString path() const { return m_file.fileName(); }

private:
    QTemporaryFile m_file;
};

// Forces the file's contents to disk, so that the rename that follows never exposes a file
// whose data a power cut could still lose.
void syncFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(BackupOutcome::Failed, QStringLiteral("%1: %2").arg(path, file.errorString()));
    if (::fsync(file.handle()) != 0)
        fail(BackupOutcome::Failed, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

// Renames over an existing file in one step (QFile::rename refuses an existing target).
void replaceFile(const QString& from, const QString& to)
{
    syncFile(from);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(BackupOutcome::Failed, QStringLiteral("%1: %2").arg(to, QString::fromLocal8Bit(std::strerror(errno))));
}

// True when the file lies directly in the folder (links resolved).
bool inFolder(const QString& file, const QString& folder)
{
    const QString a = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
    const QString b = QFileInfo(folder).canonicalFilePath();
    return !a.isEmpty() && a == b;
}

// ---- connections ----

QString quotedName(const QString& name)
{
    QString text = name;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString quotedText(const QString& value)
{
    QString text = value;
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The settings of a "pg:key=value;…" connection text.
QHash<QString, QString> pgSettings(const QString& connectionText)
{
    QHash<QString, QString> values;
    for (const QString& part : connectionText.mid(3).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq > 0)
            values.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1).trimmed());
    }
    return values;
}

// The same server and user, another database.
QString pgConnectionTo(const QString& connectionText, const QString& database)
{
    QStringList parts;
    for (const QString& part : connectionText.mid(3).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!part.trimmed().startsWith(QLatin1String("dbname="), Qt::CaseInsensitive))
            parts << part;
    }
    parts << QStringLiteral("dbname=") + database;
    return QStringLiteral("pg:") + parts.join(QLatin1Char(';'));
}

// Connection options of pg_dump and pg_restore. No password: libpq reads it from PGPASSFILE or
// ~/.pgpass, and --no-password makes a missing one an error instead of a prompt.
QStringList pgToolArguments(const QString& connectionText, const QString& database)
{
    const auto settings = pgSettings(connectionText);
    QStringList args;
    if (!settings.value(QStringLiteral("host")).isEmpty())
        args << QStringLiteral("--host=") + settings.value(QStringLiteral("host"));
    if (!settings.value(QStringLiteral("port")).isEmpty())
        args << QStringLiteral("--port=") + settings.value(QStringLiteral("port"));
    if (!settings.value(QStringLiteral("user")).isEmpty())
        args << QStringLiteral("--username=") + settings.value(QStringLiteral("user"));
    args << QStringLiteral("--dbname=") + database << QStringLiteral("--no-password");
    return args;
}

QString findTool(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/postgresql/15/bin")});
    return path;
}

// Runs a PostgreSQL client tool with its arguments as a list (no shell) and waits for it.
void runTool(const QString& name, const QStringList& arguments, BackupOutcome outcomeOnError)
{
    const QString program = findTool(name);
    if (program.isEmpty())
        fail(BackupOutcome::Failed, QStringLiteral("%1 没有找到").arg(name));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        fail(BackupOutcome::Failed, QStringLiteral("%1: %2").arg(name, process.errorString()));
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString output = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        fail(outcomeOnError, QStringLiteral("%1: %2").arg(name, output.isEmpty() ? process.errorString() : output));
    }
}

// A database name of our own on the server, for the duration of one restore.
QString scratchDatabaseName(const QString& tag)
{
    return QStringLiteral("lc_%1_%2_%3").arg(tag).arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
}

// Datasets on the connection are closed by the reconnection: their rows belong to the old set.
void closeDatasets(Database& db)
{
    QList<Query*> queries;
    if (dm)
        queries += dm->findChildren<Query*>();
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        for (QWidget* w : QApplication::topLevelWidgets())
            queries += w->findChildren<Query*>();
    }
    for (Query* q : queries) {
        if (q->database() == &db)
            q->close();
    }
}

void reopen(Database& db, const QString& connectionText, const QString& sqliteFile)
{
    if (connectionText.startsWith(QLatin1String("sqlite:")) || connectionText.startsWith(QLatin1String("pg:")))
        db.open(connectionText);
    else
        db.openSqliteFile(sqliteFile);
}

void requireAccountSet(Database& db)
{
    QString why;
    if (!IsAccountSetDatabase(db, &why))
        fail(BackupOutcome::NotABackup, why);
}

// ---- SQLite ----

void backupSqlite(Database& db, const QString& target)
{
    db.exec(QStringLiteral("VACUUM INTO :file"), {{QStringLiteral("file"), target}});
}

// A WAL database can go back to rollback mode only while no other connection has it open: the
// switch, tried without waiting, tells whether this program is alone with the set file, and it
// leaves the file without -wal and -shm for the rename.
void takeOverSqliteFile(const QString& path)
{
    Database probe;
    probe.openSqliteFile(path);
    probe.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    try {
        probe.scalar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    } catch (const DbError& e) {
        fail(BackupOutcome::InUse, e.message());
    }
    const QString mode = probe.scalar(QStringLiteral("PRAGMA journal_mode")).toString();
    probe.close();
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        fail(BackupOutcome::InUse, mode);
}

void restoreSqlite(Database& db, const QString& file)
{
    const QString setFile = QFileInfo(db.databaseName()).absoluteFilePath();
    const QString connectionText = db.connectionText();
    if (db.inTransaction())
        fail(BackupOutcome::Failed, QStringLiteral("事务进行中"));

    // The copy that will replace the set: checked, then written as a fresh file beside the set.
    SiblingFile copy(setFile);
    {
        Database source;
        try {
            source.openSqliteFile(file, Database::OpenMode::ReadOnly);
            const QString check = source.scalar(QStringLiteral("PRAGMA quick_check")).toString();
            if (check != QLatin1String("ok"))
                fail(BackupOutcome::NotABackup, check);
        } catch (const DbError& e) {
            fail(BackupOutcome::NotABackup, e.message());
        }
        requireAccountSet(source);
        backupSqlite(source, copy.path());
    }
    QFile::setPermissions(copy.path(), QFile::permissions(setFile));

    closeDatasets(db);
    db.close();
    try {
        takeOverSqliteFile(setFile);
        replaceFile(copy.path(), setFile);
    } catch (...) {
        reopen(db, connectionText, setFile);
        throw;
    }
    reopen(db, connectionText, setFile);
}

// ---- PostgreSQL ----

int otherSessions(Database& db)
{
    return db
        .scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                               "and pid <> pg_backend_pid() and backend_type = 'client backend'"))
        .toInt();
}

void backupPostgres(Database& db, const QString& target)
{
    const QString database = db.scalar(QStringLiteral("select current_database()")).toString();
    runTool(QStringLiteral("pg_dump"),
            pgToolArguments(db.connectionText(), database)
                << QStringLiteral("--format=custom") << QStringLiteral("--file=") + target,
            BackupOutcome::Failed);
}

void dropDatabaseQuietly(Database& server, const QString& name)
{
    try {
        server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(name)));
    } catch (const DbError& e) {
        qWarning("could not drop database %s: %s", qPrintable(name), qPrintable(e.message()));
    }
}

void restorePostgres(Database& db, const QString& file)
{
    const QString connectionText = db.connectionText();
    const QString setName = db.scalar(QStringLiteral("select current_database()")).toString();
    if (db.inTransaction())
        fail(BackupOutcome::Failed, QStringLiteral("事务进行中"));
    if (otherSessions(db) > 0)
        fail(BackupOutcome::InUse, setName);

    // The new database takes the encoding and collation of the set it replaces.
    QSqlQuery locale = db.run(QStringLiteral("select pg_encoding_to_char(encoding), datcollate, datctype "
                                             "from pg_database where datname = current_database()"));
    if (!locale.next())
        fail(BackupOutcome::Failed, setName);
    const QString encoding = locale.value(0).toString();
    const QString collate = locale.value(1).toString();
    const QString ctype = locale.value(2).toString();
    locale.finish();

    Database server;
    try {
        server.open(pgConnectionTo(connectionText, QStringLiteral("postgres")));
    } catch (const DbError&) {
        server.open(pgConnectionTo(connectionText, QStringLiteral("template1")));
    }
    const QString fresh = scratchDatabaseName(QStringLiteral("restore"));
    const QString replaced = scratchDatabaseName(QStringLiteral("replaced"));
    server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING %2 LC_COLLATE %3 LC_CTYPE %4")
                    .arg(quotedName(fresh), quotedText(encoding), quotedText(collate), quotedText(ctype)));
    try {
        runTool(QStringLiteral("pg_restore"),
                pgToolArguments(connectionText, fresh)
                    << QStringLiteral("--no-owner") << QStringLiteral("--exit-on-error")
                    << QStringLiteral("--single-transaction") << QFileInfo(file).absoluteFilePath(),
                BackupOutcome::NotABackup);
        {
            Database restored;
            restored.open(pgConnectionTo(connectionText, fresh));
            requireAccountSet(restored);
        }

        // The swap: both renames in one transaction, refused by the server while anyone is still
        // connected to the set.
        closeDatasets(db);
        db.close();
        try {
            Transaction swap(server);
            server.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedName(setName), quotedName(replaced)));
            server.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedName(fresh), quotedName(setName)));
            swap.commit();
        } catch (const DbError& e) {
            reopen(db, connectionText, {});
            fail(e.nativeCode() == QLatin1String("55006") ? BackupOutcome::InUse : BackupOutcome::Failed, e.message());
        }
    } catch (...) {
        dropDatabaseQuietly(server, fresh);
        throw;
    }
    dropDatabaseQuietly(server, replaced);
    reopen(db, connectionText, {});
}

template <class Work>
BackupResult guarded(Work work)
{
    try {
        work();
        return {BackupOutcome::Done, {}};
    } catch (const Failure& f) {
        return {f.outcome, f.detail};
    } catch (const DbError& e) {
        return {BackupOutcome::Failed, e.message()};
    }
}

BackupFileDialog::Hook& dialogHook()
{
    static BackupFileDialog::Hook hook;
    return hook;
}

} // namespace

BackupResult BackupAccountSet(Database& db, const QString& file)
{
    return guarded([&] {
        const QString target = QFileInfo(file).absoluteFilePath();
        // A backup never replaces a file of the data folder: the open set, another set that a
        // workstation may have open, the register or the template.
        if (inFolder(target, AppPaths::dataDir())
            || (db.dialect() == Dialect::SQLite && inFolder(target, QFileInfo(db.databaseName()).absolutePath())))
            fail(BackupOutcome::Failed, QStringLiteral("%1: 不能写入数据文件夹").arg(target));
        SiblingFile copy(target);
        if (db.dialect() == Dialect::SQLite)
            backupSqlite(db, copy.path());
        else
            backupPostgres(db, copy.path());
        if (QFileInfo::exists(target))
            QFile::setPermissions(copy.path(), QFile::permissions(target));
        replaceFile(copy.path(), target);
    });
}

BackupResult RestoreAccountSet(Database& db, const QString& file)
{
    return guarded([&] {
        if (!QFileInfo(file).isFile())
            fail(BackupOutcome::NotABackup, file);
        if (db.dialect() == Dialect::SQLite)
            restoreSqlite(db, file);
        else
            restorePostgres(db, file);
    });
}

QString SuggestedBackupName(const QDate& day)
{
    return QStringLiteral("澜川汽修汽配管理软件%1-%2-%3.bak").arg(day.year()).arg(day.month()).arg(day.day());
}

bool IsAccountSetDatabase(Database& db, QString* why)
{
    for (const schema::Table& table : schema::accountSetTables()) {
        const QStringList columns = db.columnsOf(table.name);
        if (columns.isEmpty()) {
            if (why)
                *why = QStringLiteral("缺少表 %1").arg(table.name);
            return false;
        }
        for (const schema::Column& column : table.columns) {
            if (!columns.contains(column.name.toLower())) {
                if (why)
                    *why = QStringLiteral("缺少列 %1.%2").arg(table.name, column.name);
                return false;
            }
        }
    }
    return true;
}

namespace BackupFileDialog {

Hook setHook(Hook hook)
{
    Hook previous = std::move(dialogHook());
    dialogHook() = std::move(hook);
    return previous;
}

QString choose(QWidget* parent, Mode mode, const QString& folder, const QString& fileName)
{
    if (dialogHook())
        return dialogHook()(mode, folder, fileName);
    if (mode == Mode::Save)
        return QFileDialog::getSaveFileName(parent, QString(), folder + QLatin1Char('/') + fileName);
    return QFileDialog::getOpenFileName(parent, QString(), folder);
}

} // namespace BackupFileDialog

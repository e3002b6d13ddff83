#include "Backup.h"

#include "AccountSetData.h"
#include "AppPaths.h"
#include "Database.h"
#include "FileDialogs.h"
#include "LiveDatabaseFiles.h"
#include "Query.h"
#include "Schema.h"
#include "Tdm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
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

const QString NotABackupText = QStringLiteral("所选文件不是本系统的帐套备份：");

// ---- threads ----

// Runs the work on a thread of its own while this thread keeps its windows painted; user input
// waits until the work is done. A connection belongs to the thread that opened it, so the work
// opens its own. What the work throws is thrown here.
void offThread(const std::function<void()>& work)
{
    std::exception_ptr error;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        QEventLoop loop;
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        thread->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        thread->start();
    }
    thread->wait();
    if (error)
        std::rethrow_exception(error);
}

// ---- files ----

// An empty file beside the target (same folder, so that a rename replaces the target in one
// step); removed again unless it has been renamed into place, and with it whatever SQLite wrote
// beside it while it wrote into it (a journal that a failed write leaves behind).
// No descriptor of the file stays open in this object: a QTemporaryFile keeps its descriptor until
// it is destroyed, and on Linux closing any descriptor of a file drops every lock this process
// holds on it. Once the file is renamed over an account set and the set is opened again, a late
// close would take the database's locks away from its own connection, and the next workstation to
// leave the set would remove the journal files this one still writes into.
class SiblingFile {
public:
    explicit SiblingFile(const QString& target)
    {
        const QFileInfo info(target);
        if (!QFileInfo(info.absolutePath()).isDir())
            fail(BackupOutcome::Failed, QStringLiteral("文件夹不存在：%1").arg(QDir::toNativeSeparators(info.absolutePath())));
        QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            fail(BackupOutcome::Failed, QStringLiteral("不能在文件夹 %1 中写入文件：%2")
                                            .arg(QDir::toNativeSeparators(info.absolutePath()), file.errorString()));
        m_path = file.fileName();  // gives the file its name; the descriptor closes with `file`
    }
    ~SiblingFile()
    {
        if (!m_renamed)
            QFile::remove(m_path);
        for (const char* companion : {"-journal", "-wal", "-shm"})
            QFile::remove(m_path + QLatin1String(companion));
    }
    SiblingFile(const SiblingFile&) = delete;
    SiblingFile& operator=(const SiblingFile&) = delete;
    QString path() const { return m_path; }
    // The file now stands under another name: nothing of it is removed.
    void renamed() { m_renamed = true; }

private:
    QString m_path;
    bool m_renamed = false;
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

// The two kinds of backup this program writes, told by their first bytes: a copy of an embedded
// set is an SQLite file, a server set's backup is pg_dump's custom format.
enum class BackupKind { Embedded, Server, Unknown };

BackupKind backupKindOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return BackupKind::Unknown;
    const QByteArray head = f.read(16);
    if (head == QByteArray("SQLite format 3\0", 16))
        return BackupKind::Embedded;
    if (head.startsWith("PGDMP"))
        return BackupKind::Server;
    return BackupKind::Unknown;
}

// A backup of the other kind is this program's own, but cannot be restored into this set.
void requireBackupKind(const QString& file, BackupKind wanted)
{
    const BackupKind kind = backupKindOf(file);
    if (kind == BackupKind::Embedded && wanted == BackupKind::Server)
        fail(BackupOutcome::NotABackup,
             QStringLiteral("所选文件是单机帐套（内置数据库）的备份，不能恢复到服务器上的帐套。"));
    if (kind == BackupKind::Server && wanted == BackupKind::Embedded)
        fail(BackupOutcome::NotABackup,
             QStringLiteral("所选文件是服务器帐套（PostgreSQL）的备份，不能恢复到单机帐套（内置数据库）。"));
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

// Connection options of pg_dump. No password: libpq reads it from PGPASSFILE or ~/.pgpass, and
// --no-password makes a missing one an error instead of a prompt.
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
void runTool(const QString& name, const QStringList& arguments, BackupOutcome outcomeOnError,
             const QString& prefixOnError = {})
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
        fail(outcomeOnError, prefixOnError + (output.isEmpty() ? QStringLiteral("%1: %2").arg(name, process.errorString()) : output));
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

// A server connection for creating, renaming and dropping databases.
void openServer(Database& server, const QString& connectionText)
{
    try {
        server.open(pgConnectionTo(connectionText, QStringLiteral("postgres")));
    } catch (const DbError&) {
        server.open(pgConnectionTo(connectionText, QStringLiteral("template1")));
    }
}

// ---- SQLite ----

void backupSqlite(Database& db, const QString& target)
{
    db.exec(QStringLiteral("VACUUM INTO :file"), {{QStringLiteral("file"), target}});
}

// Writes a fresh account set into the empty file target: the schema of this program, then the
// rows of the known tables and columns of the backup file. Nothing else of the file (triggers,
// views, other tables or columns) is carried over.
void buildSqliteSet(const QString& file, const QString& target)
{
    Database source;
    try {
        source.openSqliteFile(file, Database::OpenMode::ReadOnly);
        const QString check = source.scalar(QStringLiteral("PRAGMA quick_check")).toString();
        if (check != QLatin1String("ok"))
            fail(BackupOutcome::NotABackup, NotABackupText + check);
    } catch (const DbError& e) {
        fail(BackupOutcome::NotABackup, NotABackupText + e.message());
    }
    QString why;
    if (!IsAccountSetDatabase(source, &why))
        fail(BackupOutcome::NotABackup, NotABackupText + why);

    Database fresh;
    fresh.openSqliteFile(target, Database::OpenMode::Create);
    AccountSetData::createSchema(fresh);
    AccountSetData::copyRows(source, fresh);
    // Back to a single file, so that nothing but the file itself is renamed into place.
    fresh.scalar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    fresh.close();
    source.close();
    syncFile(target);
}

void restoreSqlite(Database& db, const QString& file)
{
    const QString setFile = QFileInfo(db.databaseName()).absoluteFilePath();
    const QString connectionText = db.connectionText();
    if (db.inTransaction())
        fail(BackupOutcome::Failed, QStringLiteral("事务进行中"));

    // The set that will replace the open one, built beside it.
    SiblingFile copy(setFile);
    offThread([&] { buildSqliteSet(file, copy.path()); });
    QFile::setPermissions(copy.path(), QFile::permissions(setFile));

    closeDatasets(db);
    db.close();
    try {
        // Replaced while held alone: nobody opens the old file in between.
        SoleSetFile sole(setFile);
        if (!sole.held())
            fail(sole.state() == SoleSetFile::State::InUse ? BackupOutcome::InUse : BackupOutcome::Failed, sole.detail());
        replaceFile(copy.path(), setFile);
        copy.renamed();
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

void backupPostgres(const QString& connectionText, const QString& database, const QString& target)
{
    runTool(QStringLiteral("pg_dump"),
            pgToolArguments(connectionText, database) << QStringLiteral("--format=custom") << QStringLiteral("--file=") + target,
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

// The data of a backup as pg_restore writes it out as a script: for every table a block
//   COPY public.<table> (<column>, "<column>", …) FROM stdin;
//   <one line per row, the fields separated by tabs>
//   \.
// Only these blocks are read, and only as data: no statement of the file reaches the server.
class BackupData {
public:
    explicit BackupData(QIODevice& in) : m_in(in) {}

    // Writes the rows of the known tables and columns into the fresh set target; fails when the
    // file lacks one of them.
    void loadInto(Database& target)
    {
        QSet<QString> loaded;
        while (!m_in.atEnd()) {
            const QByteArray line = readLine();
            if (line.startsWith("SET client_encoding = ")) {
                if (line != "SET client_encoding = 'UTF8';")
                    fail(BackupOutcome::NotABackup, NotABackupText + QString::fromUtf8(line));
                continue;
            }
            if (!line.startsWith("COPY "))
                continue;
            QString schemaName, tableName;
            QStringList columns;
            parseHeader(line, &schemaName, &tableName, &columns);
            const schema::Table* table = schemaName == QLatin1String("public") ? knownTable(tableName) : nullptr;
            if (!table || loaded.contains(table->name)) {
                skipBlock();
                continue;
            }
            QList<int> fields;
            for (const schema::Column& column : table->columns) {
                const int at = int(columns.indexOf(column.name.toLower()));
                if (at < 0)
                    fail(BackupOutcome::NotABackup,
                         NotABackupText + QStringLiteral("缺少列 %1.%2").arg(table->name, column.name));
                fields << at;
            }
            loaded.insert(table->name);
            const int width = int(columns.size());
            AccountSetData::insertRows(target, *table, [&](QVariantList& row) {
                const QByteArray data = readLine(true);
                if (data == "\\.")
                    return false;
                const QList<QByteArray> values = data.split('\t');
                if (values.size() != width)
                    fail(BackupOutcome::NotABackup, NotABackupText + QStringLiteral("%1 的数据不完整").arg(table->name));
                for (int c = 0; c < int(fields.size()); ++c)
                    row << value(values.at(fields.at(c)), table->columns.at(c).type);
                return true;
            });
        }
        for (const schema::Table& table : schema::accountSetTables()) {
            if (!loaded.contains(table.name))
                fail(BackupOutcome::NotABackup, NotABackupText + QStringLiteral("缺少表 %1").arg(table.name));
        }
    }

private:
    static const schema::Table* knownTable(const QString& name)
    {
        for (const schema::Table& table : schema::accountSetTables()) {
            if (table.name == name)
                return &table;
        }
        return nullptr;
    }

    // The next line without its line end; inside a block the file must not end.
    QByteArray readLine(bool inBlock = false)
    {
        if (inBlock && m_in.atEnd())
            fail(BackupOutcome::NotABackup, NotABackupText + QStringLiteral("数据不完整"));
        QByteArray line = m_in.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        return line;
    }

    void skipBlock()
    {
        while (readLine(true) != "\\.") {
        }
    }

    // Splits a name list at the separator outside double quotes and unquotes each name.
    static QStringList names(const QString& text, QChar separator)
    {
        QStringList list;
        QString current;
        bool quoted = false;
        for (int i = 0; i < int(text.size()); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('"')) {
                if (quoted && i + 1 < int(text.size()) && text.at(i + 1) == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    quoted = !quoted;
                }
            } else if (c == separator && !quoted) {
                list << current.trimmed();
                current.clear();
            } else {
                current += quoted ? c : c.toLower();
            }
        }
        list << current.trimmed();
        return list;
    }

    static void parseHeader(const QByteArray& line, QString* schemaName, QString* tableName, QStringList* columns)
    {
        const QString text = QString::fromUtf8(line);
        static const QString end = QStringLiteral(" FROM stdin;");
        if (!text.endsWith(end))
            fail(BackupOutcome::NotABackup, NotABackupText + text);
        const QString body = text.mid(5, text.size() - 5 - end.size());
        const int open = int(body.indexOf(QStringLiteral(" (")));
        const QStringList qualified = names(open < 0 ? body : body.left(open), QLatin1Char('.'));
        if (qualified.size() != 2)
            fail(BackupOutcome::NotABackup, NotABackupText + text);
        *schemaName = qualified.at(0);
        *tableName = qualified.at(1);
        columns->clear();
        if (open >= 0) {
            if (!body.endsWith(QLatin1Char(')')))
                fail(BackupOutcome::NotABackup, NotABackupText + text);
            *columns = names(body.mid(open + 2, body.size() - open - 3), QLatin1Char(','));
        }
    }

    // One field in COPY's text form: "\N" is NULL, a backslash escape stands for the byte it
    // names. A binary column holds "\x" followed by hexadecimal digits.
    static QVariant value(const QByteArray& field, schema::ColType type)
    {
        if (field == "\\N")
            return QVariant();
        QByteArray bytes;
        bytes.reserve(field.size());
        for (int i = 0; i < int(field.size()); ++i) {
            const char c = field.at(i);
            if (c != '\\' || i + 1 == int(field.size())) {
                bytes += c;
                continue;
            }
            const char e = field.at(++i);
            switch (e) {
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'v': bytes += '\v'; break;
            case 'x': {
                int digits = 0;
                int code = 0;
                while (digits < 2 && i + 1 < int(field.size()) && std::isxdigit(static_cast<unsigned char>(field.at(i + 1)))) {
                    code = code * 16 + QByteArray(1, field.at(++i)).toInt(nullptr, 16);
                    ++digits;
                }
                bytes += digits ? char(code) : 'x';
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    int code = e - '0';
                    for (int digits = 1; digits < 3 && i + 1 < int(field.size()) && field.at(i + 1) >= '0' && field.at(i + 1) <= '7'; ++digits)
                        code = code * 8 + (field.at(++i) - '0');
                    bytes += char(code);
                } else {
                    bytes += e;
                }
            }
        }
        if (type == schema::ColType::Blob) {
            if (!bytes.startsWith("\\x"))
                fail(BackupOutcome::NotABackup, NotABackupText + QStringLiteral("二进制数据格式不对"));
            return QByteArray::fromHex(bytes.mid(2));
        }
        return QString::fromUtf8(bytes);
    }

    QIODevice& m_in;
};

// Builds the fresh set in the new database fresh: the schema of this program, then the rows of
// the known tables and columns of the backup file.
void buildPostgresSet(const QString& connectionText, const QString& fresh, const QString& file)
{
    QTemporaryFile script(QDir::tempPath() + QStringLiteral("/lanchuan-restore-XXXXXX.sql"));
    if (!script.open())
        fail(BackupOutcome::Failed, QStringLiteral("%1: %2").arg(script.fileTemplate(), script.errorString()));
    script.close();
    runTool(QStringLiteral("pg_restore"),
            {QStringLiteral("--data-only"), QStringLiteral("--file=") + script.fileName(), QFileInfo(file).absoluteFilePath()},
            BackupOutcome::NotABackup, NotABackupText);

    QFile data(script.fileName());
    if (!data.open(QIODevice::ReadOnly))
        fail(BackupOutcome::Failed, QStringLiteral("%1: %2").arg(script.fileName(), data.errorString()));
    Database restored;
    restored.open(pgConnectionTo(connectionText, fresh));
    AccountSetData::createSchema(restored);
    Transaction transaction(restored);
    BackupData(data).loadInto(restored);
    transaction.commit();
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

    const QString fresh = scratchDatabaseName(QStringLiteral("restore"));
    const QString replaced = scratchDatabaseName(QStringLiteral("replaced"));
    offThread([&] {
        Database server;
        openServer(server, connectionText);
        server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING %2 LC_COLLATE %3 LC_CTYPE %4")
                        .arg(quotedName(fresh), quotedText(encoding), quotedText(collate), quotedText(ctype)));
        try {
            buildPostgresSet(connectionText, fresh, file);
        } catch (...) {
            dropDatabaseQuietly(server, fresh);
            throw;
        }
    });

    // The swap: both renames in one transaction, refused by the server while anyone is still
    // connected to the set.
    closeDatasets(db);
    db.close();
    try {
        offThread([&] {
            Database server;
            openServer(server, connectionText);
            try {
                Transaction swap(server);
                server.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedName(setName), quotedName(replaced)));
                server.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedName(fresh), quotedName(setName)));
                swap.commit();
            } catch (const DbError& e) {
                dropDatabaseQuietly(server, fresh);
                fail(e.nativeCode() == QLatin1String("55006") ? BackupOutcome::InUse : BackupOutcome::Failed, e.message());
            }
            dropDatabaseQuietly(server, replaced);
        });
    } catch (...) {
        reopen(db, connectionText, {});
        throw;
    }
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
            fail(BackupOutcome::Failed, QStringLiteral("不能写入数据文件夹：%1").arg(QDir::toNativeSeparators(target)));
        SiblingFile copy(target);
        if (db.dialect() == Dialect::SQLite) {
            const QString setFile = db.databaseName();
            offThread([&] {
                Database own;
                own.openSqliteFile(setFile);
                backupSqlite(own, copy.path());
            });
        } else {
            const QString connectionText = db.connectionText();
            const QString database = db.scalar(QStringLiteral("select current_database()")).toString();
            offThread([&] { backupPostgres(connectionText, database, copy.path()); });
        }
        if (QFileInfo::exists(target))
            QFile::setPermissions(copy.path(), QFile::permissions(target));
        replaceFile(copy.path(), target);
        copy.renamed();
    });
}

BackupResult RestoreAccountSet(Database& db, const QString& file)
{
    return guarded([&] {
        if (!QFileInfo(file).isFile())
            fail(BackupOutcome::NotABackup, QStringLiteral("文件不存在：%1").arg(QDir::toNativeSeparators(file)));
        // Refused before anything opens it, which would drop this workstation's locks on it.
        if (LiveDatabaseFiles::contains(file))
            fail(BackupOutcome::NotABackup,
                 QStringLiteral("所选文件是帐套的数据文件（帐套、帐套登记或它们的日志），不能用来恢复，请选择备份文件：%1")
                     .arg(QDir::toNativeSeparators(file)));
        if (db.dialect() == Dialect::SQLite) {
            requireBackupKind(file, BackupKind::Embedded);
            restoreSqlite(db, file);
        } else {
            requireBackupKind(file, BackupKind::Server);
            restorePostgres(db, file);
        }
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

SoleSetFile::SoleSetFile(const QString& path) : m_probe(std::make_unique<Database>())
{
    try {
        m_probe->openSqliteFile(path);
    } catch (const DbError& e) {
        m_state = e.cause() == DbError::Cause::Locked ? State::InUse : State::Failed;
        m_detail = e.message();
        release();
        return;
    }
    try {
        m_probe->exec(QStringLiteral("PRAGMA busy_timeout = 0"));
        // Refused (the database is locked) while another connection has the file open.
        const QString mode = m_probe->scalar(QStringLiteral("PRAGMA journal_mode = DELETE")).toString();
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
            m_state = State::InUse;
            m_detail = mode;
            release();
            return;
        }
        m_probe->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        m_locked = true;
        // A workstation that opened the file between the switch and the lock has made it a WAL
        // database again, and has it open.
        const QString now = m_probe->scalar(QStringLiteral("PRAGMA journal_mode")).toString();
        if (now.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
            m_state = State::InUse;
            m_detail = now;
            release();
            return;
        }
    } catch (const DbError& e) {
        m_state = e.cause() == DbError::Cause::Locked ? State::InUse : State::Failed;
        m_detail = e.message();
        release();
        return;
    }
    m_state = State::Held;
}

SoleSetFile::~SoleSetFile()
{
    release();
}

void SoleSetFile::release()
{
    if (!m_probe)
        return;
    if (m_locked) {
        try {
            m_probe->exec(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
        }
        m_locked = false;
    }
    m_probe.reset();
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
    FileDialogs::Request request;
    request.save = mode == Mode::Save;
    request.folder = folder;
    request.fileName = fileName;
    return FileDialogs::showDialog(parent, request);
}

} // namespace BackupFileDialog

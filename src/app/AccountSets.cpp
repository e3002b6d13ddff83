/*
 * Keeps the register of account sets and creates, checks and drops the sets themselves, each being
 * either a PostgreSQL database or an SQLite file. The prefix selects the kind, and prefix plus
 * code names the set. Creating or dropping a set does not touch the register, so a caller has to
 * do both. Codes are validated before they are used in a file name or a quoted database name.
 * Creation refuses to go over existing data and removes its own partial result when it fails.
 */
#include "AccountSets.h"

#include "AccountSetData.h"
#include "Backup.h"
#include "Database.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace AccountSets {
namespace {
// Any prefix that does not begin with "pg:" is handled as SQLite by the functions below.
bool onPostgres(const QString& prefix)
{
    return prefix.startsWith(QLatin1String("pg:"));
}

// Drops the seven characters of "sqlite:" and appends the code and extension: "sqlite:/data/" with
// "demo" gives "/data/demo.db". The prefix has to bring its own trailing separator.
QString sqliteFile(const QString& prefix, const QString& code)
{
    return prefix.mid(int(qstrlen("sqlite:"))) + code + QStringLiteral(".db");
}

// Guards the functions that build a path or a statement from the code. It throws, so nothing after
// it runs with a refused code.
void requireValid(const QString& code)
{
    if (!isValidCode(code) || isReservedCode(code))
        throw DbError(QStringLiteral("帐套代码不合法：%1").arg(code));
}

// The files of an SQLite set that hold its data: the file itself, and a write-ahead log or rollback
// journal that a workstation left (opening a new file beside one would take its pages in).
const QStringList& dataFileSuffixes()
{
    static const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-journal")};
    return suffixes;
}

// Removing a file that is not there merely fails, and the result is ignored, so whichever of the
// four exist are removed.
void removeSqliteFiles(const QString& file)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}
} // namespace

// "set_01" passes, while "01set", "a-b" and an empty code do not. Quotes, dots and path separators
// cannot match, which is what lets the code be placed in a path and in a quoted SQL name.
bool isValidCode(const QString& code)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,19}$"));
    return form.match(code).hasMatch();
}

// Compared without regard to case, so "Postgres" is refused as well. The names are refused for
// SQLite sets too, since requireValid does not look at the prefix.
bool isReservedCode(const QString& code)
{
    static const QStringList reserved{QStringLiteral("master"), QString::fromLatin1("lanchuan_master"),
                                      QStringLiteral("postgres"), QStringLiteral("template0"),
                                      QStringLiteral("template1")};
    return reserved.contains(code, Qt::CaseInsensitive);
}

bool registerExists(Database& reg)
{
    return reg.tableExists(QStringLiteral("qxqp_ztmc"));
}

void createRegister(Database& reg)
{
    Transaction transaction(reg);
    reg.execAll(schema::createRegister(reg.dialect()));
    transaction.commit();
}

bool isRegistered(Database& reg, const QString& code)
{
    return reg.scalar(QStringLiteral("select id from qxqp_ztmc where code = :code"), {{"code", code}}).isValid();
}

// Takes the highest id plus one: ids 1, 2 and 5 give 6, and an empty register gives 1 through
// coalesce. Reading the maximum and inserting share one transaction. The code is validated by the
// overload, whose exception leaves before the commit.
int addToRegister(Database& reg, const QString& code, const QString& name)
{
    Transaction transaction(reg);
    const int id = reg.scalar(QStringLiteral("select coalesce(max(id), 0) + 1 from qxqp_ztmc")).toInt();
    addToRegister(reg, id, code, name);
    transaction.commit();
    return id;
}

void addToRegister(Database& reg, int id, const QString& code, const QString& name)
{
    requireValid(code);
    reg.exec(QStringLiteral("insert into qxqp_ztmc (id, code, ztmc) values (:id, :code, :name)"),
             {{"id", id}, {"code", code}, {"name", name}});
}

void removeFromRegister(Database& reg, int id)
{
    reg.exec(QStringLiteral("delete from qxqp_ztmc where id = :id"), {{"id", id}});
}

// Returns a description of what already occupies the code, for use in a message, or an empty
// string when it is free.
QString existingSet(Database& reg, const QString& prefix, const QString& code)
{
    requireValid(code);
    if (onPostgres(prefix)) {
        // The comparison respects case, which fits the quoted name in CREATE DATABASE, since
        // quoting keeps the case of the code.
        const bool exists = reg.scalar(QStringLiteral("select 1 from pg_database where datname = :name"), {{"name", code}}).isValid();
        return exists ? QStringLiteral("数据库 %1").arg(code) : QString();
    }
    const QString file = sqliteFile(prefix, code);
    // A leftover log counts as a set too: with "demo.db" gone but "demo.db-wal" present, the path
    // of the log is returned.
    for (const QString& suffix : dataFileSuffixes())
        if (QFileInfo::exists(file + suffix))
            return QDir::toNativeSeparators(QFileInfo(file + suffix).absoluteFilePath());
    return {};
}

// A set is recognised by its tables xtpz and users. A database error while opening or looking
// counts as "no", but a refused code still throws, because that check stands outside the try.
bool isAccountSet(const QString& prefix, const QString& code)
{
    requireValid(code);
    try {
        Database set;
        if (onPostgres(prefix))
            set.open(prefix + code);
        else
            set.openSqliteFile(sqliteFile(prefix, code), Database::OpenMode::ReadOnly);
        return set.tableExists(QStringLiteral("xtpz")) && set.tableExists(QStringLiteral("users"));
    } catch (const DbError&) {
        return false;
    }
}

QString setExistsMessage(const QString& existing)
{
    return QStringLiteral("帐套数据已经存在：%1\n"
                          "新帐套不能建在它上面。请换一个帐套代码；"
                          "或者先把它移出数据文件夹、保存好，再建新帐套。   ")
        .arg(existing);
}

// For SQLite the source is copied to a work file, checked and then linked into place. For
// PostgreSQL a new database gets the schema and the rows of the source. Both start only when
// existingSet finds nothing.
void createFromFile(Database& reg, const QString& prefix, const QString& code, const QString& sourceFile)
{
    requireValid(code);
    if (!QFile::exists(sourceFile))
        throw DbError(QStringLiteral("文件不存在：%1").arg(sourceFile));
    const QString existing = existingSet(reg, prefix, code);
    if (!existing.isEmpty())
        throw DbError(setExistsMessage(existing));

    if (!onPostgres(prefix)) {
        const QString target = sqliteFile(prefix, code);
        // The work file lies in the target's folder, because a hard link cannot cross file
        // systems.
        const QString work = target + QStringLiteral(".new");
        // QFile::copy does not overwrite, so a work file left by an interrupted run would make it
        // fail.
        QFile::remove(work);
        if (!QFile::copy(sourceFile, work))
            throw DbError(QStringLiteral("不能写入文件：%1").arg(work));
        // The copy takes over the permissions of the source; a read-only source would otherwise
        // give a set that cannot be written.
        QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        try {
            Database check;  // the copy must be an account set before it takes the set's place
            check.openSqliteFile(work, Database::OpenMode::ReadOnly);
            if (!check.tableExists(QStringLiteral("xtpz")) || !check.tableExists(QStringLiteral("users")))
                throw DbError(QStringLiteral("不是帐套文件：%1").arg(sourceFile));
        } catch (...) {
            QFile::remove(work);
            throw;
        }
        // Put in place only where nothing stands: a link fails on an existing name, so a file that
        // appeared meanwhile is never replaced either.
        const bool placed = ::link(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) == 0;
        // Saved at once, because removing the work file may change errno.
        const int error = errno;
        // After a successful link both names refer to the same file, so this removes only the
        // extra name; after a failure it discards the copy.
        QFile::remove(work);
        if (!placed) {
            if (error == EEXIST)
                throw DbError(setExistsMessage(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath())));
            throw DbError(QStringLiteral("不能写入文件：%1：%2").arg(target, QString::fromLocal8Bit(std::strerror(error))));
        }
        return;
    }

    // The code is checked above, so it can stand in the statement as a quoted name.
    reg.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(code));
    // PostgreSQL does not run CREATE DATABASE inside a transaction, so a failure is undone by
    // dropping the database. Both Database objects are destroyed before the handler runs, which
    // matters because a database with open sessions cannot be dropped.
    try {
        Database set;
        set.open(prefix + code);
        AccountSetData::createSchema(set);
        Database source;
        source.openSqliteFile(sourceFile, Database::OpenMode::ReadOnly);
        AccountSetData::copyRows(source, set);
    } catch (...) {
        // A failing drop is swallowed so that the caller gets the error that stopped the creation.
        try {
            reg.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(code));
        } catch (const DbError&) {
        }
        throw;
    }
}

// Deletes the data of the set only; its register entry is removed by removeFromRegister. A set in
// use is reported as SetInUse, apart from other failures.
void drop(Database& reg, const QString& prefix, const QString& code)
{
    requireValid(code);
    if (onPostgres(prefix)) {
        try {
            reg.exec(QStringLiteral("DROP DATABASE \"%1\"").arg(code));
        } catch (const DbError& e) {
            if (e.nativeCode() == QLatin1String("55006"))  // object_in_use: sessions on the database
                throw SetInUse(DbError::Cause::Locked, e.databaseText(), e.nativeCode());
            throw;
        }
        return;
    }
    const QString file = sqliteFile(prefix, code);
    if (!QFile::exists(file))
        throw DbError(QStringLiteral("帐套文件不存在：%1").arg(file));
    // Held alone until its files are gone: nobody opens it between the check and the removal.
    SoleSetFile sole(file);
    if (sole.state() == SoleSetFile::State::InUse)
        throw SetInUse(DbError::Cause::Locked, sole.detail());
    if (!sole.held())
        throw DbError(sole.detail());
    // The main file goes first: if it cannot be removed, its log files stay beside it and the set
    // is left whole.
    if (!QFile::remove(file))
        throw DbError(QStringLiteral("不能删除文件：%1").arg(file));
    // Clears the side files, since a remaining log would make existingSet report the code as
    // taken.
    removeSqliteFiles(file);
}

} // namespace AccountSets

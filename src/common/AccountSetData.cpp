/*
 * Creates, upgrades, seeds and copies the contents of an account set on SQLite or PostgreSQL,
 * driven by the table descriptions in schema. Creating, upgrading, seeding and copying each run in
 * one transaction, so a set is not left half done. Upgrading first looks without writing, then
 * takes a lock and looks again before it changes anything. Copying feeds the rows of each table
 * through insertRows(), which opens no transaction of its own and relies on the caller for one.
 * Template steps have to be registered before seedTemplate() runs.
 */
#include "AccountSetData.h"

#include "Database.h"
#include "Schema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace AccountSetData {

// An exception from any statement leaves the function before the commit, so the database does not
// keep a part of the schema.
void createSchema(Database& db)
{
    Transaction transaction(db);
    db.execAll(schema::createAccountSet(db.dialect()));
    transaction.commit();
}

namespace {
// The key of the advisory lock under which a set is upgraded (any number of this program's own).
constexpr qint64 UpgradeLockKey = 0x4c43555047;  // "LCUPG"

// A table for which columnsOf() finds no columns does not exist in this set and is passed over,
// since a column cannot be added to it. What remains are existing versioned tables without the
// version column.
QStringList tablesLackingVersions(Database& db)
{
    QStringList lacking;
    for (const schema::Table& table : schema::accountSetTables())
        if (schema::isVersioned(table.name) && !db.columnsOf(table.name).isEmpty()
            && !db.columnsOf(table.name).contains(schema::versionColumn()))
            lacking << table.name;
    return lacking;
}

// The versioned tables whose version trigger is not the one of this version (one made before
// versions could be kept by a mark): on PostgreSQL every one, when the function they share is
// older; read in one statement, written nowhere.
QStringList tablesWithOlderVersionTriggers(Database& db)
{
    QStringList versioned;
    for (const schema::Table& table : schema::accountSetTables())
        if (schema::isVersioned(table.name) && db.columnsOf(table.name).contains(schema::versionColumn()))
            versioned << table.name;
    if (versioned.isEmpty())
        return {};
    if (db.dialect() == Dialect::PostgreSQL) {
        // On PostgreSQL the triggers share one function, so comparing its body once answers for
        // all tables. A missing function reads as an empty text and differs as well. Both sides
        // are simplified so that line breaks and indentation do not count as a difference.
        const QString source = db.scalar(QStringLiteral("select prosrc from pg_proc where proname = 'lc_raise_rowver'")).toString();
        return source.simplified() == schema::versionFunctionSource().simplified() ? QStringList() : versioned;
    }
    // SQLite keeps the text of each trigger as it was created, so it can be compared with the text
    // this program would create. A table without its trigger yields an empty string here and is
    // therefore listed as older.
    QHash<QString, QString> stored;
    QSqlQuery q = db.run(QStringLiteral("select name, sql from sqlite_master where type = 'trigger'"));
    while (q.next())
        stored.insert(q.value(0).toString(), q.value(1).toString().simplified());
    // Ends the read before the caller goes on to change the schema on the same connection.
    q.finish();
    QStringList older;
    for (const QString& table : std::as_const(versioned))
        if (stored.value(schema::versionTriggerName(table)) != schema::versionTrigger(table, db.dialect()).simplified())
            older << table;
    return older;
}
} // namespace

// The usual case is a set that is up to date, and it costs only the two looks before the
// transaction. Everything they found is asked again under the lock, because another workstation
// may have done the work in between.
void upgradeSchema(Database& db)
{
    if (tablesLackingVersions(db).isEmpty() && tablesWithOlderVersionTriggers(db).isEmpty())
        return;
    Transaction transaction(db);
    // Workstations that open an older set at the same moment upgrade it one after the other: the
    // second waits here until the first has committed, then finds the set upgraded. (On SQLite the
    // transaction's write lock does the same.)
    if (db.dialect() == Dialect::PostgreSQL)
        db.exec(QStringLiteral("select pg_advisory_xact_lock(:key)"), {{"key", UpgradeLockKey}});
    // The column lists read before the wait may be out of date by now. Without forgetting them the
    // second look would repeat the first answer and try to add columns that already exist.
    db.forgetColumns();
    const QStringList lacking = tablesLackingVersions(db);
    if (!lacking.isEmpty())
        db.execAll(schema::addRowVersions(db.dialect(), lacking));
    // The trigger test considers only tables that have the version column. A table that gained it
    // a moment ago is seen by that test only once its remembered columns are dropped.
    db.forgetColumns();
    const QStringList older = tablesWithOlderVersionTriggers(db);
    if (!older.isEmpty())
        db.execAll(schema::renewVersionTriggers(db.dialect(), older));
    transaction.commit();
    // Leaves no column list behind that was read while the upgrade was under way.
    db.forgetColumns();
}

namespace {
// A static inside the function is created at its first use, so steps may register from static
// initialisers of other files in whatever order these run. Steps of equal rank are all kept and
// run in the order in which they were registered.
std::multimap<int, std::pair<QString, TemplateStep>>& templateSteps()
{
    static std::multimap<int, std::pair<QString, TemplateStep>> steps;
    return steps;
}

// The map is walked once for names, placeholders and parameters together, so they stay in step.
// For the keys bm, name and password this gives ("bm","name","password") VALUES (:p0,:p1,:p2). The
// values are bound, while table and column names go into the text and must come from the program.
void insertRow(Database& db, const QString& table, const QVariantMap& values)
{
    QStringList names, holders;
    QVariantMap params;
    int i = 0;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it, ++i) {
        names << QLatin1Char('"') + it.key() + QLatin1Char('"');
        holders << QStringLiteral(":p%1").arg(i);
        params.insert(QStringLiteral("p%1").arg(i), it.value());
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), holders.join(',')), params);
}

// The text of the database itself is preferred, and the text of the Qt error is used when the
// former is empty. The SQL travels along in the exception to show which statement failed.
[[noreturn]] void refused(const QSqlQuery& query, const QString& sql)
{
    const QSqlError error = query.lastError();
    const QString text = error.databaseText().trimmed();
    throw DbError(text.isEmpty() ? error.text().trimmed() : text, error.nativeErrorCode(), sql);
}
} // namespace

void seedTemplate(Database& db, const QString& adminPasswordHash)
{
    Transaction transaction(db);
    for (const schema::SeedRow& row : schema::templateRows())
        insertRow(db, row.table, row.values);
    insertRow(db, QStringLiteral("users"),
              {{"bm", QStringLiteral("001")}, {"name", QStringLiteral("系统管理员")}, {"password", adminPasswordHash}});
    // Gives operator 001 one row in qxfp for each row of qxmx, so it must run after the base rows
    // have been inserted. A right missing from qxmx at this point is not granted.
    db.exec(QStringLiteral("INSERT INTO qxfp (id, xmid, qxmx, xz) SELECT bm, '001', qxmc, 1 FROM qxmx ORDER BY bm"));
    // The multimap yields the steps by ascending rank. They run inside the same transaction, so
    // one that throws undoes the base rows as well.
    for (auto& [rank, step] : templateSteps())
        step.second(db);
    transaction.commit();
}

void registerTemplateStep(int rank, const QString& name, TemplateStep step)
{
    templateSteps().emplace(rank, std::make_pair(name, std::move(step)));
}

void insertRows(Database& db, const schema::Table& table, const std::function<bool(QVariantList&)>& next)
{
    // The width is the count of columns of the table, and each row from next() must have exactly
    // this many values, in the same order.
    const int width = int(table.columns.size());
    QStringList names;
    for (const schema::Column& column : table.columns)
        names << QLatin1Char('"') + column.name + QLatin1Char('"');
    // With three columns the tuple is (?,?,?), and statement(2) ends in VALUES (?,?,?),(?,?,?).
    // The placeholders are positional because the values are bound by a running index over all the
    // rows.
    const QString tuple = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const auto statement = [&](int rows) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(table.name, names.join(QLatin1Char(',')), QStringList(rows, tuple).join(QLatin1Char(',')));
    };
    // Many rows to a statement, their values kept well below either back end's limit of values.
    const int batch = std::max(1, std::min(200, 8000 / std::max(1, width)));

    // Holds the values of several rows end to end without marks between them, so value c of row r
    // stands at r * width + c, which is also the index of its placeholder.
    QVariantList pending;
    const auto write = [&](QSqlQuery& query, const QString& sql) {
        for (int i = 0; i < int(pending.size()); ++i)
            query.bindValue(i, pending.at(i));
        if (!query.exec())
            refused(query, sql);
        pending.clear();
    };
    const auto prepare = [&](QSqlQuery& query, const QString& sql) {
        if (!query.prepare(sql))
            refused(query, sql);
    };

    // A full batch always has the same text, so its statement is prepared once and run again with
    // new values. Preparing waits for the first full batch; a table with fewer rows never needs
    // it.
    QSqlQuery full(db.handle());
    const QString fullSql = statement(batch);
    bool prepared = false;
    qint64 written = 0;
    QVariantList row;
    for (;;) {
        row.clear();
        if (!next(row))
            break;
        // A row of another length would shift all values after it into wrong columns, so it is
        // refused before it joins the pending ones.
        if (row.size() != width)
            throw DbError(QStringLiteral("%1 的一行有 %2 个值，应有 %3 个").arg(table.name).arg(row.size()).arg(width));
        pending += row;
        ++written;
        // With 50 columns a batch is 8000 / 50 = 160 rows and is written at 8000 values. With 10
        // columns the cap of 200 rows applies and it is written at 2000.
        if (pending.size() == batch * width) {
            if (!prepared) {
                prepare(full, fullSql);
                prepared = true;
            }
            write(full, fullSql);
        }
    }
    // The remaining rows need a shorter statement of their own. Of 450 rows with 10 columns, two
    // batches of 200 have gone out and 50 rows are left, which is 500 / 10.
    if (!pending.isEmpty()) {
        QSqlQuery rest(db.handle());
        const QString restSql = statement(int(pending.size()) / width);
        prepare(rest, restSql);
        write(rest, restSql);
    }

    // Identity columns continue after the rows written.
    if (written > 0 && db.dialect() == Dialect::PostgreSQL) {
        // Rows written with their own ids do not advance the sequence, and the next ordinary
        // insert would collide with one of them. When the highest id is 57 the sequence is set to
        // 58, and the false makes 58 itself the next value handed out.
        for (const schema::Column& column : table.columns) {
            if (column.type == schema::ColType::Id)
                db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                       "(SELECT coalesce(max(%2), 0) + 1 FROM %1), false)")
                            .arg(table.name, column.name));
        }
    }
}

void copyRows(Database& from, Database& to)
{
    Transaction transaction(to);
    for (const schema::Table& table : schema::accountSetTables()) {
        // The columns are named in the order of the schema instead of using a star, because
        // insertRows() expects that order whatever the physical order in the source is.
        QStringList names;
        for (const schema::Column& column : table.columns)
            names << QLatin1Char('"') + column.name + QLatin1Char('"');
        QSqlQuery source = from.run(QStringLiteral("SELECT %1 FROM %2").arg(names.join(','), table.name));
        const int width = int(names.size());
        // Rows are drawn from the source one at a time as insertRows() asks for them, so a large
        // table is not collected in memory here.
        insertRows(to, table, [&](QVariantList& row) {
            if (!source.next())
                return false;
            for (int c = 0; c < width; ++c)
                row << source.value(c);
            return true;
        });
        source.finish();
    }
    // One commit for all tables: an error in a late table leaves nothing of the earlier ones in
    // the target.
    transaction.commit();
}

} // namespace AccountSetData

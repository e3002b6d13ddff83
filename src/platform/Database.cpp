#include "Database.h"

#include "LiveDatabaseFiles.h"
#include "Messages.h"
#include "WaitBox.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QThread>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace {
QAtomicInt connectionCounter;

std::function<void(bool)>& busyHook()
{
    static std::function<void(bool)> hook;
    return hook;
}

Database::FaultHook& faultHook()
{
    static Database::FaultHook hook;
    return hook;
}

// True when the server behind a connection still answers a statement (inside a failed transaction
// it answers with that transaction's state).
bool connectionAnswers(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return false;
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("select 1")))
        return true;
    const QString state = probe.lastError().nativeErrorCode();
    return !state.isEmpty() && !state.startsWith(QLatin1String("08")) && !state.startsWith(QLatin1String("57P"));
}

// Whether a statement writes rows (by its first word).
bool changesRows(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    for (const QLatin1String verb : {QLatin1String("insert"), QLatin1String("update"), QLatin1String("delete")})
        if (QStringView(sql).mid(i, verb.size()).compare(verb, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const char* const sideFileSuffixes[] = {"-wal", "-shm", "-journal"};

// A file opened to be written: its folder must take the side files SQLite makes beside it, and the
// file and any side file left from an earlier open must be writable. Checked before SQLite opens
// it, because SQLite would open it read-only without a word and leave side files that keep the set
// unwritable after its mode is fixed.
void requireWritableFile(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        throw DbError(DbError::Cause::FolderNotWritable, folder.absoluteFilePath());
    if (file.exists() && !file.isWritable())
        throw DbError(DbError::Cause::ReadOnly, QStringLiteral("文件只读：%1").arg(file.absoluteFilePath()));
    for (const char* suffix : sideFileSuffixes) {
        const QFileInfo side(file.absoluteFilePath() + QLatin1String(suffix));
        if (side.exists() && !side.isWritable())
            throw DbError(DbError::Cause::ReadOnly, QStringLiteral("文件只读：%1").arg(side.absoluteFilePath()));
    }
}

QHash<QString, QString> parseKeyValues(const QString& text)
{
    QHash<QString, QString> values;
    for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf('=');
        if (eq > 0)
            values.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1).trimmed());
    }
    return values;
}
} // namespace

// A write under way on the windows' thread: its wait box, and the messages held until it ends.
struct Database::WriteHold {
    WriteHold() { Messages::holdWhileWriting(); }
    ~WriteHold()
    {
        wait.reset();
        Messages::releaseAfterWriting();
    }
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;
    std::unique_ptr<WaitBox::Scope> wait = std::make_unique<WaitBox::Scope>(nullptr, WaitBox::Scope::Kind::Write);
};

Database::Database(QObject* parent) : QObject(parent)
{
    m_connectionName = QStringLiteral("lanchuan_%1").arg(connectionCounter.fetchAndAddRelaxed(1) + 1);
}

Database::~Database()
{
    close();
}

void Database::open(const QString& connectionText, OpenMode mode)
{
    if (connectionText.startsWith(QLatin1String("sqlite:"))) {
        openSqliteFile(connectionText.mid(7) + QStringLiteral(".db"), mode);
        m_connectionText = connectionText;
        return;
    }
    if (!connectionText.startsWith(QLatin1String("pg:")))
        throw DbError(QStringLiteral("未知的数据库连接：%1").arg(connectionText));

    close();
    const auto values = parseKeyValues(connectionText.mid(3));
    m_dialect = Dialect::PostgreSQL;
    m_connectionText = connectionText;
    // The handle lives only while it is opened: a connection that fails is removed, and Qt removes
    // a connection only once no handle of it is left.
    const std::optional<QSqlError> error = [&]() -> std::optional<QSqlError> {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        if (values.contains("host"))
            db.setHostName(values.value("host"));
        if (values.contains("port"))
            db.setPort(values.value("port").toInt());
        if (values.contains("user"))
            db.setUserName(values.value("user"));
        db.setDatabaseName(values.value("dbname"));
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        if (db.open())
            return std::nullopt;
        return db.lastError();
    }();
    if (error) {
        close();
        fail(*error, {});
    }
    try {
        configurePostgres();
    } catch (...) {
        close();
        throw;
    }
    m_reconnectable = true;
}

void Database::configurePostgres()
{
    // The session settings, made again on every reconnection. A lock held by another workstation
    // is waited for as long as SQLite's busy timeout, then the statement fails and says so.
    const QStringList settings{QStringLiteral("SET client_min_messages TO warning"),
                               QStringLiteral("SET lock_timeout = %1").arg(LockWaitMilliseconds)};
    QSqlQuery q(handle());
    for (const QString& setting : settings) {
        if (!q.exec(setting))
            fail(q.lastError(), setting);
        q.finish();
    }
}

void Database::openSqliteFile(const QString& path, OpenMode mode)
{
    close();
    if (mode != OpenMode::Create && !QFileInfo::exists(path))
        throw DbError(QStringLiteral("数据库文件不存在：%1").arg(path));
    if (mode != OpenMode::ReadOnly)
        requireWritableFile(path);
    QStringList newSideFiles;
    for (const char* suffix : sideFileSuffixes)
        if (!QFileInfo::exists(path + QLatin1String(suffix)))
            newSideFiles << path + QLatin1String(suffix);
    m_dialect = Dialect::SQLite;
    m_connectionText = QStringLiteral("sqlite-file:") + path;
    m_newSideFiles = newSideFiles;
    // Known as held from before SQLite opens the file; close() forgets it, on failure too.
    LiveDatabaseFiles::opened(this, path);
    // The handle lives only while it is opened: a connection that fails is removed, and Qt removes
    // a connection only once no handle of it is left.
    const std::optional<QSqlError> error = [&]() -> std::optional<QSqlError> {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        const QString timeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(LockWaitMilliseconds);
        db.setConnectOptions(mode == OpenMode::ReadOnly ? timeout + QStringLiteral(";QSQLITE_OPEN_READONLY") : timeout);
        if (db.open())
            return std::nullopt;
        return db.lastError();
    }();
    if (error) {
        removeNewSideFiles();
        fail(*error, {});
    }
    try {
        configureSqlite(mode == OpenMode::ReadOnly);
    } catch (...) {
        removeNewSideFiles();
        throw;
    }
}

void Database::removeNewSideFiles()
{
    const QStringList files = m_newSideFiles;
    close();
    for (const QString& file : files)
        QFile::remove(file);
}

void Database::requireWritable()
{
    if (!isOpen())
        throw DbError(QStringLiteral("数据库没有连接"));
    QString refusal;
    if (m_dialect == Dialect::SQLite) {
        // A write that is rolled back changes nothing; a read-only file or connection refuses it.
        // (Taking the write lock alone is not refused.) Another workstation's lock is no refusal.
        QSqlQuery q(handle());
        const QString version = q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toString()
                                                                                          : QStringLiteral("0");
        q.finish();
        for (const QString& statement : {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("PRAGMA user_version = ") + version}) {
            if (q.exec(statement)) {
                q.finish();
                continue;
            }
            const DbError error(q.lastError().databaseText(), q.lastError().nativeErrorCode());
            if (error.cause() == DbError::Cause::ReadOnly || error.cause() == DbError::Cause::CannotOpen)
                refusal = error.databaseText();
            break;
        }
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        if (!refusal.isEmpty())
            removeNewSideFiles();
    } else {
        const QVariant readOnly = scalar(QStringLiteral("select current_setting('transaction_read_only') = 'on' or pg_is_in_recovery()"));
        if (readOnly.toBool())
            refusal = QStringLiteral("数据库只读：%1").arg(databaseName());
        if (!refusal.isEmpty())
            close();
    }
    if (!refusal.isEmpty())
        throw DbError(DbError::Cause::ReadOnly, refusal);
}

void Database::configureSqlite(bool readOnly)
{
    // Write-ahead log: readers never block the writer; FULL: a committed save survives a power cut.
    QSqlQuery q(handle());
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (readOnly)
            break;
        if (!q.exec(QString::fromLatin1(pragma)))
            fail(q.lastError(), QString::fromLatin1(pragma));
        q.finish();
    }
    // A file that is not a database fails here rather than at the first real statement.
    if (!q.exec(QStringLiteral("select count(*) from sqlite_master")))
        fail(q.lastError(), QStringLiteral("select count(*) from sqlite_master"));
}

void Database::close()
{
    m_failedInTransaction.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    LiveDatabaseFiles::closed(this);
    setBusy(false);
    m_keepWriteHold = false;
    m_depth = 0;
    m_rollbackOnly = false;
    m_reconnectable = false;
    endWrite();
    m_newSideFiles.clear();
    m_undo.clear();
    m_columns.clear();
    m_keys.clear();
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QString Database::databaseName() const
{
    return handle().databaseName();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QStringList Database::placeholderNames(const QString& sql)
{
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ':' && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == '_')
                   && (i == 0 || sql.at(i - 1) != ':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == '_'))
                ++j;
            names << sql.mid(i + 1, j - i - 1);
            i = j - 1;
        }
    }
    return names;
}

QVariant Database::bindable(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        // A null text is an empty text: the drivers would bind it as SQL NULL, and "x <> :p" or
        // "x = :p" would then match nothing.
        if (value.toString().isNull())
            return QVariant(QStringLiteral(""));
        if (value.toString().contains(QChar(0)))
            return QVariant(QString(value.toString()).remove(QChar(0)));
        return value;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    default:
        return value;
    }
}

void Database::bindAll(QSqlQuery& query, const QString& sql, const QVariantMap& params)
{
    const QStringList names = placeholderNames(sql);
    QSet<QString> bound;
    for (const QString& name : names) {
        if (bound.contains(name))
            continue;
        auto it = params.constFind(name);
        if (it == params.constEnd())
            throw DbError(QStringLiteral("参数 %1 没有值").arg(name), {}, sql);
        query.bindValue(QLatin1Char(':') + name, bindable(*it));
        bound.insert(name);
    }
}

QSqlQuery Database::run(const QString& sql, const QVariantMap& params)
{
    return runStatement(sql, params, true);
}

void Database::read(const QString& sql, const QVariantMap& params, const RowReader& rows)
{
    runStatement(sql, params, true, &rows);
}

QSqlQuery Database::runStatement(const QString& sql, const QVariantMap& params, bool mayReconnect,
                                 const RowReader* rows)
{
    // A write outside a transaction (a row of the operation log) is a write under way all the same.
    const bool single = m_depth == 0 && !m_writeHold && changesRows(sql);
    if (single)
        startWrite();
    struct EndSingle {
        Database* db;
        bool on;
        ~EndSingle()
        {
            if (on)
                db->endWrite();
        }
    } endSingle{this, single};
    const bool canReconnect = mayReconnect && m_reconnectable && m_depth == 0;
    if (!isOpen()) {
        if (!canReconnect)
            throw DbError(m_reconnectable ? DbError::Cause::ConnectionLost : DbError::Cause::Other,
                          QStringLiteral("数据库没有连接"), {}, sql);
        // The server did not answer the last attempt: try again now.
        reconnect();
        return execute(sql, params, rows);
    }
    try {
        return execute(sql, params, rows);
    } catch (const DbError& error) {
        if (m_dialect != Dialect::PostgreSQL || !connectionGone(error))
            throw;
        if (!canReconnect)
            throw DbError(DbError::Cause::ConnectionLost, error.databaseText(), error.nativeCode(), sql);
    }
    // The connection is gone: run the statement once more on a new one.
    reconnect();
    return execute(sql, params, rows);
}

bool Database::connectionGone(const DbError& error)
{
    // A statement the server refused carries its SQLSTATE; only the connection's own faults (no
    // state, class 08, a terminated backend) are worth asking the connection about. The answer is
    // not read from the text, which libpq writes in the user's language.
    const QString state = error.nativeCode();
    if (!state.isEmpty() && !state.startsWith(QLatin1String("08")) && !state.startsWith(QLatin1String("57P")))
        return false;
    return !connectionAnswers(handle());
}

void Database::reconnect()
{
    QSqlDatabase db = handle();
    if (db.isOpen())
        db.close();
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db.close();
        QString text = error.databaseText().trimmed();
        if (text.isEmpty())
            text = error.text().trimmed();
        throw DbError(DbError::Cause::ConnectionLost, text, error.nativeErrorCode());
    }
    configurePostgres();
}

QSqlQuery Database::execute(const QString& sql, const QVariantMap& params, const RowReader* rows)
{
    if (faultHook())
        faultHook()(*this, sql, false);
    QSqlQuery query(handle());
    query.setForwardOnly(true);
    const auto run = [&] {
        if (params.isEmpty() && placeholderNames(sql).isEmpty()) {
            if (!query.exec(sql))
                fail(query.lastError(), sql);
        } else {
            if (!query.prepare(sql))
                fail(query.lastError(), sql);
            bindAll(query, sql, params);
            if (!query.exec())
                fail(query.lastError(), sql);
        }
        if (rows)
            (*rows)(query);
    };
    // Inside a piece of work under the wait box (a write is one), the statement waits for its
    // answer off the windows' thread, so that they stay painted and the box comes up in time.
    try {
        WaitBox::whileWaiting(run);
    } catch (const DbError&) {
        // A statement that failed inside a PostgreSQL transaction has left the transaction
        // aborted, where the server refuses everything but its end: the driver's DEALLOCATE of the
        // statement, run when the query goes, would fail too ("Unable to free statement"). The
        // query is kept until the transaction has ended.
        if (m_depth > 0 && m_dialect == Dialect::PostgreSQL)
            m_failedInTransaction.push_back(std::move(query));
        throw;
    }
    if (faultHook())
        faultHook()(*this, sql, true);
    return query;
}

int Database::exec(const QString& sql, const QVariantMap& params)
{
    QSqlQuery query = run(sql, params);
    const int affected = query.numRowsAffected();
    query.finish();
    return affected;
}

QVariant Database::scalar(const QString& sql, const QVariantMap& params)
{
    QSqlQuery query = run(sql, params);
    QVariant value;
    if (query.next())
        value = query.value(0);
    query.finish();
    return value;
}

void Database::execAll(const QStringList& statements)
{
    for (const QString& statement : statements)
        exec(statement);
}

void Database::begin()
{
    if (m_depth == 0) {
        // Started before BEGIN IMMEDIATE, which is where SQLite waits for another writer.
        startWrite();
        setBusy(true);
        try {
            exec(m_dialect == Dialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        } catch (...) {
            setBusy(false);
            endWrite();
            throw;
        }
        m_rollbackOnly = false;
        m_undo.clear();
    }
    ++m_depth;
}

std::function<void(bool)> Database::setBusyHook(std::function<void(bool)> hook)
{
    return std::exchange(busyHook(), std::move(hook));
}

void Database::setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

void Database::startWrite()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!m_writeHold && app && QThread::currentThread() == app->thread())
        m_writeHold = std::make_unique<WriteHold>();
}

void Database::endWrite()
{
    if (m_keepWriteHold)
        return;  // a write run again: the runner ends the hold after its last run
    // Taken off first: a message shown as the hold ends may start another write on this connection.
    std::unique_ptr<WriteHold> hold = std::move(m_writeHold);
    hold.reset();
}

void Database::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (busyHook())
        busyHook()(busy);
}

void Database::commit()
{
    if (m_depth <= 0)
        throw DbError(QStringLiteral("没有进行中的事务"));
    if (--m_depth > 0)
        return;
    if (m_rollbackOnly) {
        ++m_depth;
        rollback();
        throw DbError(QStringLiteral("事务已回滚"));
    }
    try {
        // Never on a new connection: a transaction lost with the old one must fail here.
        QSqlQuery query = runStatement(QStringLiteral("COMMIT"), {}, false);
        query.finish();
    } catch (const DbError&) {
        ++m_depth;
        rollback();
        throw;
    }
    m_failedInTransaction.clear();
    m_undo.clear();
    setBusy(false);
    endWrite();
}

void Database::rollback()
{
    if (m_depth <= 0)
        return;
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    auto undo = std::move(m_undo);
    m_undo.clear();
    // Rows a failed statement left half-read must not keep the transaction open.
    if (isOpen()) {
        QSqlQuery query(handle());
        query.exec(QStringLiteral("ROLLBACK"));
        query.finish();
    }
    m_failedInTransaction.clear();  // freed now that the server takes statements again
    setBusy(false);
    try {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it)
            (*it)();
    } catch (...) {
        endWrite();
        throw;
    }
    // What the work asked to show is shown now, with the datasets as they were before it.
    endWrite();
}

void Database::onRollback(std::function<void()> undo)
{
    if (m_depth > 0)
        m_undo.push_back(std::move(undo));
}

void Database::writeRetrying(const std::function<void()>& write)
{
    for (WriteRuns runs(*this);;) try {
        write();
        return;
    } catch (const DbError& error) {
        if (!runs.again(error))
            throw;
    }
}

WriteRuns::WriteRuns(Database& db) : m_db(db)
{
    if (m_db.m_depth == 0 && !m_db.m_writeHold) {
        // One wait box and one hold of the messages over every run (on the windows' thread).
        m_db.startWrite();
        m_holding = m_db.m_writeHold != nullptr;
        m_db.m_keepWriteHold = m_holding;
    }
    m_held = Messages::heldCount();
}

WriteRuns::~WriteRuns()
{
    end();
}

void WriteRuns::end()
{
    if (!m_holding)
        return;
    m_holding = false;
    m_db.m_keepWriteHold = false;
    if (m_db.m_depth == 0)
        m_db.endWrite();
}

bool WriteRuns::again(const DbError& error)
{
    if (!error.isConflict() || m_run >= Database::ConflictRuns || m_db.inTransaction()) {
        end();
        return false;
    }
    // What the lost run asked to show is not what happened.
    Messages::dropHeldAfter(m_held);
    // A pause of random length, longer after each run: two workstations that locked the same rows
    // in crossing orders run again apart from each other.
    const int pause = 5 + int(QRandomGenerator::global()->bounded(20 * m_run));
    WaitBox::whileWaiting([pause] { std::this_thread::sleep_for(std::chrono::milliseconds(pause)); });
    ++m_run;
    m_held = Messages::heldCount();
    return true;
}

QString Database::likeOperator() const
{
    // SQLite's LIKE already ignores the case of letters; PostgreSQL needs ILIKE.
    return m_dialect == Dialect::PostgreSQL ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
}

QString Database::lockRows() const
{
    return m_dialect == Dialect::PostgreSQL ? QStringLiteral(" for update") : QString();
}

QString Database::likePattern(const QString& pattern) const
{
    // PostgreSQL's LIKE takes a backslash as its escape character, SQLite's has none: doubled, a
    // backslash matches itself there too.
    QString p = pattern;
    if (m_dialect == Dialect::PostgreSQL)
        p.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return p;
}

QStringList Database::columnsOf(const QString& table)
{
    const QString key = table.toLower();
    auto it = m_columns.constFind(key);
    if (it != m_columns.constEnd())
        return *it;
    QStringList columns;
    QSqlRecord record = handle().record(key);
    if (record.isEmpty() && m_reconnectable) {
        // A dead connection answers "no columns" too: a statement reconnects it (or, inside a
        // transaction, fails as lost) before the answer is believed.
        scalar(QStringLiteral("select 1"));
        record = handle().record(key);
    }
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i).toLower();
    if (!columns.isEmpty())
        m_columns.insert(key, columns);
    return columns;
}

void Database::forgetColumns()
{
    m_columns.clear();
    m_keys.clear();
}

QString Database::primaryKeyOf(const QString& table)
{
    const QString key = table.toLower();
    auto it = m_keys.constFind(key);
    if (it != m_keys.constEnd())
        return *it;
    QSqlIndex index = handle().primaryIndex(key);
    if (index.isEmpty() && m_reconnectable) {
        scalar(QStringLiteral("select 1"));  // as in columnsOf
        index = handle().primaryIndex(key);
    }
    const QString column = index.count() > 0 ? index.fieldName(0).toLower() : QString();
    m_keys.insert(key, column);
    return column;
}

bool Database::tableExists(const QString& table)
{
    return !columnsOf(table).isEmpty();
}

void Database::fail(const QSqlError& error, const QString& sql) const
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    throw DbError(text, error.nativeErrorCode(), sql);
}

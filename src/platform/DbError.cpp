#include "DbError.h"

#include <QStringList>

namespace {
// Texts of the drivers and servers that name a cause when no code does (client-side errors of
// libpq carry no SQLSTATE). Matched without regard to case.
struct TextRule {
    DbError::Cause cause;
    const char* fragment;
};
const TextRule textRules[] = {
    {DbError::Cause::DiskFull, "database or disk is full"},
    {DbError::Cause::DiskFull, "no space left on device"},
    {DbError::Cause::DiskFull, "could not extend file"},
    {DbError::Cause::Locked, "database is locked"},
    {DbError::Cause::Locked, "database table is locked"},
    {DbError::Cause::Locked, "lock timeout"},
    {DbError::Cause::Locked, "could not obtain lock"},
    {DbError::Cause::Locked, "deadlock detected"},
    {DbError::Cause::Locked, "could not serialize access"},
    {DbError::Cause::ReadOnly, "attempt to write a readonly database"},
    {DbError::Cause::ReadOnly, "in a read-only transaction"},
    {DbError::Cause::Duplicate, "unique constraint failed"},
    {DbError::Cause::Duplicate, "duplicate key value"},
    {DbError::Cause::Corrupt, "database disk image is malformed"},
    {DbError::Cause::Corrupt, "file is not a database"},
    {DbError::Cause::CannotOpen, "unable to open database file"},
    {DbError::Cause::LoginRefused, "password authentication failed"},
    {DbError::Cause::LoginRefused, "no password supplied"},
    {DbError::Cause::CannotConnect, "connection refused"},
    {DbError::Cause::CannotConnect, "could not connect to server"},
    {DbError::Cause::CannotConnect, "could not translate host name"},
    {DbError::Cause::CannotConnect, "timeout expired"},
    {DbError::Cause::CannotConnect, "the database system is starting up"},
    {DbError::Cause::CannotConnect, "the database system is shutting down"},
    {DbError::Cause::ConnectionLost, "server closed the connection unexpectedly"},
    {DbError::Cause::ConnectionLost, "no connection to the server"},
    {DbError::Cause::ConnectionLost, "terminating connection"},
    {DbError::Cause::ConnectionLost, "connection to server was lost"},
    {DbError::Cause::ConnectionLost, "could not receive data from server"},
    {DbError::Cause::ConnectionLost, "could not send data to server"},
    {DbError::Cause::ConnectionLost, "数据库没有连接"},
};

// PostgreSQL SQLSTATEs (five characters); a class of two characters stands for the whole class.
struct StateRule {
    DbError::Cause cause;
    const char* state;
};
const StateRule stateRules[] = {
    {DbError::Cause::CannotConnect, "08001"},  // client unable to establish the connection
    {DbError::Cause::CannotConnect, "08004"},  // server rejected the connection
    {DbError::Cause::CannotConnect, "57P03"},  // cannot connect now (starting up)
    {DbError::Cause::ConnectionLost, "08"},
    {DbError::Cause::ConnectionLost, "57P01"}, // administrator or server shutdown
    {DbError::Cause::ConnectionLost, "57P02"}, // crash shutdown
    {DbError::Cause::LoginRefused, "28"},
    {DbError::Cause::DiskFull, "53100"},
    {DbError::Cause::Locked, "55P03"},         // lock not available (lock_timeout)
    {DbError::Cause::Locked, "40P01"},         // deadlock
    {DbError::Cause::Locked, "40001"},         // serialization failure
    {DbError::Cause::ReadOnly, "25006"},       // read-only transaction
    {DbError::Cause::ReadOnly, "42501"},       // no right to write the table
    {DbError::Cause::CannotOpen, "3D000"},     // no such database
    {DbError::Cause::Duplicate, "23505"},
};

// A deadlock or a serialization failure: by its SQLSTATE, or by the server's text where a client
// error carries none.
bool lostConflict(const QString& nativeCode, const QString& text)
{
    const QString code = nativeCode.trimmed();
    if (code.compare(QLatin1String("40P01"), Qt::CaseInsensitive) == 0 || code == QLatin1String("40001"))
        return true;
    if (!code.isEmpty())
        return false;
    return text.contains(QLatin1String("deadlock detected"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("could not serialize access"), Qt::CaseInsensitive);
}

// What a held lock, a deadlock or a serialization failure tells the clerk: Chinese alone. The
// server's words ("deadlock detected", "canceling statement due to lock timeout", "database is
// locked") tell a clerk nothing that the sentence does not.
QString lockWaitAdvice()
{
    return QStringLiteral("如果一直这样，请查看其他工作站是否有操作停在那里没有完成。");
}
QString conflictSentence()
{
    return QStringLiteral("其他工作站正在同时修改相同的数据，这次操作没有完成，数据没有改变。请稍候再试一次。");
}

// SQLite primary result codes (the low byte of an extended code).
DbError::Cause sqliteCause(int code)
{
    switch (code & 0xff) {
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        return DbError::Cause::Locked;
    case 8:   // SQLITE_READONLY
        return DbError::Cause::ReadOnly;
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return DbError::Cause::Corrupt;
    case 13:  // SQLITE_FULL
        return DbError::Cause::DiskFull;
    case 14:  // SQLITE_CANTOPEN
        return DbError::Cause::CannotOpen;
    case 19:  // SQLITE_CONSTRAINT: only its unique and primary-key forms
        return code == 2067 || code == 1555 ? DbError::Cause::Duplicate : DbError::Cause::Other;
    default:
        return DbError::Cause::Other;
    }
}
} // namespace

DbError::DbError(const QString& text, const QString& nativeCode, const QString& sql)
    : DbError(classify(nativeCode, text), text, nativeCode, sql)
{
}

DbError::DbError(Cause cause, const QString& text, const QString& nativeCode, const QString& sql)
    : std::runtime_error(userMessage(cause, text, nativeCode).toStdString()), m_cause(cause), m_text(text),
      m_nativeCode(nativeCode), m_sql(sql), m_message(userMessage(cause, text, nativeCode))
{
}

bool DbError::isConflict() const
{
    return m_cause == Cause::Locked && lostConflict(m_nativeCode, m_text);
}

QString DbError::userMessage(Cause cause, const QString& text, const QString& nativeCode)
{
    if (cause == Cause::Locked)
        return lostConflict(nativeCode, text) ? conflictSentence() : describe(cause) + QLatin1Char('\n') + lockWaitAdvice();
    // A lost connection is said in Chinese alone: the driver's words ("server closed the connection
    // unexpectedly", "no connection to the server") tell the clerk nothing more, and stay in
    // databaseText().
    if (cause == Cause::ConnectionLost)
        return describe(cause);
    const QString sentence = describe(cause);
    if (sentence.isEmpty())
        return text;
    const QString detail = text.trimmed();
    return detail.isEmpty() ? sentence : sentence + QLatin1Char('\n') + detail;
}

bool DbError::isMachineFault() const
{
    switch (m_cause) {
    case Cause::DiskFull:
    case Cause::Locked:
    case Cause::ReadOnly:
    case Cause::FolderNotWritable:
    case Cause::CannotOpen:
    case Cause::Corrupt:
        return true;
    default:
        return false;
    }
}

QString DbError::explain(const QString& text) const
{
    return isMachineFault() ? text + QLatin1Char('\n') + m_message : text;
}

DbError::Cause DbError::classify(const QString& nativeCode, const QString& text)
{
    const QString code = nativeCode.trimmed();
    if (code.size() == 5) {
        // A PostgreSQL SQLSTATE: the exact state first, then its class.
        for (const StateRule& rule : stateRules)
            if (code.compare(QLatin1String(rule.state), Qt::CaseInsensitive) == 0)
                return rule.cause;
        for (const StateRule& rule : stateRules)
            if (qstrlen(rule.state) == 2 && code.startsWith(QLatin1String(rule.state), Qt::CaseInsensitive))
                return rule.cause;
    } else if (!code.isEmpty()) {
        bool ok = false;
        const int sqlite = code.toInt(&ok);
        if (ok) {
            const Cause cause = sqliteCause(sqlite);
            if (cause != Cause::Other)
                return cause;
        }
    }
    for (const TextRule& rule : textRules)
        if (text.contains(QString::fromUtf8(rule.fragment), Qt::CaseInsensitive))
            return rule.cause;
    return Cause::Other;
}

QString DbError::describe(Cause cause)
{
    switch (cause) {
    case Cause::Other:
    case Cause::RelatedChanged:  // the text names the record: it is the whole message
        return {};
    case Cause::ConnectionLost:
        return QStringLiteral("与数据库服务器的连接已断开，这次操作没有完成。请检查网络和数据库服务器，恢复后再操作一次，程序会自动重新连接。");
    case Cause::CannotConnect:
        return QStringLiteral("连接不上数据库服务器。请检查服务器名称和网络，确认数据库服务器已经启动后再试。");
    case Cause::LoginRefused:
        return QStringLiteral("数据库服务器拒绝登录。请检查登陆服务器的用户名称和密码。");
    case Cause::DiskFull:
        return QStringLiteral("磁盘空间已满，数据没有保存。请清理出磁盘空间后再保存。");
    case Cause::Locked:
        return QStringLiteral("数据正被其他工作站使用，等候超时，这次操作没有完成。请稍候再试一次。");
    case Cause::ReadOnly:
        return QStringLiteral("帐套只能读，不能写入。请让系统管理员给帐套文件及其所在文件夹加上写入权限后再试。");
    case Cause::FolderNotWritable:
        return QStringLiteral("数据文件夹不能写入。请让系统管理员给这个文件夹加上写入权限后再试。");
    case Cause::CannotOpen:
        return QStringLiteral("打不开帐套。请检查帐套是否存在、数据文件夹能否读写。");
    case Cause::Corrupt:
        return QStringLiteral("帐套文件已损坏或不是帐套文件。请从备份恢复帐套。");
    case Cause::Duplicate:
        return QStringLiteral("数据与已有的记录重复（编码或单号已经存在），没有保存。请修改后再保存。");
    case Cause::Changed:
        return QStringLiteral("记录已被其他工作站修改，请刷新后重试！");
    case Cause::Gone:
        return QStringLiteral("记录已被其他工作站删除，请刷新后重试！");
    }
    return {};
}

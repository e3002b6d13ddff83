#include "DbError.h"
#include "TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(DbError::Cause)

// The one table that turns the databases' own texts and codes into what the user reads.
class DbErrorTest : public QObject {
    Q_OBJECT
private slots:
    void causes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<DbError::Cause>("cause");
        using C = DbError::Cause;
        // SQLite result codes, primary and extended, as the driver reports them.
        QTest::newRow("sqlite full") << "13" << "database or disk is full" << C::DiskFull;
        QTest::newRow("sqlite busy") << "5" << "database is locked" << C::Locked;
        QTest::newRow("sqlite busy snapshot") << "517" << "database is locked" << C::Locked;
        QTest::newRow("sqlite table locked") << "6" << "database table is locked" << C::Locked;
        QTest::newRow("sqlite readonly") << "8" << "attempt to write a readonly database" << C::ReadOnly;
        QTest::newRow("sqlite readonly directory") << "1544" << "attempt to write a readonly database" << C::ReadOnly;
        QTest::newRow("sqlite cannot open") << "14" << "unable to open database file" << C::CannotOpen;
        QTest::newRow("sqlite not a database") << "26" << "file is not a database" << C::Corrupt;
        QTest::newRow("sqlite malformed") << "11" << "database disk image is malformed" << C::Corrupt;
        QTest::newRow("sqlite unique") << "2067" << "UNIQUE constraint failed: ywhz.djlx, ywhz.dh" << C::Duplicate;
        QTest::newRow("sqlite primary key") << "1555" << "UNIQUE constraint failed: ckda.id" << C::Duplicate;
        QTest::newRow("sqlite not null") << "1299" << "NOT NULL constraint failed: ckda.bh" << C::Other;
        QTest::newRow("sqlite syntax") << "1" << "near \"selec\": syntax error" << C::Other;
        // PostgreSQL SQLSTATEs, whatever the language of the text.
        QTest::newRow("pg disk full") << "53100" << "could not extend file \"base/1/2\": No space left on device" << C::DiskFull;
        QTest::newRow("pg lock timeout") << "55P03" << "canceling statement due to lock timeout" << C::Locked;
        QTest::newRow("pg deadlock") << "40P01" << "deadlock detected" << C::Locked;
        QTest::newRow("pg serialization failure") << "40001" << "could not serialize access due to concurrent update" << C::Locked;
        QTest::newRow("pg read-only") << "25006" << "cannot execute UPDATE in a read-only transaction" << C::ReadOnly;
        QTest::newRow("pg no right") << "42501" << "permission denied for table ywhz" << C::ReadOnly;
        QTest::newRow("pg terminated") << "57P01" << "terminating connection due to administrator command" << C::ConnectionLost;
        QTest::newRow("pg connection class") << "08006" << "连接失败" << C::ConnectionLost;
        QTest::newRow("pg starting up") << "57P03" << "the database system is starting up" << C::CannotConnect;
        QTest::newRow("pg password") << "28P01" << "password authentication failed for user \"sa\"" << C::LoginRefused;
        QTest::newRow("pg no database") << "3D000" << "database \"x\" does not exist" << C::CannotOpen;
        QTest::newRow("pg unique") << "23505" << "duplicate key value violates unique constraint" << C::Duplicate;
        QTest::newRow("pg syntax") << "42601" << "syntax error at or near \"selec\"" << C::Other;
        // libpq's own texts carry no SQLSTATE.
        QTest::newRow("pg closed") << "" << "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally" << C::ConnectionLost;
        QTest::newRow("pg no connection") << "" << "no connection to the server" << C::ConnectionLost;
        QTest::newRow("pg refused") << "" << "connection to server at \"127.0.0.1\", port 1 failed: Connection refused" << C::CannotConnect;
        QTest::newRow("pg no password") << "" << "fe_sendauth: no password supplied" << C::LoginRefused;
        // The program's own texts stay as they are.
        QTest::newRow("own text") << "" << "参数 dh 没有值" << C::Other;
    }
    void causes()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(DbError::Cause, cause);
        QCOMPARE(DbError::classify(code, text), cause);
        const DbError error(text, code);
        QCOMPARE(error.cause(), cause);
        QCOMPARE(error.isUniqueViolation(), cause == DbError::Cause::Duplicate);
        if (cause == DbError::Cause::Other) {
            QCOMPARE(error.message(), text);
        } else if (cause == DbError::Cause::Locked) {
            // A held lock, a deadlock, a serialization failure: what happened and what to do, in
            // Chinese alone; the server's words tell the clerk nothing more.
            QVERIFY2(!error.message().contains(QRegularExpression("[A-Za-z]")), qPrintable(error.message()));
            QVERIFY(error.message().contains("稍候再试"));
        } else if (cause == DbError::Cause::ConnectionLost) {
            // A lost connection: in Chinese alone; the driver's words are kept apart.
            QCOMPARE(error.message(), DbError::describe(cause));
            QCOMPARE(error.databaseText(), text);
        } else {
            // The cause in Chinese with what to do, then the database's own words.
            QCOMPARE(error.message(), DbError::describe(cause) + "\n" + text.trimmed());
            QVERIFY(!error.message().section('\n', 0, 0).contains(QRegularExpression("[A-Za-z]")));
        }
    }

    // A deadlock or a serialization failure lost to another workstation is worth running the
    // write again; a lock waited out is not (the clerk waited for it already), and says so.
    void conflictsAreToldApart_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("conflict");
        QTest::newRow("pg deadlock") << "40P01" << "deadlock detected" << true;
        QTest::newRow("pg serialization failure") << "40001" << "could not serialize access due to concurrent update" << true;
        QTest::newRow("deadlock without a code") << "" << "ERROR:  deadlock detected" << true;
        QTest::newRow("pg lock timeout") << "55P03" << "canceling statement due to lock timeout" << false;
        QTest::newRow("sqlite busy") << "5" << "database is locked" << false;
        QTest::newRow("pg unique") << "23505" << "duplicate key value violates unique constraint" << false;
    }
    void conflictsAreToldApart()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(bool, conflict);
        const DbError error(text, code);
        QCOMPARE(error.isConflict(), conflict);
        if (conflict)
            QVERIFY(!error.message().contains(DbError::describe(DbError::Cause::Locked)));
        else if (error.cause() == DbError::Cause::Locked)
            QVERIFY(error.message().startsWith(DbError::describe(DbError::Cause::Locked) + "\n"));
    }

    // The user is told what to do for each cause.
    void everyCauseSaysWhatToDo_data()
    {
        QTest::addColumn<DbError::Cause>("cause");
        QTest::addColumn<QString>("advice");
        using C = DbError::Cause;
        QTest::newRow("lost") << C::ConnectionLost << "再操作一次";
        QTest::newRow("cannot connect") << C::CannotConnect << "确认数据库服务器已经启动";
        QTest::newRow("login refused") << C::LoginRefused << "检查登陆服务器的用户名称和密码";
        QTest::newRow("full") << C::DiskFull << "清理出磁盘空间";
        QTest::newRow("locked") << C::Locked << "稍候再试";
        QTest::newRow("read-only") << C::ReadOnly << "加上写入权限";
        QTest::newRow("folder") << C::FolderNotWritable << "加上写入权限";
        QTest::newRow("cannot open") << C::CannotOpen << "检查帐套是否存在";
        QTest::newRow("corrupt") << C::Corrupt << "从备份恢复";
        QTest::newRow("duplicate") << C::Duplicate << "修改后再保存";
    }
    void everyCauseSaysWhatToDo()
    {
        QFETCH(DbError::Cause, cause);
        QFETCH(QString, advice);
        QVERIFY2(DbError::describe(cause).contains(advice), qPrintable(DbError::describe(cause)));
    }

    // A window's own failure text is followed by the reason only for a fault of the machine.
    void explainAfterAWindowsText()
    {
        const QString failed = QStringLiteral("数据库连接失败！    ");
        const DbError readOnly(DbError::Cause::ReadOnly, "文件只读：/data/a.db");
        QCOMPARE(readOnly.explain(failed), failed + "\n" + DbError::describe(DbError::Cause::ReadOnly) + "\n文件只读：/data/a.db");
        const DbError refused("connection to server at \"h\", port 1 failed: Connection refused");
        QCOMPARE(refused.explain(failed), failed);
        QCOMPARE(DbError(DbError::Cause::FolderNotWritable, "").message(), DbError::describe(DbError::Cause::FolderNotWritable));
    }
};

LC_TEST(DbErrorTest)
#include "DbErrorTest.moc"

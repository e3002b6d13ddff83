/*
 * Checks that WriteOperationLog adds rows to sjlog with the user, the title and the time to the
 * minute, each numbered one above the highest id. Numbering starts at 1 in an empty table and
 * stops at 20000, after which calls leave the table as it is.
 */
#include "GlobalState.h"
#include "OperationLog.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QDateTime>

LC_BOTH_BACKENDS

class OperationLogTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void rowsAreNumberedFromOne()
    {
        TestAccountSet set;
        // The apostrophes here and in the second title must arrive unchanged, as data and not as
        // part of the SQL.
        G.LoginUserName = "O'Brien";
        // The minute may turn while the rows are written, so the stored time may match the minute
        // before or the one after.
        const QString before = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm");
        WriteOperationLog("进入系统配置");
        WriteOperationLog("删除单据 'CG2026120001'; drop table sjlog");
        const QString after = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm");
        QSqlQuery q = set.db().run("select id, czy, title, rq from sjlog order by id");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QString("O'Brien"));
        QCOMPARE(q.value(2).toString(), QString("进入系统配置"));
        const QString rq = q.value(3).toString();
        QVERIFY2(rq == before || rq == after, qPrintable(rq));  // to the minute
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(2).toString(), QString("删除单据 'CG2026120001'; drop table sjlog"));
        QVERIFY(!q.next());
    }

    void nothingIsWrittenAbove20000()
    {
        TestAccountSet set;
        Database& db = set.db();
        // Starting at 19999 leaves room for one more row: the first call gets 20000 and the second
        // writes nothing.
        db.exec("insert into sjlog (id, czy, title, rq) values (19999, 'a', 'x', '2026-12-01 08:00')");
        WriteOperationLog("最后一行");
        WriteOperationLog("写不进去");
        QCOMPARE(db.scalar("select max(id) from sjlog").toInt(), 20000);
        QCOMPARE(db.scalar("select count(*) from sjlog").toInt(), 2);
        // The limit is on the highest number: deleting the oldest row does not reopen the log,
        // deleting the newest does.
        db.exec("delete from sjlog where id = 19999");
        WriteOperationLog("仍然写不进去");
        QCOMPARE(db.scalar("select count(*) from sjlog").toInt(), 1);
        db.exec("delete from sjlog");
        WriteOperationLog("重新开始");
        QCOMPARE(db.scalar("select id from sjlog").toInt(), 1);
    }
};

LC_TEST(OperationLogTest)
#include "OperationLogTest.moc"

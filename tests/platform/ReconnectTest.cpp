#include "Database.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
// A document as typed: a header row and two line rows waiting in their datasets (of goods stored).
void typeDocument(Query& header, Query& lines)
{
    for (const char* code : {"A1", "A2"})
        StoreRecord(*header.database(), "spda", "bh", {{"bh", code}, {"spmc", "机油"}});
    header.open("select * from ywhz where 1 = 0");
    header.append();
    header.setValue("djlx", "06");
    header.setValue("dh", "CG2026120001");
    header.setValue("rq", "2026-12-15");
    lines.open("select * from ywmx where 1 = 0");
    for (const char* code : {"A1", "A2"}) {
        lines.append();
        lines.setValue("djlx", "06");
        lines.setValue("dh", "CG2026120001");
        lines.setValue("bh", code);
        lines.setValue("sl", 2);
    }
    lines.post();
}

void save(Database& db, Query& header, Query& lines, const std::function<void()>& between = {})
{
    Transaction transaction(db);
    header.updateBatch();
    if (between)
        between();
    lines.updateBatch();
    transaction.commit();
}

QString stored(Database& db)
{
    return db.scalar("select count(*) from ywhz").toString() + "/" + db.scalar("select count(*) from ywmx").toString();
}
} // namespace

// A PostgreSQL connection that the server dropped is reopened on the next statement; what was
// typed survives and is saved then; nothing is written twice or by halves.
class ReconnectTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        if (!TestAccountSet::onPostgres())
            QSKIP("an embedded database has no connection to lose");
    }

    // The next statement reconnects with the same session settings.
    void nextStatementReconnects()
    {
        TestAccountSet set;
        Database& db = set.db();
        const int before = db.scalar("select pg_backend_pid()").toInt();
        DropConnection(db);
        QCOMPARE(db.scalar("select count(*) from xtpz").toInt(), 1);
        QVERIFY(db.scalar("select pg_backend_pid()").toInt() != before);
        QCOMPARE(db.scalar("select current_setting('client_min_messages')").toString(), QString("warning"));
        QCOMPARE(db.scalar("select current_setting('lock_timeout')").toString(), QString("10s"));
    }

    // Dropped between typing and saving: the save reconnects at its start and goes through.
    void droppedBeforeTheSave()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query header(&db), lines(&db);
        typeDocument(header, lines);
        DropConnection(db);
        save(db, header, lines);
        QCOMPARE(stored(db), QString("1/2"));
        QVERIFY(!header.hasPendingChanges() && !lines.hasPendingChanges());
    }

    // Dropped in the middle of the save: the save fails and says so, the datasets hold what was
    // typed, nothing was written; the next save reconnects and writes it once.
    void droppedDuringTheSave()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query header(&db), lines(&db);
        typeDocument(header, lines);
        try {
            save(db, header, lines, [&] { DropConnection(db); });
            QFAIL("a save on a dropped connection reported success");
        } catch (const DbError& e) {
            QCOMPARE(e.cause(), DbError::Cause::ConnectionLost);
            QVERIFY(e.message().startsWith("与数据库服务器的连接已断开"));
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(header.recordCount(), 1);
        QCOMPARE(lines.recordCount(), 2);
        QVERIFY(header.hasPendingChanges() && lines.hasPendingChanges());
        QCOMPARE(stored(db), QString("0/0"));
        save(db, header, lines);
        QCOMPARE(stored(db), QString("1/2"));
    }

    // The commit itself never runs on a new connection: the work of the lost one is gone, and the
    // save must not report success.
    void droppedBeforeTheCommit()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.begin();
        db.exec("insert into ckda (bh, mc) values ('C9', '九号库')");
        DropConnection(db);
        QVERIFY_THROWS_EXCEPTION(DbError, db.commit());
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar("select count(*) from ckda").toInt(), 0);
    }

    // While the server is down every action says so; once it is back the next action reconnects.
    void serverBackAfterADowntime()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query header(&db), lines(&db);
        typeDocument(header, lines);
        AcceptConnections(db, false);
        DropConnection(db);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                save(db, header, lines);
                QFAIL("saved while the server was down");
            } catch (const DbError& e) {
                QCOMPARE(e.cause(), DbError::Cause::ConnectionLost);
            }
        }
        AcceptConnections(db, true);
        QVERIFY(header.hasPendingChanges() && lines.hasPendingChanges());
        save(db, header, lines);
        QCOMPARE(stored(db), QString("1/2"));
    }
};

LC_TEST(ReconnectTest)
#include "ReconnectTest.moc"

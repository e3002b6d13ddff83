/*
 * Makes saves fail on a PostgreSQL server and checks what the user is told and what is left
 * behind. One test loses the connection inside a transaction, then again while the server accepts
 * none, and compares the message of the DbError each time. The other lets one save fail in four
 * ways, twice each, beside an open dataset and a second connection. Afterwards no transaction may
 * be open, both connections must read the same data, and no warning about freeing a statement may
 * have been recorded.
 */
#include "Database.h"
#include "OtherSeat.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WarningRecorder.h"

#include <QRegularExpression>

LC_BOTH_BACKENDS

namespace {
// How the save is made to fail: a second row with the key K1, a settings row held by another
// connection, an exception thrown while rows are being read, or a row altered elsewhere after it
// was loaded.
enum class Refusal { Duplicate, LockHeld, CheckWhileReading, ChangedMeanwhile };
} // namespace

// Lets addColumn and QFETCH carry a Refusal in the test table; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Refusal)

class ServerFaultsSaidTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        // QSKIP in init() skips the test function about to run, so no test body has to ask for the
        // backend itself.
        if (!TestAccountSet::onPostgres())
            QSKIP("an embedded database has no server to lose or to refuse a statement");
    }

    // A lost connection is said in Chinese alone, on its own line, in a save and in the next
    // action while the server is still away; the driver's words are kept apart.
    void lostConnectionSaidInChineseAlone()
    {
        TestAccountSet set;
        Database& db = set.db();
        // The expected text is asked of DbError itself: rewording it does not break the test, but
        // driver text added to the message does.
        const QString said = DbError::describe(DbError::Cause::ConnectionLost);
        try {
            Transaction transaction(db);
            db.exec("update xtpz set dwmc = :name", {{"name", "本工作站"}});
            // The connection goes between two statements of one transaction, so the second update
            // or the commit has to throw.
            DropConnection(db);
            db.exec("update xtpz set dwmc = :name", {{"name", "本工作站二"}});
            transaction.commit();
            QFAIL("a save on a dropped connection went through");
        } catch (const DbError& e) {
            QCOMPARE(e.cause(), DbError::Cause::ConnectionLost);
            QCOMPARE(e.message(), said);
            // Latin letters stand for the driver's own words. They must be found here, while the
            // equality above admits nothing beyond the described text into message().
            QVERIFY(e.databaseText().contains(QRegularExpression("[A-Za-z]")));
        }
        DropConnection(db);
        AcceptConnections(db, false);
        try {
            db.scalar("select dwmc from xtpz");
            // QFAIL returns at once, so connections are let in again before it, as in the catch
            // block; otherwise the server would go on refusing after this test.
            AcceptConnections(db, true);
            QFAIL("a statement ran while the server took no connection");
        } catch (const DbError& e) {
            AcceptConnections(db, true);
            QCOMPARE(e.cause(), DbError::Cause::ConnectionLost);
            QCOMPARE(e.message(), said);
        }
        // The same Database object has to answer again once the server accepts connections, and
        // the settings table still holds its one row.
        QCOMPARE(db.scalar("select count(*) from xtpz").toInt(), 1);
    }

    // A save the server or a check refuses leaves nothing on stderr: no statement of the save is
    // freed while its transaction is aborted or another statement's rows are still coming.
    void refusedSaveWarnsNothing_data()
    {
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("duplicate key") << Refusal::Duplicate;
        QTest::newRow("lock held too long") << Refusal::LockHeld;
        QTest::newRow("check while reading") << Refusal::CheckWhileReading;
        QTest::newRow("changed meanwhile") << Refusal::ChangedMeanwhile;
    }
    void refusedSaveWarnsNothing()
    {
        QFETCH(Refusal, refusal);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('K1', '总库'), ('K2', '分库')");
        Query warehouses(&db);
        // Loaded before the other connection alters K2, so this dataset then holds the old name;
        // ChangedMeanwhile depends on that order.
        warehouses.open("select * from ckda order by bh");
        auto other = set.openSecondConnection();
        std::unique_ptr<OtherSeat> holder;
        if (refusal == Refusal::LockHeld) {
            holder = std::make_unique<OtherSeat>(
                set, [](Database& seat) { seat.exec("update xtpz set dwmc = '另一工作站'"); });
            // PostgreSQL takes a bare number as milliseconds: the update waiting for the held row
            // fails after 200 ms instead of waiting for as long as the holder lives.
            db.exec("SET lock_timeout = 200");
        } else if (refusal == Refusal::ChangedMeanwhile) {
            other->exec("update ckda set mc = '另一名称' where bh = 'K2'");
        }
        WarningRecorder recorder;
        // The second run uses the same connection and dataset, so whatever the first failure left
        // behind meets a new transaction.
        for (int run = 0; run < 2; ++run) {
            try {
                Transaction transaction(db);
                db.exec("update xtpz set dwmc = :name", {{"name", "本工作站"}});
                switch (refusal) {
                case Refusal::Duplicate:
                    warehouses.append();
                    warehouses.setValue("bh", "K1");
                    warehouses.setValue("mc", "又一个");
                    warehouses.updateBatch();
                    break;
                case Refusal::LockHeld:
                    break;  // the settings row above waits for the other workstation
                case Refusal::CheckWhileReading:
                    db.read("select bh from ckda where bh > :from order by bh", {{"from", ""}}, [](QSqlQuery& q) {
                        q.next();
                        // Leaves the callback after a single next(), while the query is still
                        // open; this is the case of rows still coming.
                        throw DbError(DbError::Cause::RelatedChanged, QStringLiteral("仓库 %1 已被其他工作站修改").arg(q.value(0).toString()));
                    });
                    break;
                case Refusal::ChangedMeanwhile:
                    warehouses.last();
                    warehouses.edit();
                    warehouses.setValue("mc", "分库二");
                    warehouses.updateBatch();
                    break;
                }
                transaction.commit();
                QFAIL("the save went through");
            } catch (const DbError&) {
            }
            // The row appended or edited in the failed run is dropped, so that the next run starts
            // its own.
            warehouses.cancelBatch();
            QVERIFY(!db.inTransaction());
        }
        holder.reset();
        // Compared between the connections and not with a fixed text: a name seen by db alone
        // would mean that its refused update was still pending.
        QCOMPARE(db.scalar("select dwmc from xtpz").toString(), other->scalar("select dwmc from xtpz").toString());
        const QStringList warnings = recorder.warnings();
        QVERIFY2(warnings.filter("Unable to free statement").isEmpty(), qPrintable(warnings.join('\n')));
    }
};

LC_TEST(ServerFaultsSaidTest)
#include "ServerFaultsSaidTest.moc"

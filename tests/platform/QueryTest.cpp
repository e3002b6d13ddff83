#include "Query.h"
#include "RowFreeing.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

// The dataset over a real account set: batch editing, key handling, bound values, transactions.
class QueryTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void batchWritesInsertsUpdatesAndDeletes()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('01', '一号库'), ('02', '二号库'), ('03', '三号库')");

        Query q(&db);
        q.open("select * from ckda order by bh");
        QCOMPARE(q.recordCount(), 3);
        QVERIFY(q.locate("bh", "02"));
        q.setValue("mc", "二号库（新）");
        q.first();
        q.remove();  // 01
        q.append();
        q.setValue("bh", "04");
        q.setValue("mc", "四号库");
        q.post();
        // A row appended whole is written as one appended field by field.
        QVector<QVariant> row(q.fieldCount());
        row[q.fieldIndex("bh")] = "05";
        row[q.fieldIndex("mc")] = "五号库";
        q.appendRow(row);
        QCOMPARE(q.str("bh"), QString("05"));
        QVERIFY(q.hasPendingChanges());
        q.updateBatch();
        QVERIFY(!q.hasPendingChanges());

        Query check(&db);
        check.open("select bh, mc from ckda order by bh");
        QStringList rows;
        for (check.first(); !check.eof(); check.next())
            rows << check.str("bh") + "=" + check.str("mc");
        QCOMPARE(rows, QStringList({"02=二号库（新）", "03=三号库", "04=四号库", "05=五号库"}));
    }

    // A row is written only as it was read: another connection's write or delete in between makes
    // the update or delete refuse (nothing written), whatever statement that connection used.
    void writesNameTheVersionTheyRead_data()
    {
        QTest::addColumn<QString>("other");  // what the other workstation does to 02
        QTest::addColumn<bool>("remove");     // this one deletes 02 (else renames it)
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("stored");  // 02 afterwards
        QTest::newRow("changed, then updated") << "update ckda set mc = '别处' where bh = '02'" << false
                                               << int(DbError::Cause::Changed) << "别处";
        QTest::newRow("changed, then deleted") << "update ckda set bz = '备' where bh = '02'" << true
                                               << int(DbError::Cause::Changed) << "二号库";
        QTest::newRow("deleted, then updated") << "delete from ckda where bh = '02'" << false
                                               << int(DbError::Cause::Gone) << "";
        QTest::newRow("deleted, then deleted") << "delete from ckda where bh = '02'" << true
                                               << int(DbError::Cause::Gone) << "";
    }

    void writesNameTheVersionTheyRead()
    {
        QFETCH(QString, other);
        QFETCH(bool, remove);
        QFETCH(int, cause);
        QFETCH(QString, stored);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('01', '一号库'), ('02', '二号库')");
        Query q(&db);
        q.open("select * from ckda order by bh");
        auto seat = set.openSecondConnection();
        seat->exec(other);

        q.setValue("mc", "一号库（新）");  // 01: untouched by the other seat, written with 02 or not at all
        QVERIFY(q.locate("bh", "02"));
        if (remove)
            q.remove();
        else
            q.setValue("mc", "二号库（新）");
        try {
            q.updateBatch();
            QFAIL("the write went through");
        } catch (const DbError& e) {
            QCOMPARE(int(e.cause()), cause);
            QVERIFY(e.isStale());
        }
        QCOMPARE(db.scalar("select mc from ckda where bh = '01'").toString(), QString("一号库"));
        QCOMPARE(db.scalar("select mc from ckda where bh = '02'").toString(), stored);
        QVERIFY(q.hasPendingChanges());  // the input stands until the window gives it up

        // Read again, the row takes the stored state and the next write goes through.
        q.cancelBatch();
        QVERIFY(q.locate("bh", "02") || stored.isEmpty());
        if (!stored.isEmpty()) {
            QVERIFY(q.refreshRow(q.row()));
            QCOMPARE(q.str("mc"), stored);
            q.setValue("mc", "二号库（再）");
            q.updateBatch();
            QCOMPARE(db.scalar("select mc from ckda where bh = '02'").toString(), QString("二号库（再）"));
        }
    }

    void everyWriteRaisesTheVersion()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('01', '一号库')");
        const auto version = [&] { return db.scalar("select rowver from ckda where bh = '01'").toLongLong(); };
        QCOMPARE(version(), 0LL);
        db.exec("update ckda set bz = 'x' where bh = '01'");  // any statement
        QCOMPARE(version(), 1LL);
        Query q(&db);
        q.open("select * from ckda");
        for (int i = 0; i < 2; ++i) {  // the dataset's own writes follow one another
            q.setValue("mc", QStringLiteral("库%1").arg(i));
            q.updateBatch();
        }
        QCOMPARE(version(), 3LL);
        QCOMPARE(q.value("rowver").toLongLong(), 3LL);
        // A row read again gone leaves the dataset without a deletion to write.
        db.exec("delete from ckda");
        QVERIFY(!q.refreshRow(0));
        QVERIFY(q.isEmpty() && !q.hasPendingChanges());
    }

    // What updateBatch would write: a value put back as read, or one in a column the table does not
    // have, is no change; a changed value, an appended or a deleted row is.
    void changesToWrite_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("writes");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("value put back") << "back" << false;
        QTest::newRow("column not of the table") << "shown" << false;
        QTest::newRow("value changed") << "changed" << true;
        QTest::newRow("row appended") << "appended" << true;
        QTest::newRow("row deleted") << "deleted" << true;
    }
    void changesToWrite()
    {
        QFETCH(QString, edit);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('01', '一号库')");
        Query q(&db);
        q.open("select ckda.*, 'x' as shown from ckda");
        if (edit == "back") {
            q.setValue("mc", "别的");
            q.setValue("mc", "一号库");
        } else if (edit == "shown") {
            q.setValue("shown", "y");
        } else if (edit == "changed") {
            q.setValue("mc", "别的");
        } else if (edit == "appended") {
            q.append();
            q.setValue("bh", "02");
            q.setValue("mc", "二号库");
            q.post();
        } else if (edit == "deleted") {
            q.remove();
        }
        QTEST(q.hasChangesToWrite(), "writes");
        q.updateBatch();
        QCOMPARE(db.scalar("select max(rowver) from ckda").toLongLong() > 0, QTest::currentDataTag() == QString("value changed"));
    }

    void cancelBatchRestoresTheLoadedRows()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ckda (bh, mc) values ('01', 'A'), ('02', 'B')");
        Query q(&db);
        q.open("select * from ckda order by bh");
        q.setValue("mc", "changed");
        q.next();
        q.remove();
        q.append();
        q.setValue("bh", "09");
        q.cancelBatch();
        QCOMPARE(q.recordCount(), 2);
        q.first();
        QCOMPARE(q.str("mc"), QString("A"));
        q.next();
        QCOMPARE(q.str("bh"), QString("02"));
        QVERIFY(!q.hasPendingChanges());
    }

    void insertTakesTheNewIdentityAndKeepsDefaults()
    {
        TestAccountSet set;
        Query h(&set.db());
        h.open("select * from ywhz where 1 = 0");
        h.append();
        h.setValue("dh", "CG2026120001");
        h.setValue("djlx", "06");
        h.setValue("rq", "2026-12-15");
        h.updateBatch();
        QVERIFY(h.field("id").asLargeInt() > 0);
        // Columns left empty take the table's defaults.
        QCOMPARE(set.db().scalar("select sh from ywhz where dh = 'CG2026120001'").toInt(), 0);
        // The key now identifies the row for a later change.
        h.setValue("bz", "备注");
        h.updateBatch();
        QCOMPARE(set.db().scalar("select bz from ywhz where id = :id", {{"id", h.value("id")}}).toString(), QString("备注"));
    }

    void failedTransactionLeavesInputPendingForTheNextTry()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query q(&db);
        q.open("select * from ckda where 1 = 0");
        q.append();
        q.setValue("bh", "01");
        q.setValue("mc", "一号库");
        try {
            Transaction t(db);
            q.updateBatch();
            throw DbError("later step failed");
        } catch (const DbError&) {
        }
        QCOMPARE(db.scalar("select count(*) from ckda").toInt(), 0);
        QVERIFY(q.hasPendingChanges());
        QCOMPARE(q.rowStatus(0), Query::RowStatus::Inserted);
        q.updateBatch();
        QCOMPARE(db.scalar("select count(*) from ckda").toInt(), 1);
    }

    void valuesAreBoundNeverSpliced()
    {
        TestAccountSet set;
        Database& db = set.db();
        const QString name = "O'Brien'; delete from ckda; --";
        db.exec("insert into ckda (bh, mc) values (:bh, :mc)", {{"bh", "01"}, {"mc", name}});
        Query q(&db);
        // One parameter used twice, a quote and a colon inside literal text left alone.
        q.open("select mc, 'a:b' as t from ckda where mc = :v or bh = :v", {{"v", name}});
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.str("mc"), name);
        QCOMPARE(q.str("t"), QString("a:b"));
        // An empty text read from a field is bound as an empty text, not as NULL.
        QCOMPARE(db.scalar("select count(*) from ckda where coalesce(bz, '') = :e", {{"e", QString()}}).toInt(), 1);
    }

    void changedBlobIsWritten()
    {
        TestAccountSet set;
        Query q(&set.db());
        q.open("select * from report where 1 = 0");
        q.append();
        q.setValue("form", "k");
        q.setValue("id", 1);
        q.setValue("report", QByteArray("first"));
        q.updateBatch();
        q.setValue("report", QByteArray("second"));
        QVERIFY(q.hasPendingChanges());
        q.updateBatch();
        QCOMPARE(set.db().scalar("select report from report where form = 'k'").toByteArray(), QByteArray("second"));
    }

    void navigationFollowsTheDatasetRules()
    {
        TestAccountSet set;
        Query q(&set.db());
        q.open("select * from ckda");
        QVERIFY(q.eof() && q.bof() && q.isEmpty());
        QVERIFY(q.value("mc").isNull());
        QCOMPARE(q.field("mc").asString(), QString());
        set.db().exec("insert into ckda (bh, mc) values ('01', 'A'), ('02', 'B')");
        q.open();
        int seen = 0;
        for (q.first(); !q.eof(); q.next())
            ++seen;
        QCOMPARE(seen, 2);
        QCOMPARE(q.row(), 1);
        QVERIFY(!q.locate("bh", "99"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.value("nosuchfield"));
    }

    // Moves of the current row made while held are told once, with the row current as the last hold
    // ends; nothing is told when the row did not move.
    void rowMovesHeldAreToldOnce()
    {
        TestAccountSet set;
        set.db().exec("insert into ckda (bh, mc) values ('01', 'A'), ('02', 'B'), ('03', 'C')");
        Query q(&set.db());
        q.open("select * from ckda order by bh");
        QList<int> told;
        connect(&q, &Query::currentRowChanged, this, [&told](int row) { told << row; });
        {
            const Query::RowMovesHeld outer(q);
            q.setRow(2);
            {
                const Query::RowMovesHeld inner(q);
                q.dropRow(2);
                q.setRow(0);
            }
            QVERIFY(told.isEmpty());
            q.setRow(1);
        }
        QCOMPARE(told, QList<int>({1}));
        QCOMPARE(q.str("bh"), QStringLiteral("02"));
        told.clear();
        {
            const Query::RowMovesHeld held(q);
            (void)q.str("mc");
        }
        QVERIFY(told.isEmpty());
    }

    // A result of millions of values read again, or closed, gives its rows up to be freed aside:
    // texts taken from it live on, and the new rows are whole.
    void largeResultsReadAgainAndClosed()
    {
        TestAccountSet set;
        QStringList columns{"i"};
        for (int c = 1; c <= 24; ++c)
            columns << QStringLiteral("'c%1-' || cast(i as varchar(12)) as c%1").arg(c);
        const QString sql = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < :last)"
                                           " select %1 from n order by i")
                                .arg(columns.join(", "));
        Query q(&set.db());
        q.open(sql, {{"last", 90000}});
        QCOMPARE(q.recordCount(), 90000);
        const QString kept = q.cell(4711, q.fieldIndex("c7")).toString();
        q.open(sql, {{"last", 85000}});
        QCOMPARE(kept, QString("c7-4712"));
        QCOMPARE(q.recordCount(), 85000);
        QCOMPARE(q.cell(84999, q.fieldIndex("c24")).toString(), QString("c24-85000"));
        q.close();
        WaitForFreedRows();
        QCOMPARE(kept, QString("c7-4712"));
        QVERIFY(q.isEmpty());
    }
};

LC_TEST(QueryTest)
#include "QueryTest.moc"

#include "Query.h"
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
};

LC_TEST(QueryTest)
#include "QueryTest.moc"

/*
 * Checks that a document is stored whole or not at all: the header in ywhz, its lines in ywmx and
 * any extra writes. The tests build a receipt in two in-memory datasets, hand them to SaveDocument
 * or StoreDocument, then compare the tables, the recorded messages and the pending changes left in
 * the datasets. Another workstation is played by a second connection to the same account set, or
 * by a second pair of datasets. A MessageRecorder has to exist before the save whose messages are
 * compared.
 */
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
// A new purchase receipt with one line of goods A1 (stored), in memory.
void newReceipt(Database& db, Query& header, Query& lines, const QString& number)
{
    // Two tests call this helper twice on one account set, so storing goods A1 again must do no
    // harm.
    StoreRecord(db, "spda", "bh", {{"bh", "A1"}, {"spmc", ""}});
    header.setDatabase(&db);
    lines.setDatabase(&db);
    // The condition 1 = 0 matches no row: the datasets get their columns from the tables but start
    // empty, ready for append().
    header.open("select * from ywhz where 1 = 0");
    lines.open("select * from ywmx where 1 = 0");
    header.append();
    header.setValue("dh", number);
    header.setValue("djlx", "06");
    header.setValue("rq", "2026-12-15");
    header.setValue("zdr", G.LoginUserName);
    lines.append();
    lines.setValue("dh", number);
    lines.setValue("djlx", "06");
    lines.setValue("bh", "A1");
    lines.setValue("sl", 5);
}

// The table name is pasted into the SQL text, so pass a plain name without a condition.
int count(Database& db, const QString& table)
{
    return db.scalar("select count(*) from " + table).toInt();
}
} // namespace

class DocumentStoreTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init() before each test function and again before each data row.
    void init() { LC_REQUIRE_BACKEND(); }

    void saveWritesHeaderLinesAndExtrasTogether()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query header, lines;
        newReceipt(db, header, lines, "CG2026120001");
        // The callback stands for the extra writes of a document kind. It writes one sjlog row
        // through the same Database, which must be stored along with the header and the line.
        QVERIFY(SaveDocument(header, &lines, "06", "", [&] {
            db.exec("insert into sjlog (id, czy, title, rq) values (1, :czy, '保存采购单', '2026-12-15 10:00')",
                    {{"czy", G.LoginUserName}});
        }));
        QCOMPARE(count(db, "ywhz"), 1);
        QCOMPARE(count(db, "ywmx"), 1);
        QCOMPARE(count(db, "sjlog"), 1);
        QVERIFY(!header.hasPendingChanges() && !lines.hasPendingChanges());
    }

    void failureAfterTheHeaderLeavesNothing()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query header, lines;
        newReceipt(db, header, lines, "CG2026120001");
        MessageRecorder messages;
        // The callback throws in place of a failing extra write. SaveDocument turns the DbError
        // into a false result and a message made of a fixed prefix and the error's own text, and
        // the header and line must be gone from the tables.
        const bool saved = SaveDocument(header, &lines, "06", "", [] { throw DbError("进度更新失败"); });
        QVERIFY(!saved);
        QCOMPARE(count(db, "ywhz"), 0);
        QCOMPARE(count(db, "ywmx"), 0);
        QCOMPARE(messages.texts(), QStringList{"保存失败：进度更新失败"});
        // The user's input is still there and saves on the next try.
        QVERIFY(header.hasPendingChanges() && lines.hasPendingChanges());
        // The retry uses the same datasets without the callback. One row in each table shows that
        // the failed attempt left nothing behind that the second could double.
        QVERIFY(SaveDocument(header, &lines, "06", ""));
        QCOMPARE(count(db, "ywhz"), 1);
        QCOMPARE(count(db, "ywmx"), 1);
    }

    void numberTakenByAnotherDocumentIsRefused()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query first, firstLines, second, secondLines;
        newReceipt(db, first, firstLines, "CG2026120001");
        QVERIFY(SaveDocument(first, &firstLines, "06", ""));
        // This receipt has the number just stored. With an empty last argument the number counts
        // as new to this document, so the save finds it taken; the line count of 1 shows that the
        // second receipt's line was not added to the first.
        newReceipt(db, second, secondLines, "CG2026120001");
        MessageRecorder messages;
        QVERIFY(!SaveDocument(second, &secondLines, "06", ""));
        QCOMPARE(messages.texts(), QStringList{"单号已存在，请重新输入！"});
        QCOMPARE(count(db, "ywhz"), 1);
        QCOMPARE(count(db, "ywmx"), 1);
    }

    void twoWorkstationsSavingOneNewNumber()
    {
        // Both workstations were given the same number when they started their documents; the
        // number check of each save passes, and the unique number index decides.
        TestAccountSet set;
        // Each receipt is bound to its own connection, so the second save meets a row that another
        // session has stored.
        auto other = set.openSecondConnection();
        Query h1, l1, h2, l2;
        newReceipt(set.db(), h1, l1, "CG2026120001");
        newReceipt(*other, h2, l2, "CG2026120001");
        MessageRecorder messages;
        QVERIFY(SaveDocument(h1, &l1, "06", "CG2026120001"));
        // A clash found by the index must give the same message as one found by the number check,
        // and the loser's input must stay pending so that it can be saved under another number.
        QVERIFY(!SaveDocument(h2, &l2, "06", "CG2026120001"));
        QCOMPARE(messages.texts(), QStringList{"单号已存在，请重新输入！"});
        QCOMPARE(count(set.db(), "ywhz"), 1);
        QCOMPARE(count(set.db(), "ywmx"), 1);
        QVERIFY(h2.hasPendingChanges());
    }

    // A stored document written by this window after another workstation deleted it, audited it
    // or added a line to it: refused, nothing written, the datasets showing what is stored.
    void staleDocumentIsRefusedAndShownAsStored_data()
    {
        // Each row lists the SQL the other workstation runs, the refusal expected, and the record
        // counts after the reload. For "line added" the count is 2: the stored A1 and the other
        // workstation's B2, without the C3 this window tried to add.
        QTest::addColumn<QStringList>("other");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("headers");  // the datasets afterwards
        QTest::addColumn<int>("lines");
        QTest::newRow("deleted") << QStringList{"delete from ywmx where dh = 'CG2026120001'",
                                                "delete from ywhz where dh = 'CG2026120001'"}
                                 << "单据已被其他工作站删除，请刷新后重试！" << 0 << 0;
        QTest::newRow("audited") << QStringList{"update ywhz set sh = 1, shr = '别人' where dh = 'CG2026120001'"}
                                 << "单据状态已被其他工作站改变，请刷新后重试！" << 1 << 1;
        QTest::newRow("line added") << QStringList{"insert into ywmx (dh, djlx, bh, sl) values ('CG2026120001', '06', 'B2', 3)",
                                                   "update ywhz set je = je + 30 where dh = 'CG2026120001'"}
                                    << "单据状态已被其他工作站改变，请刷新后重试！" << 1 << 2;
    }

    void staleDocumentIsRefusedAndShownAsStored()
    {
        QFETCH(QStringList, other);
        QFETCH(QString, message);
        QFETCH(int, headers);
        QFETCH(int, lines);
        TestAccountSet set;
        Database& db = set.db();
        {
            // These datasets only put the receipt into the tables. The block ends their life, so
            // the test goes on with datasets that read it back as a window opening a stored
            // document would.
            Query header, lines;
            newReceipt(db, header, lines, "CG2026120001");
            QVERIFY(SaveDocument(header, &lines, "06", ""));
        }
        Query header(&db), docLines(&db);
        header.open("select * from ywhz where djlx = '06' order by id");
        docLines.open("select * from ywmx where dh = 'CG2026120001' and djlx = '06' order by id");
        // The other workstation writes only after both datasets were opened; run earlier, its
        // changes would be read along and nothing would be stale.
        auto seat = set.openSecondConnection();
        for (const QString& sql : std::as_const(other))
            seat->exec(sql);
        // Takes a snapshot of all headers and then all lines as text, in id order. The row
        // versions are included, so a write that only raises a version shows up too.
        const auto stored = [&] {
            QStringList rows;
            Query q(&db);
            q.open("select dh, sh, je, rowver from ywhz order by id");
            for (q.first(); !q.eof(); q.next())
                rows << q.str("dh") + "/" + q.str("sh") + "/" + q.str("je") + "/" + q.str("rowver");
            q.open("select dh, bh, sl, rowver from ywmx order by id");
            for (q.first(); !q.eof(); q.next())
                rows << q.str("dh") + ":" + q.str("bh") + ":" + q.str("sl") + ":" + q.str("rowver");
            return rows;
        };
        // Taken after the other workstation's writes and before this window's save, so any
        // difference later comes from the refused save.
        const QStringList before = stored();

        // The window changes the header, an existing line and adds a new line, so that each kind
        // of write would be seen in the snapshot if it slipped through.
        header.setValue("bz", "改过");
        docLines.setValue("sl", 9);
        docLines.append();
        docLines.setValue("dh", "CG2026120001");
        docLines.setValue("djlx", "06");
        docLines.setValue("bh", "C3");
        docLines.setValue("sl", 1);
        MessageRecorder messages;
        QCOMPARE(StoreDocument(header, &docLines, "06", "CG2026120001"), SaveOutcome::Stale);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(stored(), before);
        QCOMPARE(header.recordCount(), headers);
        QCOMPARE(docLines.recordCount(), lines);
        QVERIFY(!header.hasPendingChanges() && !docLines.hasPendingChanges());
        // After "deleted" there is no header left to change. In the other cases this save succeeds
        // only if the reload also brought in the current row versions.
        if (headers == 1) {
            // Shown as stored, the document takes the next change.
            header.setValue("bz", "再改");
            QVERIFY(SaveDocument(header, &docLines, "06", "CG2026120001"));
            QCOMPARE(db.scalar("select bz from ywhz where dh = 'CG2026120001'").toString(), QString("再改"));
        }
    }

    void everySaveRaisesTheHeaderVersion()
    {
        // A change of lines alone is a change of the document: a window holding it finds out.
        TestAccountSet set;
        Database& db = set.db();
        Query header, lines;
        newReceipt(db, header, lines, "CG2026120001");
        QVERIFY(SaveDocument(header, &lines, "06", ""));
        const qint64 first = db.scalar("select rowver from ywhz").toLongLong();
        // The saved dataset must carry the version now stored, or its own next save would look
        // stale.
        QCOMPARE(header.value("rowver").toLongLong(), first);
        Query stale(&db);
        // This copy holds the header at its first version. The save below changes only a line's
        // quantity, yet it must raise the header's version, so that the copy's update is refused
        // with a DbError.
        stale.open("select * from ywhz");
        lines.setValue("sl", 6);
        QVERIFY(SaveDocument(header, &lines, "06", "CG2026120001"));
        QVERIFY(db.scalar("select rowver from ywhz").toLongLong() > first);
        QCOMPARE(header.value("rowver").toLongLong(), db.scalar("select rowver from ywhz").toLongLong());
        stale.setValue("sh", 1);
        QVERIFY_THROWS_EXCEPTION(DbError, stale.updateBatch());
    }

    void newDocumentDoesNotTakeOverLinesLeftBehind()
    {
        // Lines that a deleted document of the same kind and number left behind are not its own.
        TestAccountSet set;
        Database& db = set.db();
        // Two leftovers share the new receipt's number but differ in kind. The save must clear the
        // one of kind 06, leaving A1 alone there, and must not touch the one of kind 07.
        db.exec("insert into ywmx (dh, djlx, bh, sl) values ('CG2026120001', '06', 'JL002', 2)");
        db.exec("insert into ywmx (dh, djlx, bh, sl) values ('CG2026120001', '07', 'JL002', 2)");
        Query header, lines;
        newReceipt(db, header, lines, "CG2026120001");
        QVERIFY(SaveDocument(header, &lines, "06", ""));
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '06'").toInt(), 1);
        QCOMPARE(db.scalar("select bh from ywmx where djlx = '06'").toString(), QString("A1"));
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '07'").toInt(), 1);  // another kind's
    }

    void openingBalancesCarryNoNumber()
    {
        TestAccountSet set;
        Query header(&set.db()), lines(&set.db());
        header.open("select * from ywhz where 1 = 0");
        lines.open("select * from ywmx where 1 = 0");
        // Two headers with an empty number are saved in turn from one dataset, without lines. Both
        // must be stored, so neither the number check nor the unique index may treat empty numbers
        // as duplicates.
        for (int i = 0; i < 2; ++i) {
            header.append();
            header.setValue("dh", "");
            header.setValue("djlx", "04");
            header.setValue("rq", "2026-12-15");
            QVERIFY(SaveDocument(header, &lines, "04", ""));
        }
        QCOMPARE(count(set.db(), "ywhz"), 2);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc file has to be included after it;
// without that its meta-object code would be missing at link time.
LC_TEST(DocumentStoreTest)
#include "DocumentStoreTest.moc"

/*
 * Tests the helpers that editors share: comparing text, asking whether a record or document is in
 * use, saving a changed master record together with the copies of its values on documents, and the
 * standard message boxes. The database tests insert just the rows they need into a fresh account
 * set, call the helper and read the tables back. Failures of the database are expected to surface
 * as DbError.
 */
#include "Dialogs.h"
#include "DbError.h"
#include "SharedChecks.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

class SharedChecksTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Blanks around a value do not count as a difference, but letter case does.
    void strDiffers_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("differs");
        QTest::newRow("equal") << "张三" << "张三" << false;
        QTest::newRow("blanks around") << " 张三  " << "张三" << false;
        QTest::newRow("letter case") << "Admin" << "admin" << true;
        QTest::newRow("other name") << "张三" << "李四" << true;
    }
    void strDiffers()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, differs);
        QCOMPARE(StrDiffers(a, b), differs);
    }

    // One purchase receipt serves three lookups: its line uses product A10, its header names
    // partner G1 and user 002 as zdrid. The kind of record asked about decides which columns are
    // searched.
    void recordInUse()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ywhz (dh, djlx, rq, wlid, zdrid) values ('CG2026120001', '06', '2026-12-01', 'G1', '002')");
        db.exec("insert into ywmx (dh, djlx, bh, sl) values ('CG2026120001', '06', 'A10', 1)");
        QVERIFY(IsRecordInUse("spda", "A10"));
        QVERIFY(IsRecordInUse("spda", " A10 "));  // the code is trimmed
        // Codes are compared whole: A1 is the beginning of A10 but is not in use itself.
        QVERIFY(!IsRecordInUse("spda", "A1"));
        QVERIFY(IsRecordInUse("wldw", "G1"));
        QVERIFY(IsRecordInUse("yhzl", "002"));
        QVERIFY(!IsRecordInUse("yhzl", "001"));
        // A warehouse counts on either side of a transfer.
        db.exec("insert into ywhz (dh, djlx, rq, ckid, ckid1) values ('DB2026120001', '16', '2026-12-01', 'C1', 'C2')");
        QVERIFY(IsRecordInUse("ckda", "C1"));
        QVERIFY(IsRecordInUse("ckda", "C2"));
        QVERIFY(!IsRecordInUse("ckda", "C3"));
        // A table the check does not know raises an error instead of answering "not in use", which
        // would let a caller go on to delete the record.
        QVERIFY_THROWS_EXCEPTION(DbError, IsRecordInUse("nosuch", "x"));
    }

    // What counts as a reference depends on the document type. The two 05 documents differ only in
    // dhsl, 0 against 4, and only the second is referenced; the 06 document is referenced because
    // a line of another document carries its number in cgdh.
    void documentReferenced()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ywmx (dh, djlx, bh, sl, dhsl) values ('CD2026120001', '05', 'A', 10, 0),"
                " ('CD2026120002', '05', 'A', 10, 4)");
        db.exec("insert into ywmx (dh, djlx, cgdh) values ('FK2026120001', '08', 'CG2026120001')");
        QVERIFY(!IsDocumentReferenced(dm->ado_gy, "CD2026120001", "05"));
        QVERIFY(IsDocumentReferenced(dm->ado_gy, "CD2026120002", "05"));
        QVERIFY(IsDocumentReferenced(dm->ado_gy, "CG2026120001", "06"));
        QVERIFY(!IsDocumentReferenced(dm->ado_gy, "CG2026120002", "07"));
        // The same number that is referenced as type 06 is not as type 14, so the type takes part
        // in the search.
        QVERIFY(!IsDocumentReferenced(dm->ado_gy, "CG2026120001", "14"));
    }

    void warehouseRenameKeepsEachSideOfATransfer()
    {
        TestAccountSet set;
        Database& db = set.db();
        // The two transfers run in opposite directions, so warehouse A is in ckid on the first and
        // in ckid1 on the second. A rename that matched only one column, or wrote both names
        // whenever either matched, would fail one of the comparisons.
        db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, ckid1, ck1) values"
                " ('DB2026120001', '16', '2026-12-01', 'A', '甲库', 'B', '乙库'),"
                " ('DB2026120002', '16', '2026-12-02', 'B', '乙库', 'A', '甲库')");
        db.exec("insert into ywmx (dh, djlx, ckid, ck) values ('DB2026120001', '16', 'A', '甲库')");
        db.exec("insert into ckda (bh, mc) values ('A', '甲库'), ('B', '乙库')");
        SaveRecordChange(db, "ckda", "bh", "A", {{"mc", "甲库（新）"}});
        QCOMPARE(db.scalar("select ck || '/' || ck1 from ywhz where dh = 'DB2026120001'").toString(), QString("甲库（新）/乙库"));
        QCOMPARE(db.scalar("select ck || '/' || ck1 from ywhz where dh = 'DB2026120002'").toString(), QString("乙库/甲库（新）"));
        QCOMPARE(db.scalar("select ck from ywmx").toString(), QString("甲库（新）"));
        // A save that renames nothing writes no copy: the documents keep their versions.
        const QString versions = "select sum(rowver) from ywhz";
        // Taken after the first rename, which writes to these rows itself. The next save passes
        // the name already stored, so only the remark is new.
        const qint64 before = db.scalar(versions).toLongLong();
        SaveRecordChange(db, "ckda", "bh", "A", {{"mc", "甲库（新）"}, {"bz", "备注"}});
        QCOMPARE(db.scalar(versions).toLongLong(), before);
    }

    // The rename writes the partner record and the name copied onto documents, so both are read
    // back: after the error each must still hold the old name.
    void renameIsAllOrNothing()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw) values ('CG2026120001', '06', '2026-12-01', 'G1', '旧名')");
        db.exec("insert into wldw (bh, mc) values ('G1', '旧名')");
        db.exec("drop table clda");  // a later statement of the partner rename now fails
        QVERIFY_THROWS_EXCEPTION(DbError, SaveRecordChange(db, "wldw", "bh", "G1", {{"mc", "新名"}}));
        QCOMPARE(db.scalar("select wldw from ywhz").toString(), QString("旧名"));
        QCOMPARE(db.scalar("select mc from wldw").toString(), QString("旧名"));
    }

    void renameWithTwoExtraValues()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ywmx (dh, djlx, bh, lxbm, lxmc) values ('CG2026120001', '06', 'A10', '01', '旧类')");
        db.exec("insert into spfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '旧类'), ('0102', '02', '01', '刹车系统')");
        db.exec("insert into spda (bh, spmc, lxbm, lxmc) values ('A10', '刹车片', '01', '旧类')");
        // The product keeps its name and moves from class 01 to 0102. Class code and class name
        // have to reach the document line together, found by the product code A10.
        SaveRecordChange(db, "spda", "bh", "A10", {{"lxbm", "0102"}, {"lxmc", "刹车系统"}});
        QCOMPARE(db.scalar("select lxbm || '/' || lxmc from ywmx").toString(), QString("0102/刹车系统"));
    }

    void sharedBoxes()
    {
        MessageRecorder messages;
        ShowInfo("您没有此项权限！   ");
        // One answer is queued and the first question uses it up. The later two get their
        // preselected button, which gives No for AskYesNo and Yes for AskYesNoDefaultYes.
        messages.queue(Messages::Answer::Yes);
        QVERIFY(AskYesNo("是否删除？"));
        QVERIFY(!AskYesNo("是否删除？"));  // No is preselected
        QVERIFY(AskYesNoDefaultYes("是否设计？"));
        const auto& boxes = messages.boxes();
        QCOMPARE(boxes.size(), 4);
        QCOMPARE(boxes[0].caption, QString("提示信息"));
        // The trailing blanks of the message are kept.
        QCOMPARE(boxes[0].text, QString("您没有此项权限！   "));
        QCOMPARE(boxes[1].caption, QString("操作确认"));
        QCOMPARE(boxes[1].icon, Messages::Icon::Question);
        QCOMPARE(boxes[3].defaultAnswer, Messages::Answer::Yes);
    }
};

LC_TEST(SharedChecksTest)
#include "SharedChecksTest.moc"

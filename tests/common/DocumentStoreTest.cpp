#include "DocumentStore.h"
#include "GlobalState.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
// A new purchase receipt with one line, in memory.
void newReceipt(Database& db, Query& header, Query& lines, const QString& number)
{
    header.setDatabase(&db);
    lines.setDatabase(&db);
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

int count(Database& db, const QString& table)
{
    return db.scalar("select count(*) from " + table).toInt();
}
} // namespace

class DocumentStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void saveWritesHeaderLinesAndExtrasTogether()
    {
        TestAccountSet set;
        Database& db = set.db();
        Query header, lines;
        newReceipt(db, header, lines, "CG2026120001");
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
        const bool saved = SaveDocument(header, &lines, "06", "", [] { throw DbError("进度更新失败"); });
        QVERIFY(!saved);
        QCOMPARE(count(db, "ywhz"), 0);
        QCOMPARE(count(db, "ywmx"), 0);
        QCOMPARE(messages.texts(), QStringList{"保存失败：进度更新失败"});
        // The user's input is still there and saves on the next try.
        QVERIFY(header.hasPendingChanges() && lines.hasPendingChanges());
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
        auto other = set.openSecondConnection();
        Query h1, l1, h2, l2;
        newReceipt(set.db(), h1, l1, "CG2026120001");
        newReceipt(*other, h2, l2, "CG2026120001");
        MessageRecorder messages;
        QVERIFY(SaveDocument(h1, &l1, "06", "CG2026120001"));
        QVERIFY(!SaveDocument(h2, &l2, "06", "CG2026120001"));
        QCOMPARE(messages.texts(), QStringList{"单号已存在，请重新输入！"});
        QCOMPARE(count(set.db(), "ywhz"), 1);
        QCOMPARE(count(set.db(), "ywmx"), 1);
        QVERIFY(h2.hasPendingChanges());
    }

    void openingBalancesCarryNoNumber()
    {
        TestAccountSet set;
        Query header(&set.db()), lines(&set.db());
        header.open("select * from ywhz where 1 = 0");
        lines.open("select * from ywmx where 1 = 0");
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

LC_TEST(DocumentStoreTest)
#include "DocumentStoreTest.moc"

/*
 * Checks how document numbers are given out: a prefix, the year and month of the work date and
 * four digits, taking the lowest number free for that kind of document. Most tests store headers
 * first, through addHeaders or plain SQL, and then ask for the next number or whether one is
 * taken. The rest check the table of document kinds and the reference to an order line, which is
 * built both in C++ and in SQL and must come out the same.
 */
#include "DocumentKinds.h"
#include "GlobalState.h"
#include "Numbering.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
void addHeaders(Database& db, const QString& kind, const QStringList& numbers)
{
    // With no rows the insert would end after "values", which is not valid SQL.
    if (numbers.isEmpty())
        return;
    QStringList rows;
    for (const QString& n : numbers)
        rows << QString("('%1', '%2', '2026-12-01')").arg(n, kind);  // numbers made by the test itself
    Transaction t(db);
    // Several rows go into one statement to keep the 9999 headers of the full month quick; they
    // make 20 statements, the last with 499 rows. The transaction around them commits once.
    for (qsizetype i = 0; i < rows.size(); i += 500)
        db.exec("insert into ywhz (dh, djlx, rq) values " + rows.mid(i, 500).join(','));
    t.commit();
}
} // namespace

class NumberingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void firstFreeNumber_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("existing");  // kind:number
        QTest::addColumn<QString>("workDate");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of the month") << "06" << QStringList() << "2026-12-15" << "CG2026120001";
        QTest::newRow("gap filled") << "06" << QStringList{"06:CG2026120001", "06:CG2026120002", "06:CG2026120004"}
                                    << "2026-12-15" << "CG2026120003";
        QTest::newRow("new month restarts") << "06" << QStringList{"06:CG2026120001", "06:CG2026120002"} << "2027-01-03"
                                            << "CG2027010001";
        QTest::newRow("other kind ignored") << "07" << QStringList{"06:CT2026120001"} << "2026-12-15" << "CT2026120001";
        // Numbers are counted by kind and not by prefix, so kind 26 gets the number that kind 20
        // already holds.
        QTest::newRow("20 and 26 share QS") << "26" << QStringList{"20:QS2026120001"} << "2026-12-15" << "QS2026120001";
        // Only the prefix and month followed by exactly four digits count. These have three
        // digits, five digits and a letter at the end, so 0001 is still free.
        QTest::newRow("odd numbers ignored") << "06" << QStringList{"06:CG202612001", "06:CG20261200010", "06:CG2026120001x"}
                                             << "2026-12-15" << "CG2026120001";
    }
    void firstFreeNumber()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, existing);
        QFETCH(QString, workDate);
        QFETCH(QString, expected);
        TestAccountSet set;
        // Each entry is split at its first colon: "06:CG2026120001" gives kind 06 and number
        // CG2026120001.
        for (const QString& e : existing)
            addHeaders(set.db(), e.section(':', 0, 0), {e.section(':', 1)});
        G.WorkDate = workDate;
        QCOMPARE(NewDocumentNumber(documentKind(kind)->prefix, "ywhz", kind), expected);
    }

    void repairOrdersNumberInTheirOwnTable()
    {
        TestAccountSet set;
        set.db().exec("insert into wxhz (dh, djlx, rq) values ('QX2026120001', '99', '2026-12-01')");
        QCOMPARE(NewDocumentNumber("QX", "wxhz", "99"), QString("QX2026120002"));
    }

    // Takes 0001 to 9999, so no four-digit number is left. The caller gets an empty string after
    // the error box and has to treat that as no number.
    void allNumbersTakenGivesTheMessageAndNoNumber()
    {
        TestAccountSet set;
        QStringList all;
        for (int n = 1; n <= 9999; ++n)
            all << QString("CG202612%1").arg(n, 4, 10, QChar('0'));
        addHeaders(set.db(), "06", all);
        MessageRecorder messages;
        QCOMPARE(NewDocumentNumber("CG", "ywhz", "06"), QString());
        QCOMPARE(messages.texts(), QStringList{"单据号超出范围！"});
        QCOMPARE(messages.boxes().first().icon, Messages::Icon::Error);
    }

    // The first argument is the number the document has now, the second the one it wants, the
    // third its kind.
    void numberTakenOnSave()
    {
        TestAccountSet set;
        addHeaders(set.db(), "06", {"CG2026120001"});
        addHeaders(set.db(), "07", {"CG2026120002"});
        // Keeping its own number is never refused.
        QVERIFY(!IsDocumentNumberTaken("CG2026120001", "CG2026120001", "06"));
        // Another document of the same kind holds it.
        QVERIFY(IsDocumentNumberTaken("CG2026120005", "CG2026120001", "06"));
        // Only a document of another kind holds it.
        QVERIFY(!IsDocumentNumberTaken("CG2026120005", "CG2026120002", "06"));
        // Comparison is exact.
        QVERIFY(!IsDocumentNumberTaken("", "CG2026120001 ", "06"));
    }

    void kindTable()
    {
        QCOMPARE(documentKind("16")->stock, StockEffect::Transfer);
        QCOMPARE(documentKind("17")->stock, StockEffect::None);
        QCOMPARE(documentKind("04")->prefix, QString());
        QCOMPARE(documentKindByLineName("领料单")->code, QString("24"));
        // The line's id is put straight behind the order number without padding or separator:
        // CD2026120001 and 17.
        QCOMPARE(OrderLineReference("CD2026120001", 17), QString("CD202612000117"));
    }

    void orderLineReferenceInSql()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into ywmx (dh, djlx, bh, sl) values ('CD2026120001', '05', 'A', 3)");
        // The database assigns the id, so it is read back and not assumed.
        const qint64 id = db.scalar("select id from ywmx where dh = 'CD2026120001'").toLongLong();
        const QString sql = QString("select sl from ywmx where %1 = :ref and djlx = '05'").arg(OrderLineReferenceSql());
        // Had the SQL expression built a different text, no row would match and the result would
        // be 0 instead of 3.
        QCOMPARE(db.scalar(sql, {{"ref", OrderLineReference("CD2026120001", id)}}).toInt(), 3);
    }
};

LC_TEST(NumberingTest)
#include "NumberingTest.moc"

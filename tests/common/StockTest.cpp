/*
 * Checks the stock figures that CurrentStock and StockByWarehouse compute from stored documents,
 * and when IsWarehouseEmpty holds for a header. The stock tests write header and line rows
 * straight into a fresh TestAccountSet through addDocument, then ask for the quantity of one item
 * in one warehouse. The main test replays a growing prefix of one fixed document list, so the
 * order of that list and the table of expected figures must stay in step.
 */
#include "DbError.h"
#include "Query.h"
#include "Stock.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
struct Line {
    QString bh;
    int sl;
    QString txm = {};
};

// ckid1 is filled only for the transfer, where ckid is the warehouse that loses stock and ckid1
// the one that gains it.
struct Doc {
    const char* name;
    QString kind;
    QString ckid;
    QString ckid1;
    QList<Line> lines;
};

// Stores a document as the document windows do: a header and its lines under one number.
void addDocument(Database& db, const Doc& doc, int number, bool audited)
{
    // The number is padded to four digits, so kind 06 with number 1 gives T060001. Callers pass a
    // different number for each document in a set, which keeps the lines of two documents of one
    // kind apart.
    const QString dh = QStringLiteral("T%1%2").arg(doc.kind).arg(number, 4, 10, QLatin1Char('0'));
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ckid1, sh) values (:dh, :kind, '2026-12-01', :ck, :ck1, :sh)",
            {{"dh", dh}, {"kind", doc.kind}, {"ck", doc.ckid}, {"ck1", doc.ckid1}, {"sh", audited ? 1 : 0}});
    for (const Line& l : doc.lines)
        db.exec("insert into ywmx (dh, djlx, bh, txm, sl) values (:dh, :kind, :bh, :txm, :sl)",
                {{"dh", dh}, {"kind", doc.kind}, {"bh", l.bh}, {"txm", l.txm}, {"sl", l.sl}});
}

// Each document adds to the previous ones; the first receipt is not audited.
const QList<Doc>& documents()
{
    // The 50 of G2 in the first receipt must never show up in the G1 figures: warehouse A starts
    // at 10, not 60.
    static const QList<Doc> docs{
        {"06 receipt of 10 into A, not audited", "06", "A", "", {{"G1", 10}, {"G2", 50}}},
        {"10 delivery of 3", "10", "A", "", {{"G1", 3}}},
        {"13 retail sale of 2", "13", "A", "", {{"G1", 2}}},
        {"16 transfer of 4 from A to B", "16", "A", "B", {{"G1", 4}}},
        {"24 requisition of 2", "24", "A", "", {{"G1", 2}}},
        {"25 material return of 1", "25", "A", "", {{"G1", 1}}},
        {"23 retail return of 1", "23", "A", "", {{"G1", 1}}},
        {"01 opening stock of 5 in B", "01", "B", "", {{"G1", 5}}},
        {"07 purchase return of 1", "07", "A", "", {{"G1", 1}}},
        {"11 sales return of 2", "11", "A", "", {{"G1", 2}}},
        {"14 other receipt of 3 into B", "14", "B", "", {{"G1", 3}}},
        {"15 other issue of 1 from B", "15", "B", "", {{"G1", 1}}},
        {"18 stock gain of 1", "18", "A", "", {{"G1", 1}}},
        {"19 stock loss of 1", "19", "A", "", {{"G1", 1}}},
        {"17 count sheet: no effect", "17", "A", "", {{"G1", 9}}},
        {"05 purchase order: no effect", "05", "A", "", {{"G1", 50}}},
    };
    return docs;
}
} // namespace

class StockTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // The full rule (CurrentStock) and the book rule of stock-taking (StockByWarehouse) after
    // each document.
    void bothRules_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("expected");  // full A, full B, book A, book B
        // The two rules part at documents 13, 24, 25 and 23, which move only the full figure.
        // After the retail sale of 2, full A drops from 7 to 5 while book A stays at 7. Full A may
        // go below zero: 1 less the requisition of 2 gives -1.
        const QList<QList<int>> after{
            {10, 0, 10, 0}, {7, 0, 7, 0},   {5, 0, 7, 0},    {1, 4, 3, 4},    {-1, 4, 3, 4},  {0, 4, 3, 4},
            {1, 4, 3, 4},   {1, 9, 3, 9},   {0, 9, 2, 9},    {2, 9, 4, 9},    {2, 12, 4, 12}, {2, 11, 4, 11},
            {3, 11, 5, 11}, {2, 11, 4, 11}, {2, 11, 4, 11},  {2, 11, 4, 11},
        };
        // Row i stores documents 0 to i, so a document added to the list needs its own row of four
        // figures at the same position.
        for (int i = 0; i < documents().size(); ++i)
            QTest::newRow(documents().at(i).name) << i + 1 << after.at(i);
    }
    void bothRules()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, expected);
        TestAccountSet set;
        for (int i = 0; i < count; ++i)
            addDocument(set.db(), documents().at(i), i + 1, i > 0);
        Query* slcx = dm->query("ado_slcx");
        const QList<int> actual{CurrentStock("bh", "G1", "A"), CurrentStock("bh", "G1", "B"),
                                StockByWarehouse(slcx, "G1", "A"), StockByWarehouse(slcx, "G1", "B")};
        QCOMPARE(actual, expected);
        // No document names warehouse C, so both rules must give 0 there.
        QCOMPARE(CurrentStock("bh", "G1", "C"), 0);
        QCOMPARE(StockByWarehouse(slcx, "G1", "C"), 0);
    }

    void barcodeCountsOnlyLinesWithThatBarcode()
    {
        TestAccountSet set;
        addDocument(set.db(), {"", "06", "A", "", {{"G1", 5, "6901"}, {"G1", 7, "6909"}}}, 1, true);
        addDocument(set.db(), {"", "10", "A", "", {{"G1", 2, "6901"}}}, 2, true);
        // Barcode 6901 has 5 received less 2 delivered, which is 3; by goods code both barcodes
        // count, 5 + 7 - 2 = 10.
        QCOMPARE(CurrentStock("txm", "6901", "A"), 3);
        QCOMPARE(CurrentStock("bh", "G1", "A"), 10);
        // G1 is a goods code and no line has it as barcode, so the first argument really selects
        // the column compared.
        QCOMPARE(CurrentStock("txm", "G1", "A"), 0);
    }

    void argumentsAndOddCases()
    {
        TestAccountSet set;
        addDocument(set.db(), {"", "06", "A", "", {{"G1", 5}}}, 1, true);
        QCOMPARE(CurrentStock("bh", " G1 ", " A "), 5);
        QCOMPARE(CurrentStock("bh", "NEVER", "A"), 0);
        // An empty warehouse gives 0, not the total of 5 over all warehouses.
        QCOMPARE(CurrentStock("bh", "G1", ""), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, CurrentStock("mc", "G1", "A"));
    }

    void warehouseOfHeader()
    {
        TestAccountSet set;
        Query header(&set.db());
        // The condition matches no row, so the query supplies just the columns, and the appended
        // row starts with no warehouse set.
        header.open("select * from ywhz where 1 = 0");
        header.append();
        QVERIFY(IsWarehouseEmpty(&header));
        // A warehouse of blanks alone counts as empty too.
        header.setValue("ckid", "  ");
        QVERIFY(IsWarehouseEmpty(&header));
        header.setValue("ckid", "A");
        QVERIFY(!IsWarehouseEmpty(&header));
    }
};

LC_TEST(StockTest)
#include "StockTest.moc"

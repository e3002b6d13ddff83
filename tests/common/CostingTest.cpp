/*
 * Checks how the average cost of stock is worked out, using small worked examples and larger sets
 * of random documents. Tests write documents straight into ywhz and ywmx, where the order of
 * storing stands for the order of entry. The expect helpers then ask for each result twice, from
 * the routine for one goods item and from a CostBook loaded at that moment. Three methods are
 * covered: one average over the receipts up to a period's end, an average that moves with each
 * movement, and a valuation carried from month to month. Later tests compare whole books with the
 * routines and with each other.
 */
#include "Costing.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Query.h"
#include "RowScan.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <random>

LC_BOTH_BACKENDS

namespace {
// The amount je is given on its own instead of being worked out from sl and dj, so a test can
// store a line whose price and amount disagree, such as 10 at 5.00 for 40. Braces fill the fields
// by position, so their order matters to the lists below.
struct Line {
    QString bh;
    int sl;
    double dj;
    double je;
};

// Stores one document (header and lines) and returns its header id; documents get rising ids in
// the order they are stored, as when they are entered.
qint64 addDocument(const QString& kind, const QString& date, const QString& ckid, const QString& ckid1,
                   const QList<Line>& lines)
{
    // The counter never goes back while the program runs, so no document number is used twice, and
    // a header and its lines can be joined on dh alone. The first document, if of kind 06, becomes
    // K06000001.
    static int counter = 0;
    Database& db = *dm->ADOConnection1;
    const QString dh = QStringLiteral("K%1%2").arg(kind).arg(++counter, 6, 10, QLatin1Char('0'));
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ckid1) values (:dh, :kind, :rq, :ck, :ck1)",
            {{"dh", dh}, {"kind", kind}, {"rq", date}, {"ck", ckid}, {"ck1", ckid1}});
    for (const Line& l : lines)
        db.exec("insert into ywmx (dh, djlx, bh, sl, dj, je) values (:dh, :kind, :bh, :sl, :dj, :je)",
                {{"dh", dh}, {"kind", kind}, {"bh", l.bh}, {"sl", l.sl}, {"dj", l.dj}, {"je", l.je}});
    // The id comes from the database, so it is read back after the insert. The moving method needs
    // it to tell which documents were entered before a movement.
    return db.scalar("select id from ywhz where djlx = :kind and dh = :dh", {{"kind", kind}, {"dh", dh}}).toLongLong();
}

// One line of goods G in warehouse A unless told otherwise. ckid1 names the receiving warehouse of
// a transfer, kind 16.
qint64 add(const QString& kind, const QString& date, int sl, double dj, double je, const QString& ckid = "A",
           const QString& ckid1 = "")
{
    return addDocument(kind, date, ckid, ckid1, {{"G", sl, dj, je}});
}

void setPriceDecimals(int decimals)
{
    // The number of decimals and the format have to change together: 2 gives 0.## and 0 gives a
    // plain 0 without a point.
    G.PriceDecimals = qint16(decimals);
    G.PriceFormat = decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('#'));
}

// Each expectation is checked on the routine of one goods item and on a book of every goods.
void expectMonthly(const QString& from, const QString& to, const QString& warehouse, double cost)
{
    // A failing QCOMPARE returns from the function it stands in, so these helpers must return
    // void. The test is then marked as failed, and the caller goes on with its next statement.
    QCOMPARE(MonthlyAverageCost(from, to, "G", warehouse), cost);
    CostBook book;
    // Loading a new book for each expectation makes it hold the documents added since the last
    // one.
    book.load();
    QCOMPARE(book.monthlyAverageCost(from, to, "G", warehouse), cost);
}

// Two movements of one date can have different costs, because documents with a higher id than
// headerId are left out of the walk.
void expectMoving(const QString& from, const QString& date, qint64 headerId, const QString& warehouse, double cost)
{
    QCOMPARE(MovingAverageCost(dm->ado_xscbdj, from, date, headerId, warehouse, "G"), cost);
    CostBook book;
    book.load();
    QCOMPARE(book.movingAverageCost(from, date, headerId, warehouse, "G"), cost);
}

// QCOMPARE allows doubles a tiny relative difference, so 64.01 need not match to the last bit. An
// expected 0 has no such margin and must be met exactly.
void expectPosition(const CostPosition& actual, const CostPosition& expected)
{
    QCOMPARE(actual.qty, expected.qty);
    QCOMPARE(actual.amount, expected.amount);
    QCOMPARE(actual.average, expected.average);
}

void expectOpening(const QString& from, const QString& warehouse, const CostPosition& expected)
{
    expectPosition(MovingAverageOpening(dm->ado_xscbdj, from, "G", warehouse), expected);
    CostBook book;
    book.load();
    expectPosition(book.movingAverageOpening(from, "G", warehouse), expected);
}

void expectMonthValue(const QString& date, const QString& warehouse, const CostPosition& expected)
{
    expectPosition(ValueItemByMonth(dm->ado_gy, date, "G", warehouse), expected);
    CostBook book;
    book.load();
    expectPosition(book.valueItemByMonth(date, "G", warehouse), expected);
}
} // namespace

// Qt Test runs init before and cleanup after each test function, and around each row where a
// function has a partner ending in _data. No test can therefore rely on documents stored by
// another.
class CostingTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        LC_REQUIRE_BACKEND();
        m_set = std::make_unique<TestAccountSet>();
        // The decimals are a global setting that averagesRoundToThePriceDecimals leaves at 4, so
        // they are put back before each test.
        setPriceDecimals(2);
    }
    void cleanup() { m_set.reset(); }

    // Opening stock 10 at 5.00 and a receipt of 5 at 4.00 before May, 10 at 6.00 in May, 12 issued.
    void monthlyWorkedExample()
    {
        add("01", "2026-03-01", 10, 5.00, 50);
        add("06", "2026-04-10", 5, 4.00, 20);
        add("10", "2026-04-20", 7, 9.00, 63);
        add("06", "2026-05-10", 10, 6.00, 60);
        add("10", "2026-05-15", 5, 9.00, 45);
        // (50 + 20 + 60) / (10 + 5 + 10) = 130 / 25 = 5.20. The 12 issued reduce neither the
        // quantity nor the amount in this method.
        expectMonthly("2026-05-01", "2026-05-31", "", 5.20);
        expectMonthly("2026-05-01", "2026-05-31", "A", 5.20);
        // Nothing was received in B, so the quantity to divide by is 0 and the cost is given as 0.
        expectMonthly("2026-05-01", "2026-05-31", "B", 0);

        // Retail and purchase returns never enter the average; opening stock dated inside the
        // period counts only for later periods.
        add("23", "2026-05-20", 1, 9.00, 9);
        add("07", "2026-05-21", 2, 4.00, 8);
        add("01", "2026-05-03", 100, 1.00, 100);
        expectMonthly("2026-05-01", "2026-05-31", "", 5.20);
        expectMonthly("2026-06-01", "2026-06-30", "", 1.84);  // 230 / 125: every receipt before June
    }

    // Opening 10 at 5.00; April 10 at 6.00 and 5 issued; May 3 a receipt of 5 at 7.50.
    void movingWorkedExampleAndEntryOrder()
    {
        add("01", "2026-03-01", 10, 5.00, 50);
        add("06", "2026-04-10", 10, 6.00, 60);
        add("10", "2026-04-20", 5, 9.00, 45);
        const qint64 before = add("10", "2026-05-05", 2, 9.00, 18);  // entered before the May receipt
        add("06", "2026-05-03", 5, 7.50, 37.50);
        const qint64 after = add("10", "2026-05-05", 2, 9.00, 18);
        // 10 at 5.00 and 10 at 6.00 make 110 / 20 = 5.50. The 5 issued leave at that average,
        // which takes 27.50 off and leaves 15 for 82.50.
        expectOpening("2026-05-01", "", {15, 82.50, 5.50});
        expectMoving("2026-05-01", "2026-05-05", before, "", 5.50);
        // (82.50 + 37.50) / (15 + 5) = 6.00. The walk goes by date, so the receipt of May 3 comes
        // before the issue of May 5 that was entered ahead of it. In order of entry the average
        // would be 109 / 18, or 6.06.
        expectMoving("2026-05-01", "2026-05-05", after, "", 6.00);

        // A receipt entered last but dated May 2 is seen only by movements entered after it.
        add("06", "2026-05-02", 10, 9.00, 90);
        const qint64 later = add("10", "2026-05-06", 1, 9.00, 9);
        expectMoving("2026-05-01", "2026-05-05", after, "", 6.00);
        // Here both May receipts count: (82.50 + 90 + 37.50) / (15 + 10 + 5) = 210 / 30 = 7.00.
        expectMoving("2026-05-01", "2026-05-06", later, "", 7.00);
        // Opening stock dated inside the period still counts for the moving method.
        add("01", "2026-05-04", 30, 1.00, 30);
        // Opening stock is taken in first, whatever its date: (50 + 30) / 40 = 2.00. The April
        // receipt makes it 140 / 50 = 2.80, and 5 issued at 2.80 leave 45 for 126.
        expectOpening("2026-05-01", "", {45, 126, 2.80});
    }

    void receiptAtTheAverageKeepsIt()
    {
        add("01", "2026-03-01", 10, 5.00, 50);
        add("06", "2026-03-05", 10, 5.00, 40);  // a discounted line at the running average
        const qint64 issue = add("10", "2026-03-06", 2, 9.00, 18);
        add("06", "2026-03-07", 2, 6.00, 12);
        const qint64 next = add("10", "2026-03-08", 1, 9.00, 9);
        // The price of the second receipt equals the running average, so the average stays 5.00,
        // although the amount grows by only 40 and 90 / 20 would give 4.50. The amount of 90 is
        // carried on and shows in the next average.
        expectMoving("2026-03-01", "2026-03-06", issue, "", 5.00);
        expectMoving("2026-03-01", "2026-03-08", next, "", 4.60);  // (90 - 10 + 12) / 20
    }

    // Issues beyond stock, then a receipt that brings the quantity back to exactly 0.
    void negativeStockThenReceipt()
    {
        add("01", "2026-03-01", 10, 5.00, 50);
        add("10", "2026-03-02", 15, 9.00, 135);
        add("06", "2026-03-03", 5, 6.00, 30);
        const qint64 atZero = add("10", "2026-03-04", 1, 9.00, 9);
        add("06", "2026-03-05", 10, 6.00, 60);
        const qint64 after = add("10", "2026-03-06", 1, 9.00, 9);
        // The issue of 15 leaves -5 for -25, and the receipt of 5 for 30 makes that 0 for 5. With
        // a quantity of 0 the average is 0, so this issue costs nothing and the amount of 5 stays.
        expectMoving("2026-03-01", "2026-03-04", atZero, "", 0);
        expectMoving("2026-03-01", "2026-03-06", after, "", 7.22);  // 65 / 9
        // The left-over amount of 5 is kept in the position even though no quantity stands against
        // it.
        expectOpening("2026-03-04", "", {0, 5, 0});
    }

    void warehouseFedOnlyByTransfers()
    {
        G.OpeningDate = "2026-04-01";
        add("06", "2026-04-02", 20, 5.00, 100, "A");
        add("16", "2026-04-15", 10, 5.00, 50, "A", "B");
        add("16", "2026-05-10", 5, 6.00, 30, "A", "B");
        const qint64 sale = add("10", "2026-05-20", 3, 9.00, 27, "B");
        // A transfer in counts as a receipt of the warehouse it goes to: (50 + 30) / (10 + 5) =
        // 5.33.
        expectMonthly("2026-05-01", "2026-05-31", "B", 5.33);
        // Over all warehouses a transfer is no receipt, so only the purchase of 100 / 20 counts.
        expectMonthly("2026-05-01", "2026-05-31", "", 5.00);
        expectMonthly("2026-05-01", "2026-05-31", "A", 5.00);
        // Transfers count before the period; the sale's walk ignores the May transfer.
        expectOpening("2026-05-01", "B", {10, 50, 5.00});
        expectOpening("2026-05-01", "A", {10, 50, 5.00});
        expectMoving("2026-05-01", "2026-05-20", sale, "B", 5.00);
        // May starts from 10 for 50 and averages 80 / 15 = 5.33. The 3 sold take off 15.99, which
        // leaves 12 for 64.01.
        expectMonthValue("2026-06-01", "B", {12, 64.01, 5.33});
        // The valuation of all warehouses does count transfers, on both sides. May averages (100 +
        // 30) / 25 = 5.20, then 5 transferred out and 3 sold leave at 5.20: 130 - 26 - 15.60 =
        // 88.40.
        expectMonthValue("2026-06-01", "", {17, 88.40, 5.20});
    }

    void monthlyValuation()
    {
        G.OpeningDate = "2026-01-01";
        add("06", "2026-01-10", 10, 5.00, 50);
        add("06", "2026-02-05", 10, 7.00, 70);
        add("10", "2026-02-20", 5, 9.00, 45);
        add("23", "2026-03-05", 2, 12.00, 24);
        add("07", "2026-03-10", 1, 7.00, 7);
        // February ends with 15 for 90. In March the 2 returned by retail customers come in at the
        // month's average of 6.71 and the purchase return goes out at its own 7.00: 90 + 13.42 - 7
        // = 96.42, and 96.42 / 16 = 6.03.
        expectMonthValue("2026-04-01", "", {16, 96.42, 6.03});
        // The month of the date itself is not walked.
        expectMonthValue("2026-03-15", "", {15, 90, 6.00});
        // At the opening date itself no month has passed and no opening stock is stored, so the
        // position is empty.
        expectMonthValue("2026-01-01", "", {0, 0, 0});
        // The retail return enters this average with its own amount: (90 + 24) / (15 + 2) = 6.71.
        // The purchase return is left out.
        QCOMPARE(InboundInPeriod("2026-03-01", "2026-03-31", "G", 15, 90, ""), 6.71);
        // A start of -2 and the 2 returned make a quantity of 0, for which the result is 0 and not
        // a division by zero.
        QCOMPARE(InboundInPeriod("2026-03-01", "2026-03-31", "G", -2, 0, ""), 0.0);
    }

    void movementBeforeTheOpeningMonthStopsTheWalk()
    {
        G.OpeningDate = "2026-01-01";
        add("01", "2026-01-01", 3, 4.00, 12);
        add("06", "2025-12-20", 4, 5.00, 20);
        add("06", "2026-02-05", 10, 7.00, 70);
        // Only the opening stock of 3 for 12 is left. The December receipt is not counted, and
        // neither is the one in February, which would otherwise belong to the period.
        expectMonthValue("2026-04-01", "", {3, 12, 4.00});
    }

    // Opening stock saved through its window (10 at 5.00 the day before the opening date) is a
    // receipt before every period of the monthly method and the start of the moving position.
    void openingStockFromItsWindow()
    {
        Database& db = *dm->ADOConnection1;
        // The warehouse and the goods must be on file before the window is filled in, since the
        // warehouse is entered by its name and the goods by their code.
        db.exec("insert into ckda (bh, mc) values ('A', '甲库')");
        db.exec("insert into spda (bh, spmc, dw) values ('G', '机油', '桶')");
        // The recorder has to exist before the save, as the exact list of messages is compared
        // afterwards.
        MessageRecorder messages;
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_kcqc"));
        w->ToolButton1Click();
        w->config().header->setValue("rq", "2025-12-31");
        w->commitField("ck", "甲库");
        w->N1Click();
        w->config().lines->setValue("bh", "G");
        w->lineCodeTyped(QString());
        w->lineEnterPressed();
        w->config().lines->first();
        w->lineCellEdited("sl", "10");
        w->lineCellEdited("dj", "5");
        w->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        add("06", "2026-05-10", 10, 6.00, 60);
        // (50 + 60) / 20 = 5.50. Asking for warehouse A also shows that the name typed in the
        // window was stored as its code.
        expectMonthly("2026-05-01", "2026-05-31", "A", 5.50);
        expectMonthly("2026-01-01", "2026-01-31", "", 5.00);
        expectOpening("2026-05-01", "A", {10, 50, 5.00});
        expectOpening("2026-01-01", "", {10, 50, 5.00});
    }

    void neverReceivedCostsNothing()
    {
        // The only document is for other goods, so each method has to answer 0 for G without
        // finding a line.
        addDocument("06", "2026-03-01", "A", "", {{"OTHER", 5, 4.00, 20}});
        expectMonthly("2026-03-01", "2026-03-31", "", 0);
        expectMoving("2026-03-01", "2026-03-31", 1000, "", 0);
        expectOpening("2026-04-01", "", {0, 0, 0});
        expectMonthValue("2026-04-01", "", {0, 0, 0});
    }

    void averagesRoundToThePriceDecimals()
    {
        add("06", "2026-03-01", 3, 3.00, 10);
        setPriceDecimals(0);
        // The average comes from the amount, 10 / 3 = 3.3333, and not from the price of 3.00.
        // Without decimals it is rounded to 3.
        expectMonthly("2026-03-01", "2026-03-31", "", 3);
        setPriceDecimals(4);
        expectMonthly("2026-03-01", "2026-03-31", "", 3.3333);
        expectOpening("2026-04-01", "", {3, 10, 3.3333});
    }

    void applyMovement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("dj");
        QTest::addColumn<QString>("ckid1");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("average");
        // Each row adds 10 for 60 to a position of 50 at an average of 5. From a quantity of 10 a
        // re-averaging row gives 110 / 20 = 5.5, and a row that leaves the average alone gives 5.
        QTest::newRow("receipt at a new price") << "06" << 6.0 << "" << "" << 10.0 << 5.5;
        QTest::newRow("receipt at the average") << "06" << 5.0 << "" << "" << 10.0 << 5.0;
        QTest::newRow("retail return re-averages") << "23" << 6.0 << "" << "" << 10.0 << 5.5;
        QTest::newRow("issue") << "10" << 6.0 << "" << "" << 10.0 << 5.0;
        // The space after B is intended: the receiving warehouse has to match even when its stored
        // code is padded.
        QTest::newRow("transfer into the warehouse") << "16" << 6.0 << "B " << "B" << 10.0 << 5.5;
        QTest::newRow("transfer into another") << "16" << 6.0 << "B" << "A" << 10.0 << 5.0;
        // -10 and 10 make 0, so the average is 0 whatever the amount.
        QTest::newRow("receipt back to a quantity of 0") << "06" << 6.0 << "" << "" << -10.0 << 0.0;
    }
    void applyMovement()
    {
        QFETCH(QString, kind);
        QFETCH(double, dj);
        QFETCH(QString, ckid1);
        QFETCH(QString, warehouse);
        QFETCH(double, qty);
        QFETCH(double, average);
        Query row(dm->ADOConnection1);
        // The condition is never true, so the query brings the columns but no rows. The row
        // appended next supplies the movement without a stored document.
        row.open("select b.djlx, b.sl, b.dj, b.je, a.ckid, a.ckid1 from ywhz a join ywmx b on b.dh = a.dh where 1 = 0");
        row.append();
        row.setValue("djlx", kind);
        row.setValue("sl", 10);
        row.setValue("dj", dj);
        row.setValue("je", 60.0);
        row.setValue("ckid1", ckid1);
        // Position before the row: qty, amount 50, average 5.
        QCOMPARE(ApplyMovement(&row, qty, 50, 5.0, warehouse), average);
    }

    void monthCount_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("months");
        // Only the calendar months count and the days do not: January 31 to February 1 is 1,
        // though a single day apart. A second date in an earlier month gives 0 and not a negative
        // number.
        QTest::newRow("same month") << "2026-05-01" << "2026-05-31" << 0;
        QTest::newRow("next month, end of month") << "2026-01-31" << "2026-02-01" << 1;
        QTest::newRow("over a year end") << "2025-11-15" << "2026-02-01" << 3;
        QTest::newRow("second earlier") << "2026-05-01" << "2026-03-31" << 0;
    }
    void monthCount()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, months);
        QCOMPARE(MonthCount(first, second), months);
    }

    // Dates are read from the stored text and, for a whole account set, from its bytes: both agree.
    void dateKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        // The key is year x 10000 + month x 100 + day, so keys sort as the dates do. Text that
        // gives no valid date has the key 0.
        QTest::newRow("stored") << "2026-05-01" << 20260501;
        QTest::newRow("no leading zeros") << "2026-5-1" << 20260501;
        QTest::newRow("with a time") << "2026/05/01 00:00:00" << 20260501;
        // In UTF-8 each full-width digit takes three bytes, so the reader of bytes has to
        // recognise them in its own way.
        QTest::newRow("full-width digits") << QStringLiteral("２０２６-０５-０１") << 20260501;
        QTest::newRow("month out of range") << "2026-13-01" << 0;
        QTest::newRow("no date") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void dateKey()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QCOMPARE(costing::dateKey(QStringView(text)), key);
        QCOMPARE(costing::dateKey(QByteArrayView(text.toUtf8())), key);
    }

    // The book answers what the routines of one goods item answer, for every line and period of
    // a busy half year: three goods, two warehouses, documents entered out of date order.
    void bookAgreesWithTheRoutines()
    {
        G.OpeningDate = "2026-01-01";
        // The fixed seed and the plain remainder give the same documents on each run, so a failure
        // can be repeated.
        std::mt19937 rng(4);
        const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        // Repeated kinds are drawn more often: 06 and 10 have three chances in 21 each. The 21
        // passed to pick below must follow the length of this list.
        static const char* kinds[] = {"01", "06", "06", "06", "07", "10", "10", "10", "11", "13", "14",
                                      "15", "16", "16", "18", "19", "23", "24", "25", "17", "05"};
        static const char* goods[] = {"G", "H", "J"};
        static const char* warehouses[] = {"A", "B"};
        for (int d = 0; d < 90; ++d) {
            const QString kind = QString::fromLatin1(kinds[pick(21)]);
            // The dates run from January 1 to June 29 and are drawn without regard to the order of
            // storing, so ids and dates disagree.
            const QString date = QDate(2026, 1, 1).addDays(pick(180)).toString(Qt::ISODate);
            const int w = pick(2);
            QList<Line> lines;
            for (int l = pick(3); l >= 0; --l) {
                const int sl = 1 + pick(20);
                const double dj = 3 + pick(400) / 100.0;
                // About one line in four has an amount 10% below quantity times price, which tells
                // results based on the amount from those based on the price.
                lines << Line{QString::fromLatin1(goods[pick(3)]), sl, dj, pick(4) == 0 ? sl * dj * 0.9 : sl * dj};
            }
            addDocument(kind, date, QString::fromLatin1(warehouses[w]),
                        kind == QLatin1String("16") ? QString::fromLatin1(warehouses[1 - w]) : QString(), lines);
        }
        CostBook book;
        book.load();
        CostBook subset;
        // The codes are given with spaces around J, and the book still has to find it and list it
        // without them.
        subset.load({"H", " J "});
        QCOMPARE(book.itemCodes(), (QStringList{"G", "H", "J"}));
        QCOMPARE(subset.itemCodes(), (QStringList{"H", "J"}));

        Query lines(dm->ADOConnection1);
        // These kinds are among those drawn above. The moving cost of each of their lines is asked
        // once for each warehouse choice and starting date.
        lines.open("select a.id, a.rq, b.bh from ywhz a join ywmx b on b.dh = a.dh"
                   " where a.djlx in ('07', '10', '13', '15', '19', '24') order by b.id");
        QVERIFY(lines.recordCount() > 20);
        int checked = 0;
        for (const QString& warehouse : {QString(), QStringLiteral("A"), QStringLiteral("B")}) {
            for (const QString& from : {QStringLiteral("2026-01-01"), QStringLiteral("2026-03-01")}) {
                for (lines.first(); !lines.eof(); lines.next()) {
                    const QString bh = lines.str("bh");
                    const QString rq = lines.str("rq");
                    const qint64 id = lines.field("id").asLargeInt();
                    const double cost = MovingAverageCost(dm->ado_xscbdj, from, rq, id, warehouse, bh);
                    QCOMPARE(book.movingAverageCost(from, rq, id, warehouse, bh), cost);
                    // The subset was loaded without G, so it can be compared for the other goods
                    // only.
                    if (bh != QLatin1String("G"))
                        QCOMPARE(subset.movingAverageCost(from, rq, id, warehouse, bh), cost);
                    ++checked;
                }
            }
            for (const char* g : goods) {
                for (int month = 1; month <= 6; ++month) {
                    const QDate start(2026, month, 1);
                    const QString from = start.toString(Qt::ISODate);
                    // One month on and one day back gives the last day whatever the month's
                    // length, such as 2026-02-28 for February.
                    const QString to = start.addMonths(1).addDays(-1).toString(Qt::ISODate);
                    QCOMPARE(book.monthlyAverageCost(from, to, g, warehouse), MonthlyAverageCost(from, to, g, warehouse));
                    expectPosition(book.movingAverageOpening(from, g, warehouse),
                                   MovingAverageOpening(dm->ado_xscbdj, from, g, warehouse));
                    expectPosition(book.valueItemByMonth(from, g, warehouse), ValueItemByMonth(dm->ado_gy, from, g, warehouse));
                    QCOMPARE(book.inboundInPeriod(from, to, g, 7, 40, warehouse), InboundInPeriod(from, to, g, 7, 40, warehouse));
                }
            }
        }
        // More than 20 lines in 3 x 2 rounds make at least 126 comparisons, so this guards against
        // loops that quietly run over nothing.
        QVERIFY(checked > 100);
    }

    // Lines read in ranges over several connections make the same book as one read on the
    // database's connection; inside a transaction the book sees the transaction's own lines. The
    // lines lie far apart in id, as after years of entry: one read of them all matches them on a
    // thread beside the statement.
    void bookReadInRangesEqualsOneRead()
    {
        std::mt19937 rng(7);
        const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        static const char* kinds[] = {"01", "06", "07", "10", "16", "24", "05"};
        for (int d = 0; d < 60; ++d) {
            const QString kind = QString::fromLatin1(kinds[pick(7)]);
            QList<Line> lines;
            for (int l = pick(4); l >= 0; --l)
                lines << Line{QStringLiteral("P%1").arg(pick(9)), 1 + pick(9), 2.5, 2.5 * (1 + pick(9))};
            addDocument(kind, QDate(2026, 1, 1).addDays(pick(90)).toString(Qt::ISODate), pick(2) ? "A" : "B",
                        kind == QLatin1String("16") ? "A" : "", lines);
        }
        // Header and line ids spread wide: spans this long are read, on one connection, by a thread
        // that steps the statement and another that keeps the rows.
        dm->ADOConnection1->exec("update ywmx set id = id + 300000 where id % 2 = 0");
        // A line refers to its header by dh and not by id, so moving the ids cuts no line off from
        // its header.
        dm->ADOConnection1->exec("update ywhz set id = id + 300000 where id % 2 = 0");
        // Rows are compared position by position, so ranges that were read separately must be
        // joined in the same order as a single read gives.
        const auto same = [](const CostBook& a, const CostBook& b) {
            QCOMPARE(a.itemCodes(), b.itemCodes());
            QCOMPARE(a.movementCount(), b.movementCount());
            for (const QString& code : a.itemCodes()) {
                const costing::MovementSpan x = a.movements(code);
                const costing::MovementSpan y = b.movements(code);
                QCOMPARE(x.size(), y.size());
                for (size_t i = 0; i < x.size(); ++i) {
                    QCOMPARE(x[i].lineId, y[i].lineId);
                    QCOMPARE(x[i].headerId, y[i].headerId);
                    QCOMPARE(x[i].date, y[i].date);
                    QCOMPARE(x[i].headerKind, y[i].headerKind);
                    QCOMPARE(x[i].qty, y[i].qty);
                    QCOMPARE(x[i].price, y[i].price);
                    QCOMPARE(x[i].amount, y[i].amount);
                    // The stored warehouse is a value that belongs to its own book's list, and two
                    // books may number their warehouses differently. The test therefore compares
                    // whether each row is in A and not the values themselves.
                    QCOMPARE(a.warehouses().find(QStringLiteral("A")) == x[i].warehouse,
                             b.warehouses().find(QStringLiteral("A")) == y[i].warehouse);
                }
            }
        };
        CostBook one;
        // The number of readers has to be set before load, which does the reading.
        one.setReaders(1);
        one.load();
        QVERIFY(one.movementCount() > 60);
        for (int readers : {2, 3, 5}) {
            CostBook ranges;
            ranges.setReaders(readers);
            ranges.load();
            same(one, ranges);
        }

        Transaction t(*dm->ADOConnection1);
        // P1 is a code already drawn above, while Q exists only inside this transaction.
        addDocument("06", "2026-02-01", "A", "", {{"P1", 4, 2.5, 10}, {"Q", 3, 1, 3}});
        CostBook inside;
        inside.setReaders(3);
        inside.load();
        // Lines not yet committed can be seen on the transaction's own connection. Both must be
        // counted here even though three readers were asked for.
        QCOMPARE(inside.movementCount(), one.movementCount() + 2);
        QCOMPARE(inside.movements("Q").size(), size_t(1));
    }

    // The cost book reads codes and numbers as stored; an empty text is not a null.
    void scanReadsCodes()
    {
        // Constants in a query without a table make one row with a plain code, an empty text, a
        // null and a text beyond ASCII.
        RowScan q(dm->ADOConnection1, QStringLiteral("select cast('K06-01' as varchar(20)), cast('' as varchar(20)),"
                                                     " cast(null as varchar(20)), cast('配件 A' as varchar(20))"));
        QVERIFY(q.next());
        QCOMPARE(q.code(0), QByteArrayView("K06-01"));
        // An empty code must point at something, as a QByteArrayView is null only when its data
        // pointer is.
        QVERIFY(!q.code(1).isNull());
        QVERIFY(q.code(1).isEmpty());
        QVERIFY(q.code(2).isNull());
        QCOMPARE(q.code(3), QByteArrayView(QStringLiteral("配件 A").toUtf8()));
        QVERIFY(!q.next());
    }

private:
    // Owns the account set for the length of one test function; cleanup releases it before the
    // next init makes another.
    std::unique_ptr<TestAccountSet> m_set;
};

// The moc file is included at the end because the class with Q_OBJECT is defined in this source
// file and not in a header.
LC_TEST(CostingTest)
#include "CostingTest.moc"

/*
 * Checks that stock, cost and margin figures do not mix up documents of different kinds that carry
 * the same number. addDocuments writes one table of documents into an account set, under distinct
 * or shared numbers, and the helpers after it turn a ledger, a summary, a stock check or a cost
 * into one string. figures() takes that string from both sets, comparing the first with a
 * written-out expectation and the second with the first. The other test deletes one of two
 * documents sharing a number and counts what is left.
 */
#include "Costing.h"
#include "GlobalState.h"
#include "GrossMargin.h"
#include "Query.h"
#include "StockFixture.h"
#include "StockLedger.h"
#include "StockSummary.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <functional>

LC_BOTH_BACKENDS

using namespace StockFixture;

// Numbers are unique within a kind only: an other receipt may carry an other issue's number, a
// delivery a receipt's, and kinds 20 and 26 share their prefix. Every stock figure of a set whose
// documents share numbers is the figure of the same set with its numbers made distinct.
namespace {

// One document with at most one line. A null goods means a header without a line; qty is then 0
// and price holds the whole amount.
struct Document {
    const char* kind;
    const char* name;
    const char* shared;    // the number when numbers are shared
    const char* distinct;  // the number when they are not
    const char* date;
    const char* goods;
    int qty;
    double price;
};

// The stock of A1 runs 10, 7, 19, 17 through the first four rows. D0001 joins a receipt to an
// issue and D0002 a receipt to a delivery, so lines matched to headers by number alone would also
// count under the wrong kind.
const Document kDocuments[] = {
    {"14", "其他入库单", "D0001", "QR0001", "2026-03-01", "A1", 10, 10},
    {"15", "其他出库单", "D0001", "QC0001", "2026-03-02", "A1", 3, 10},
    {"14", "其他入库单", "D0002", "QR0002", "2026-03-03", "A1", 12, 13},
    {"10", "销售出库单", "D0002", "XS0001", "2026-03-04", "A1", 2, 20},
    {"20", "其他收入", "QS0001", "QS0001", "2026-03-05", "S1", 1, 50},
    {"26", "其他收款", "QS0001", "QS0002", "2026-03-05", nullptr, 0, 80},
};

void addDocuments(Database& db, bool shared)
{
    addMasters(db);
    for (const Document& d : kDocuments) {
        const QString dh = QString::fromLatin1(shared ? d.shared : d.distinct);
        // Kind 26 has quantity 0, so its amount is the price itself, 80, while the first receipt
        // gives 10 × 10 = 100.
        const double amount = d.qty ? d.qty * d.price : d.price;
        db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, wlid, wldw, je, zdr)"
                " values (:dh, :k, :rq, 'C1', '一号库', 'K1', '客户甲', :je, :zdr)",
                {{"dh", dh}, {"k", d.kind}, {"rq", d.date}, {"je", amount}, {"zdr", G.LoginUserName}});
        if (d.goods)
            db.exec("insert into ywmx (dh, djlx, djlxmc, bh, mc, dw, sl, dj, je, hsje)"
                    " values (:dh, :k, :name, :bh, :bh, '桶', :sl, :dj, :je, :je)",
                    {{"dh", dh}, {"k", d.kind}, {"name", d.name}, {"bh", d.goods}, {"sl", d.qty}, {"dj", d.price},
                     {"je", amount}});
    }
    // These settings are global, so they are set on every call and both runs of a figure compute
    // under the same ones.
    G.CostMethod = CostMethodMoving;
    G.PriceFormat = QStringLiteral("0.00");
    G.OpeningDate = QStringLiteral("2026-01-01");
    G.AllowNegativeStock = false;
    G.WarnSafeStock = false;
}

QString number(double value)
{
    return QString::number(value, 'f', 2);
}

// Every row of a result as the given fields (numbers with two decimals), one row a line.
QString rowsOf(Query& result, const QStringList& fields)
{
    // Text fields are trimmed, so the total row of a summary, whose bh is blank, becomes a line
    // that starts with a space, as in the expected strings.
    QStringList rows;
    for (result.first(); !result.eof(); result.next()) {
        QStringList values;
        for (const QString& f : fields)
            values << (f == "djlx" || f == "bh" ? result.str(f).trimmed() : number(result.field(f).asFloat()));
        rows << values.join(' ');
    }
    return rows.join('\n');
}

QString ledger(bool book)
{
    Query result(dm->ADOConnection1);
    result.open(book ? StockBookLedgerColumns() : StockQtyLedgerColumns());
    (book ? BuildStockBookLedger : BuildStockQtyLedger)(&result, "2026-01-01", "2026-12-31", "A1", "C1");
    return rowsOf(result, book ? QStringList{"djlx", "srsl", "srje", "fcsl", "fcje", "jcsl", "jcje"}
                               : QStringList{"djlx", "srsl", "fcsl", "jcsl"});
}

QString summary(bool book)
{
    Query result(dm->ADOConnection1);
    result.open(book ? StockBookSummaryColumns() : StockQtySummaryColumns());
    (book ? BuildStockBookSummary : BuildStockQtySummary)(&result, "2026-01-01", "2026-12-31", QString(), QString(), "C1");
    return rowsOf(result, book ? QStringList{"bh", "qcsl", "bqsrsl", "bqsrje", "bqfcsl", "bqfcje", "qmjcsl", "qmjcje"}
                               : QStringList{"bh", "qcsl", "bqsrsl", "bqfcsl", "qmjcsl"});
}

// What the stock check does to an other issue of 17 and to one of 18 (the stock is 17).
QString stockCheck()
{
    auto* w = window("Tfrm_qtckd");
    MessageRecorder messages;
    begin(*w);
    QStringList kept;
    // 17 takes the whole stock and stays as typed. 18 is one too many: the quantity of the line
    // falls to 0 and the message is recorded, which gives "17 0" and the text.
    for (int qty : {17, 18}) {
        typeLine(*w, "A1", qty);
        kept << QString::number(w->config().lines->field("sl").asInteger());
    }
    w->setEditState(DocumentWindow::EditState::Browse);
    return kept.join(' ') + ' ' + messages.texts().join('|');
}

// The book quantity that a stock-taking sheet of 一号库 shows for 机油.
QString sheetBook()
{
    auto* sheet = window("Tfrm_sppdd");
    MessageRecorder messages;
    begin(*sheet);
    typeLine(*sheet, "A1", 17, 10, "sl2");
    const QString book = QString::number(sheet->config().lines->field("sl1").asInteger());
    sheet->setEditState(DocumentWindow::EditState::Browse);
    return book;
}

qint64 deliveryId(Database& db)
{
    // The insert leaves the id to the database and the delivery's number depends on the set, so
    // the kind is what finds it; the table holds a single document of kind 10.
    return db.scalar("select id from ywhz where djlx = '10'").toLongLong();
}

// The moving average of the delivery's date and the monthly average, from the one-pass reader of
// every goods item, from the reader of some goods, and from the single-item routines.
QString costBook(Database& db)
{
    // Three pairs of moving and monthly average, one pair from each route, which must agree. Up to
    // the delivery the moving average is (100 - 30 + 156) / 19 = 11.89; the monthly one is the
    // receipts alone, 256 / 22 = 11.64.
    QStringList costs;
    CostBook all;
    all.load();
    CostBook some;
    some.load({"A1"});
    for (const CostBook* b : {&all, &some})
        costs << number(b->movingAverageCost("2026-03-01", "2026-03-04", deliveryId(db), "C1", "A1"))
              << number(b->monthlyAverageCost("2026-03-01", "2026-03-31", "A1", "C1"));
    costs << number(MovingAverageCost(dm->ado_xscbdj, "2026-03-01", "2026-03-04", deliveryId(db), "C1", "A1"))
          << number(MonthlyAverageCost("2026-03-01", "2026-03-31", "A1", "C1"));
    return costs.join(' ');
}

QString margin()
{
    Query result(dm->ADOConnection1);
    result.open(SalesMarginColumns());
    BuildSalesMargin(&result, "2026-03-01", "2026-03-31", {}, {}, {}, {}, {}, {});
    return rowsOf(result, {"bh", "sl", "je", "xscb", "xsml"});
}

using Figure = std::function<QString(Database&)>;

} // namespace

// Lets addColumn and QFETCH carry a std::function through QVariant. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Figure)

class SharedNumbersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void figures_data()
    {
        QTest::addColumn<Figure>("figure");
        QTest::addColumn<QString>("expected");  // with distinct numbers and with shared ones
        QTest::newRow("quantity ledger") << Figure([](Database&) { return ledger(false); })
                                         << "上期结余 0.00 0.00 0.00\n其他入库单 10.00 0.00 10.00\n其他出库单 0.00 3.00 7.00\n"
                                            "其他入库单 12.00 0.00 19.00\n销售出库单 0.00 2.00 17.00\n"
                                            "当前合计 22.00 5.00 17.00\n当前累计 22.00 5.00 17.00";
        // The unit cost is rounded before it is multiplied: 226 / 19 gives 11.89 and 2 × 11.89 =
        // 23.78, where the unrounded cost would give 23.79. What remains is 226 - 23.78 = 202.22.
        QTest::newRow("book ledger") << Figure([](Database&) { return ledger(true); })
                                     << "上期结余 0.00 0.00 0.00 0.00 0.00 0.00\n"
                                        "其他入库单 10.00 100.00 0.00 0.00 10.00 100.00\n"
                                        "其他出库单 0.00 0.00 3.00 30.00 7.00 70.00\n"
                                        "其他入库单 12.00 156.00 0.00 0.00 19.00 226.00\n"
                                        "销售出库单 0.00 0.00 2.00 23.78 17.00 202.22\n"
                                        "当前合计 22.00 256.00 5.00 53.78 17.00 202.22\n"
                                        "当前累计 22.00 256.00 5.00 53.78 17.00 202.22";
        QTest::newRow("quantity summary") << Figure([](Database&) { return summary(false); })
                                          << "A1 0.00 22.00 5.00 17.00\n 0.00 22.00 5.00 17.00";
        // The total row carries amounts only: its quantities stay 0.00, unlike those in the total
        // row of the quantity summary.
        QTest::newRow("book summary") << Figure([](Database&) { return summary(true); })
                                      << "A1 0.00 22.00 256.00 5.00 53.78 17.00 202.22\n"
                                         " 0.00 0.00 256.00 0.00 53.78 0.00 202.22";
        QTest::newRow("current stock") << Figure([](Database&) {
            return QString::number(stock("A1", "C1")) + ' '
                   + QString::number(StockByWarehouse(dm->query("ado_slcx"), "A1", "C1"));
        }) << "17 17";
        QTest::newRow("stock check on save") << Figure([](Database&) { return stockCheck(); })
                                             << "17 0 库存不足，不能出库 ！";
        QTest::newRow("stock-taking sheet's book") << Figure([](Database&) { return sheetBook(); }) << "17";
        QTest::newRow("cost book") << Figure(costBook) << "11.89 11.64 11.89 11.64 11.89 11.64";
        // Sales of 2 × 20 = 40 less the cost of 23.78 from the book ledger leave a margin of
        // 16.22.
        QTest::newRow("margin") << Figure([](Database&) { return margin(); })
                                << "A1 2.00 40.00 23.78 16.22\n 0.00 40.00 23.78 16.22";
    }
    void figures()
    {
        QFETCH(Figure, figure);
        QFETCH(QString, expected);
        QString distinct;
        {
            // The inner block ends this account set before the next one is made; only the
            // resulting string outlives it.
            TestAccountSet set;
            addDocuments(set.db(), false);
            distinct = figure(set.db());
        }
        QCOMPARE(distinct, expected);
        TestAccountSet set;
        addDocuments(set.db(), true);
        QCOMPARE(figure(set.db()), distinct);
    }

    // Deleting one of two documents of one number removes its own lines only.
    void deleteKeepsTheOtherKindsLines()
    {
        TestAccountSet set;
        Database& db = set.db();
        addDocuments(db, true);
        auto* w = window("Tfrm_qtckd");
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        // D0001 also names a receipt, so the kind is needed to pick the issue. The single line
        // expected after the reload shows that the receipt's line was not loaded with it.
        w->config().header->open("select * from ywhz where djlx = '15' and dh = 'D0001'");
        w->ReloadDocument();
        QCOMPARE(w->config().lines->recordCount(), 1);
        w->ToolButton2Click();
        QCOMPARE(count(db, "select count(*) from ywhz where dh = 'D0001'"), 1);
        QCOMPARE(count(db, "select count(*) from ywmx where dh = 'D0001' and djlx = '14'"), 1);
        QCOMPARE(count(db, "select count(*) from ywmx where dh = 'D0001' and djlx = '15'"), 0);
        // With the issue of 3 gone the stock is 10 + 12 - 2 = 20; had the receipt's line been
        // deleted too, it would be 10.
        QCOMPARE(stock("A1", "C1"), 20);
    }
};

LC_TEST(SharedNumbersTest)
#include "SharedNumbersTest.moc"

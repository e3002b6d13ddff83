/*
 * Writes sales documents straight into ywhz and checks that the receivable summary, the customer
 * statement, ReceivableOpening and ReceivableMovement give the same figures for them. Expected
 * figures are worked out by hand for small sets of documents; for the demo data the reports are
 * compared with each other. Helpers build each report into a Query and flatten its rows to text
 * joined by '|', so a whole report can be compared at once. Each test opens its own TestAccountSet
 * before it stores anything, since the helpers read through dm->ADOConnection1.
 */
#include "Database.h"
#include "DemoData.h"
#include "Query.h"
#include "ReceivableLedger.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
// Both dates belong to the period: the cases dated 2026-12-01 and 2026-12-31 count as December
// movements, not as opening or as later ones.
const QString kFrom = QStringLiteral("2026-12-01");
const QString kTo = QStringLiteral("2026-12-31");

// Fifteen significant digits drop the binary noise of summed doubles, so 0.1 + 0.2 reads 0.3, and
// whole amounts print without decimals, as the expected strings have them.
QString number(double v)
{
    return QString::number(v, 'g', 15);
}

// Documents of one customer as "kind date je skje xszr yscd [pjh]", separated by ";".
void insertDocuments(Database& db, const QString& customer, const QString& name, const QString& documents)
{
    // The counter runs on across calls and tests, so documents stored for a second customer in the
    // same account set get fresh numbers.
    static int n = 0;
    for (const QString& d : documents.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // simplified() removes the blank left after each ';'. The first six values must be
        // present, because at() does not accept a missing index; only pjh may be left out, and
        // value(6) then gives an empty string. An amount that is not a number becomes 0.
        const QStringList v = d.simplified().split(QLatin1Char(' '));
        db.exec("insert into ywhz (djlx, dh, rq, wlid, wldw, je, skje, xszr, yscd, pjh)"
                " values (:kind, :dh, :rq, :wlid, :wldw, :je, :skje, :xszr, :yscd, :pjh)",
                {{"kind", v.at(0)}, {"dh", QStringLiteral("S%1").arg(++n)}, {"rq", v.at(1)}, {"wlid", customer},
                 {"wldw", name}, {"je", v.at(2).toDouble()}, {"skje", v.at(3).toDouble()},
                 {"xszr", v.at(4).toDouble()}, {"yscd", v.at(5).toDouble()}, {"pjh", v.value(6)}});
    }
}

struct Balance {
    double qcye = 0, yszj = 0, ysjs = 0, ysye = 0;
    bool found = false;
};

// The summary's rows as "wlid|wldw|qcye|yszj|ysjs|ysye".
QStringList summary(const QString& from, const QString& to, const QString& customer = {})
{
    Query r(dm->ADOConnection1);
    r.open(ReceivableSummaryColumns());
    BuildReceivableSummary(&r, from, to, customer);
    QStringList rows;
    for (r.first(); !r.eof(); r.next())
        rows << QStringList{r.str("wlid"), r.str("wldw"), number(r.field("qcye").asFloat()),
                            number(r.field("yszj").asFloat()), number(r.field("ysjs").asFloat()),
                            number(r.field("ysye").asFloat())}
                    .join(QLatin1Char('|'));
    return rows;
}

// Builds the summary for all customers and then looks for one, so amounts that slip from one
// customer to another would show. A customer without a row comes back as four zeros with found
// false.
Balance summaryRow(const QString& from, const QString& to, const QString& customer)
{
    Query r(dm->ADOConnection1);
    r.open(ReceivableSummaryColumns());
    BuildReceivableSummary(&r, from, to, {});
    Balance b;
    if (r.locate("wlid", customer))
        b = {r.field("qcye").asFloat(), r.field("yszj").asFloat(), r.field("ysjs").asFloat(),
             r.field("ysye").asFloat(), true};
    return b;
}

// The statement's rows as "djlx|jslb|yszj|ysjs|ysye".
QStringList ledger(const QString& from, const QString& to, const QString& customer)
{
    // The first row is the opening balance and the last the total, even when nothing moved;
    // callers read both by position.
    Query r(dm->ADOConnection1);
    r.open(ReceivableDetailColumns());
    BuildReceivableDetail(&r, from, to, customer);
    QStringList rows;
    for (r.first(); !r.eof(); r.next())
        rows << QStringList{r.str("djlx"), r.str("jslb"), number(r.field("yszj").asFloat()),
                            number(r.field("ysjs").asFloat()), number(r.field("ysye").asFloat())}
                    .join(QLatin1Char('|'));
    return rows;
}
} // namespace

class ReceivablesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // For one customer in December: the summary's opening, increases and decreases, its closing
    // the sum of them, the statement's opening and closing the same, and January opening where
    // December closed.
    void balancesAgree_data()
    {
        QTest::addColumn<QString>("documents");
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("increases");
        QTest::addColumn<double>("decreases");
        // Kind 02 counts as opening even when dated inside the period: 1000 on 10 December is no
        // December increase.
        QTest::newRow("opening receivable, whatever its date") << "02 2026-12-10 1000 0 0 0" << 1000.0 << 0.0 << 0.0;
        QTest::newRow("delivery paid on the spot, on the from-date") << "10 2026-12-01 1000 300 0 0" << 0.0 << 1000.0 << 300.0;
        QTest::newRow("return with a refund, on the to-date") << "11 2026-12-31 200 50 0 0" << 0.0 << -200.0 << -50.0;
        // Only the 60 paid with the order counts; the order's own 3000 is not owed yet, so the
        // closing is -60.
        QTest::newRow("order advance") << "09 2026-12-05 3000 60 0 0" << 0.0 << 0.0 << 60.0;
        // The discount of 20 is a negative increase and the money of 500 a decrease. The 100 of
        // advance used moves nothing, because the deposit lowered the balance when it was paid.
        QTest::newRow("collection with discount and advance used") << "12 2026-12-15 0 500 20 100" << 0.0 << -20.0 << 500.0;
        QTest::newRow("other receipt") << "26 2026-12-20 80 0 0 0" << 0.0 << 0.0 << 80.0;
        // A pjh value beginning with WX keeps the receipt out of the figures; the same 80 without
        // it is a decrease in the case above.
        QTest::newRow("repair settlement's receipt") << "26 2026-12-20 80 0 0 0 WX20261200001" << 0.0 << 0.0 << 0.0;
        // Opening 175 is 500 - 100 from the delivery, less 200 + 10 from the collection, less 15
        // from the other receipt.
        QTest::newRow("collection before the period")
            << "10 2026-11-20 500 100 0 0; 12 2026-11-25 0 200 10 0; 26 2026-11-30 15 0 0 0" << 175.0 << 0.0 << 0.0;
        QTest::newRow("delivery of a negative amount") << "10 2026-12-12 -40 -10 0 0" << 0.0 << -40.0 << -10.0;
        QTest::newRow("after the period") << "10 2027-01-05 999 0 0 0; 10 2026-12-03 100 0 0 0" << 0.0 << 100.0 << 0.0;
        // Opening: 1000 + (500 - 100) - (200 + 10) = 1190. Increases: 1000 - 200 - 20 - 40 = 740.
        // Decreases: 300 + 60 - 50 + 500 + 80 = 890, without the WX1 receipt. The closing is 1040.
        QTest::newRow("a year of everything")
            << "02 2026-01-01 1000 0 0 0; 10 2026-11-20 500 100 0 0; 12 2026-11-25 0 200 10 0;"
               " 10 2026-12-01 1000 300 0 0; 09 2026-12-05 3000 60 0 0; 11 2026-12-10 200 50 0 0;"
               " 12 2026-12-15 0 500 20 100; 26 2026-12-20 80 0 0 0; 26 2026-12-21 90 0 0 0 WX1; 10 2026-12-31 -40 0 0 0"
            << 1190.0 << 740.0 << 890.0;
    }
    void balancesAgree()
    {
        QFETCH(QString, documents);
        QFETCH(double, opening);
        QFETCH(double, increases);
        QFETCH(double, decreases);
        TestAccountSet set;
        insertDocuments(set.db(), "K1", "客户甲", documents);
        // A second customer with a balance of 770 in the same period: none of it may reach K1's
        // figures.
        insertDocuments(set.db(), "K2", "另一家", "10 2026-12-02 777 7 0 0");

        const Balance december = summaryRow(kFrom, kTo, "K1");
        QCOMPARE(december.qcye, opening);
        QCOMPARE(december.yszj, increases);
        QCOMPARE(december.ysjs, decreases);
        QCOMPARE(december.ysye, opening + increases - decreases);

        const QStringList rows = ledger(kFrom, kTo, "K1");
        QCOMPARE(rows.first(), QStringList({"", "上期结余", "0", "0", number(opening)}).join('|'));
        QCOMPARE(rows.last(), QStringList({"", "合计", number(increases), number(decreases), number(december.ysye)})
                                  .join('|'));

        // A document dated in January, as in the "after the period" case, must not enter this
        // opening.
        const Balance january = summaryRow("2027-01-01", "2027-01-31", "K1");
        QCOMPARE(january.qcye, december.ysye);
        QCOMPARE(ReceivableOpening("2027-01-01", "K1"), december.ysye);
        double inc = 0, dec = 0;
        ReceivableMovement(kFrom, kTo, "K1", inc, dec);
        QCOMPARE(inc, increases);
        QCOMPARE(dec, decreases);
    }

    // The statement lists each movement in date order with the balance after it: within a
    // collection the discount, the advance used and the money; a document of a negative amount is
    // listed as it is, so the balance it leaves is the summary's; the repair settlement's receipt
    // is not listed.
    void statementRows()
    {
        TestAccountSet set;
        insertDocuments(set.db(), "K1", "客户甲",
                        "02 2026-01-01 1000 0 0 0; 10 2026-11-20 500 100 0 0; 10 2026-12-01 1000 300 0 0;"
                        " 09 2026-12-05 3000 60 0 0; 11 2026-12-10 200 50 0 0; 12 2026-12-15 0 500 20 100;"
                        " 26 2026-12-20 80 0 0 0; 26 2026-12-21 90 0 0 0 WX1; 10 2026-12-31 -40 0 0 0;"
                        " 10 2026-12-31 0 0 0 0; 11 2026-12-31 0 0 0 0; 10 2027-01-02 999 0 0 0");
        // From 1400 (1000 + 500 - 100) each row adds its increase and subtracts its decrease, down
        // to 1250. The advance used gets a row of zeros. The delivery of 0 has no row, while the
        // return of 0 keeps its amount row but has no refund row. The document of January is
        // absent.
        QCOMPARE(ledger(kFrom, kTo, "K1"),
                 QStringList({"|上期结余|0|0|1400", "销售出库单|应收金额|1000|0|2400",
                              "销售出库单|销售出库单收款|0|300|2100", "销售订单|销售订单订金|0|60|2040",
                              "销售退货单|销售退货金额|-200|0|1840", "销售退货单|销售退货付款金额|0|-50|1890",
                              "销售收款单|销售折让|-20|0|1870", "销售收款单|预收冲抵|0|0|1870",
                              "销售收款单|销售收款|0|500|1370", "其他收款单|其他收款金额|0|80|1290",
                              "销售出库单|应收金额|-40|0|1250", "销售退货单|销售退货金额|0|0|1250",
                              "|合计|740|890|1250"}));
    }

    // One row per customer code with the partner file's name, however its documents spell it; a
    // customer with nothing to show is left out; the total row sums the rows once.
    void summaryGroupsByCode()
    {
        TestAccountSet set;
        Database& db = set.db();
        // K2 gets no partner record here, so its row shows the name written on its document.
        db.exec("insert into wldw (bh, mc, sx) values ('K1', '客户甲', '客户'), ('K3', '空客户', '客户')");
        insertDocuments(db, "K1", "客户甲", "10 2026-12-02 100 0 0 0");
        insertDocuments(db, "K1", "客户甲（旧名）", "10 2026-12-03 50 0 0 0");
        insertDocuments(db, "K2", "另一家", "02 2026-01-01 30 0 0 0");
        // A delivery of 0 and an order without a deposit move nothing, so K3 gets no row although
        // it has documents; asked for alone, it leaves just a total row of zeros.
        insertDocuments(db, "K3", "空客户", "10 2026-12-04 0 0 0 0; 09 2026-12-04 500 0 0 0");
        QCOMPARE(summary(kFrom, kTo), QStringList({"K1|客户甲|0|150|0|150", "K2|另一家|30|0|0|30", "|合计|30|150|0|180"}));
        QCOMPARE(summary(kFrom, kTo, "K1"), QStringList({"K1|客户甲|0|150|0|150", "|合计|0|150|0|150"}));
        QCOMPARE(summary(kFrom, kTo, "K3"), QStringList({"|合计|0|0|0|0"}));
    }

    // For every demo customer, over the year and over December: the statement opens and closes
    // where the summary row does, and the summary's closing is its opening plus its movements.
    void demoCustomersAgree()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        Query customers(&set.db());
        customers.open("select distinct wlid from ywhz where djlx in ('02', '09', '10', '11', '12', '26') order by wlid");
        QVERIFY(customers.recordCount() > 0);
        const QList<QPair<QString, QString>> periods{{"2026-01-01", "2026-12-31"}, {"2026-12-01", "2026-12-31"}};
        int moving = 0;
        for (const auto& [from, to] : periods) {
            for (customers.first(); !customers.eof(); customers.next()) {
                const QString code = customers.str("wlid");
                const Balance b = summaryRow(from, to, code);
                // Half a cent of tolerance absorbs the rounding of many summed doubles.
                QVERIFY2(qAbs(b.qcye + b.yszj - b.ysjs - b.ysye) < 0.005, qPrintable(code));
                const QStringList rows = ledger(from, to, code);
                // Fields of a statement row count from 0: 2 is the increase, 3 the decrease and 4
                // the balance.
                QCOMPARE(rows.first().section('|', 4, 4).toDouble(), b.qcye);
                QCOMPARE(rows.last().section('|', 2, 2).toDouble(), b.yszj);
                QCOMPARE(rows.last().section('|', 3, 3).toDouble(), b.ysjs);
                QCOMPARE(rows.last().section('|', 4, 4).toDouble(), b.ysye);
                // More than the opening and total rows means the customer had movements. The count
                // checked at the end keeps the test from passing on statements that are all empty.
                if (rows.size() > 2)
                    ++moving;
            }
        }
        QVERIFY(moving > 0);
    }
};

LC_TEST(ReceivablesTest)
#include "ReceivablesTest.moc"

/*
 * Checks the supplier payable figures against documents written straight into ywhz. Each test
 * makes a TestAccountSet, stores documents from a short text code through set.db(), and then has
 * the ledger code fill a Query on dm->ADOConnection1, so the account set comes before the helpers
 * run. The helpers turn the rows into strings joined by "|", or into a Balance, for comparison.
 * The same December figures are asked of the summary, the statement, PayableOpening and
 * PayableMovement, so a rule changed in one of them alone shows up as a disagreement.
 */
#include "Database.h"
#include "PayableLedger.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
// Both ends belong to the period: the rows below put a receipt on 2026-12-01 and a return on
// 2026-12-31 and expect both among December's movements.
const QString kFrom = QStringLiteral("2026-12-01");
const QString kTo = QStringLiteral("2026-12-31");

// Documents of one supplier as "kind date je fkje cgzr yfcd", separated by ";".
void insertDocuments(Database& db, const QString& supplier, const QString& name, const QString& documents)
{
    // Static, so numbering runs on from call to call: balancesAgree stores documents of two
    // suppliers in one account set, and their dh must not repeat.
    static int number = 0;
    for (const QString& d : documents.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // simplified() removes the blank after a ";", which would otherwise give an empty first
        // field and shift the rest. The fields are read by position, so a document needs all six,
        // with 0 for an amount it does not have.
        const QStringList v = d.simplified().split(QLatin1Char(' '));
        db.exec("insert into ywhz (djlx, dh, rq, wlid, wldw, je, fkje, cgzr, yfcd)"
                " values (:kind, :dh, :rq, :wlid, :wldw, :je, :fkje, :cgzr, :yfcd)",
                {{"kind", v.at(0)}, {"dh", QStringLiteral("T%1").arg(++number)}, {"rq", v.at(1)}, {"wlid", supplier},
                 {"wldw", name}, {"je", v.at(2).toDouble()}, {"fkje", v.at(3).toDouble()},
                 {"cgzr", v.at(4).toDouble()}, {"yfcd", v.at(5).toDouble()}});
    }
}

// One supplier's summary row; found tells a supplier without a row from one whose four figures are
// 0.
struct Balance {
    double qcye = 0, yfzj = 0, yfjs = 0, yfye = 0;
    bool found = false;
};

// The summary's rows as "wlid|wldw|qcye|yfzj|yfjs|yfye".
QStringList summary(const QString& from, const QString& to, const QString& supplier = {})
{
    Query r(dm->ADOConnection1);
    r.open(PayableSummaryColumns());
    BuildPayableSummary(&r, from, to, supplier);
    QStringList rows;
    // The total row is collected too, last and with an empty wlid. QString::number writes 150.0 as
    // "150", so the expected strings carry no decimals.
    for (r.first(); !r.eof(); r.next())
        rows << QStringList{r.str("wlid"), r.str("wldw"), QString::number(r.field("qcye").asFloat()),
                            QString::number(r.field("yfzj").asFloat()), QString::number(r.field("yfjs").asFloat()),
                            QString::number(r.field("yfye").asFloat())}
                    .join(QLatin1Char('|'));
    return rows;
}

Balance summaryRow(const QString& from, const QString& to, const QString& supplier)
{
    Query r(dm->ADOConnection1);
    r.open(PayableSummaryColumns());
    // Built without a supplier filter, unlike summary(), so the other suppliers' rows are there as
    // well and locate has to find the one asked for.
    BuildPayableSummary(&r, from, to, {});
    Balance b;
    if (r.locate("wlid", supplier))
        b = {r.field("qcye").asFloat(), r.field("yfzj").asFloat(), r.field("yfjs").asFloat(),
             r.field("yfye").asFloat(), true};
    return b;
}

// The statement's rows as "jslb|yfzj|yfjs|yfye".
QStringList ledger(const QString& from, const QString& to, const QString& supplier)
{
    Query r(dm->ADOConnection1);
    r.open(PayableDetailColumns());
    BuildPayableDetail(&r, from, to, supplier);
    QStringList rows;
    // Rows are taken in the order they were built, so comparing the list checks the sequence as
    // well as the amounts.
    for (r.first(); !r.eof(); r.next())
        rows << QStringList{r.str("jslb"), QString::number(r.field("yfzj").asFloat()),
                            QString::number(r.field("yfjs").asFloat()), QString::number(r.field("yfye").asFloat())}
                    .join(QLatin1Char('|'));
    return rows;
}
} // namespace

// Closing is opening plus increases less decreases. A return or a discount counts as a negative
// increase and a refund as a negative decrease, which is where the negative figures in the
// expected rows come from.
class PayablesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // For one supplier in December: the summary's opening, increases and decreases, its closing the
    // sum of them, the statement's opening and closing the same, and January opening where December
    // closed.
    void balancesAgree_data()
    {
        QTest::addColumn<QString>("documents");
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("increases");
        QTest::addColumn<double>("decreases");
        QTest::newRow("opening payable, whatever its date") << "03 2026-12-10 1000 0 0 0" << 1000.0 << 0.0 << 0.0;
        QTest::newRow("receipt paid on the spot, on the from-date") << "06 2026-12-01 1000 300 0 0" << 0.0 << 1000.0 << 300.0;
        // Closes at 0 - 200 - (-50) = -150: the supplier owes what the refund has not covered.
        QTest::newRow("return with a refund, on the to-date") << "07 2026-12-31 200 50 0 0" << 0.0 << -200.0 << -50.0;
        // The 20 of discount lowers the increases and the 500 paid is a decrease; the 100 of
        // prepayment offset moves neither.
        QTest::newRow("payment with discount and prepayment") << "08 2026-12-15 0 500 20 100" << 0.0 << -20.0 << 500.0;
        QTest::newRow("other payment") << "27 2026-12-20 80 0 0 0" << 0.0 << 0.0 << 80.0;
        // Only the 60 of deposit counts; the order's own 3000 is not yet owed.
        QTest::newRow("order deposit") << "05 2026-12-05 3000 60 0 0" << 0.0 << 0.0 << 60.0;
        // Everything before the from-date folds into the opening: 500 - 100 - 200 - 10 - 15 = 175.
        QTest::newRow("receipt and payment before the period")
            << "06 2026-11-20 500 100 0 0; 08 2026-11-25 0 200 10 0; 27 2026-11-30 15 0 0 0" << 175.0 << 0.0 << 0.0;
        QTest::newRow("receipt of a negative amount") << "06 2026-12-12 -40 -10 0 0" << 0.0 << -40.0 << -10.0;
        QTest::newRow("after the period") << "06 2027-01-05 999 0 0 0; 06 2026-12-03 100 0 0 0" << 0.0 << 100.0 << 0.0;
        // Opening 1000 + (500 - 100) - (200 + 10) = 1190; increases 1000 - 200 - 20 - 40 = 740;
        // decreases 300 + 60 - 50 + 500 + 80 = 890; so December closes at 1040.
        QTest::newRow("a year of everything")
            << "03 2026-01-01 1000 0 0 0; 06 2026-11-20 500 100 0 0; 08 2026-11-25 0 200 10 0;"
               " 06 2026-12-01 1000 300 0 0; 05 2026-12-05 3000 60 0 0; 07 2026-12-10 200 50 0 0;"
               " 08 2026-12-15 0 500 20 100; 27 2026-12-20 80 0 0 0; 06 2026-12-31 -40 0 0 0"
            << 1190.0 << 740.0 << 890.0;
    }
    void balancesAgree()
    {
        QFETCH(QString, documents);
        QFETCH(double, opening);
        QFETCH(double, increases);
        QFETCH(double, decreases);
        TestAccountSet set;
        insertDocuments(set.db(), "G1", "供货公司", documents);
        // A second supplier in the same period: its 777 and 7 would upset each December figure if
        // suppliers were mixed.
        insertDocuments(set.db(), "G2", "另一家", "06 2026-12-02 777 7 0 0");

        const Balance december = summaryRow(kFrom, kTo, "G1");
        QVERIFY(december.found);
        QCOMPARE(december.qcye, opening);
        QCOMPARE(december.yfzj, increases);
        QCOMPARE(december.yfjs, decreases);
        QCOMPARE(december.yfye, opening + increases - decreases);

        const QStringList rows = ledger(kFrom, kTo, "G1");
        // The opening row and the total row are expected even when December has no movement, as in
        // the first data row.
        QCOMPARE(rows.first(), QStringList({"上期结余", "0", "0", QString::number(opening)}).join('|'));
        QCOMPARE(rows.last(), QStringList({"合计", QString::number(increases), QString::number(decreases),
                                           QString::number(december.yfye)})
                                  .join('|'));

        const Balance january = summaryRow("2027-01-01", "2027-01-31", "G1");
        QCOMPARE(january.qcye, december.yfye);
        QCOMPARE(PayableOpening("2027-01-01", "G1"), december.yfye);
        double dec = 0, inc = 0;
        // The decreases come back in the argument before the increases.
        PayableMovement(kFrom, kTo, "G1", dec, inc);
        QCOMPARE(inc, increases);
        QCOMPARE(dec, decreases);
    }

    // The statement lists each movement in date order with the balance after it; a receipt or
    // return whose amount is negative is listed as it is, so the balance it leaves is the summary's.
    void statementRows()
    {
        TestAccountSet set;
        insertDocuments(set.db(), "G1", "供货公司",
                        "03 2026-01-01 1000 0 0 0; 06 2026-11-20 500 100 0 0; 06 2026-12-01 1000 300 0 0;"
                        " 05 2026-12-05 3000 60 0 0; 07 2026-12-10 200 50 0 0; 08 2026-12-15 0 500 20 100;"
                        " 27 2026-12-20 80 0 0 0; 06 2026-12-31 -40 0 0 0; 06 2027-01-02 999 0 0 0");
        // The payment of 12-15 gives three rows: discount, offset (shown though it moves nothing)
        // and money. The return takes 2040 to 1840 and its refund back up to 1890. The receipt of
        // 2027-01-02 is not listed.
        QCOMPARE(ledger(kFrom, kTo, "G1"),
                 QStringList({"上期结余|0|0|1400", "应付金额|1000|0|2400", "采购入库单付款|0|300|2100",
                              "采购订单订金|0|60|2040", "采购退货金额|-200|0|1840", "采购退货收款金额|0|-50|1890",
                              "采购折让|-20|0|1870", "预付冲抵|0|0|1870", "采购付款|0|500|1370",
                              "其他付款金额|0|80|1290", "应付金额|-40|0|1250", "合计|740|890|1250"}));
    }

    // One row per supplier code with the partner file's name, however its documents spell it; a
    // supplier with nothing to show is left out; the total row sums the rows once.
    void summaryGroupsByCode()
    {
        TestAccountSet set;
        Database& db = set.db();
        // G2 is not in the partner file, so its row is expected under the name on its document;
        // G1's two spellings must meet in one row of 100 + 50.
        db.exec("insert into wldw (bh, mc, sx) values ('G1', '供货公司', '供应商'), ('G3', '空公司', '供应商')");
        insertDocuments(db, "G1", "供货公司", "06 2026-12-02 100 0 0 0");
        insertDocuments(db, "G1", "供货公司（旧名）", "06 2026-12-03 50 0 0 0");
        insertDocuments(db, "G2", "另一家", "03 2026-01-01 30 0 0 0");
        insertDocuments(db, "G3", "空公司", "06 2026-12-04 0 0 0 0");
        QCOMPARE(summary(kFrom, kTo), QStringList({"G1|供货公司|0|150|0|150", "G2|另一家|30|0|0|30", "|合计|30|150|0|180"}));
        QCOMPARE(summary(kFrom, kTo, "G1"), QStringList({"G1|供货公司|0|150|0|150", "|合计|0|150|0|150"}));
        // G3's only document is all zeros, so the total row stands alone.
        QCOMPARE(summary(kFrom, kTo, "G3"), QStringList({"|合计|0|0|0|0"}));
    }
};

LC_TEST(PayablesTest)
#include "PayablesTest.moc"

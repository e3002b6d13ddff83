/*
 * Builds the stock summaries and ledgers from documents with known quantities and checks them
 * against worked figures, against each other and against the costing routines. store writes
 * documents straight into the tables, and storeMovements uses it for one goods item with a history
 * from opening stock to returns. Most tests then call settings, open a Query with the column set
 * of the report and pass it to the builder, which fills it. The goods must exist before their
 * movements are stored. The last test repeats the match of summary and ledger on the demo data.
 */
#include "Costing.h"
#include "DemoData.h"
#include "GlobalState.h"
#include "Query.h"
#include "StockFixture.h"
#include "StockLedger.h"
#include "StockSummary.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_sjkcmxbcx.h"
#include "Tfrm_zmkcmxb.h"
#include "Tfrm_zmkcmxbcx.h"
#include "WindowRegistry.h"

#include <QLineEdit>

#include <QSqlQuery>
#include <cmath>
#include <functional>

LC_BOTH_BACKENDS

using namespace StockFixture;

namespace {

// A goods line as store takes it: goods code, quantity and unit price. The amount is worked out on
// storing.
struct Line {
    const char* bh;
    int sl;
    double dj;
};

// A stock document stored directly: its header and its lines, each line stamped with the kind's name.
void store(Database& db, const char* kind, const char* dh, const char* rq, const char* ck, const char* ck1,
           std::initializer_list<Line> lines)
{
    // The ledger tests expect these names as row labels. A kind not listed here would be stored
    // with an empty name.
    static const QHash<QString, QString> names{
        {"01", "库存期初单"}, {"06", "采购入库单"}, {"07", "采购退货单"}, {"10", "销售出库单"},
        {"11", "销售退货单"}, {"14", "其他入库单"}, {"15", "其他出库单"}, {"16", "商品调拨单"},
        {"18", "盘盈入库单"}, {"19", "盘亏出库单"}, {"24", "领料单"},     {"25", "退料单"}};
    // Goes by the second character of the code: C1 gives 一号库, any other 二号库. No code gives a null
    // value, so a document without a receiving warehouse has NULL there.
    const auto name = [](const char* code) -> QVariant {
        return code ? QVariant(QString::fromUtf8(code)[1] == '1' ? QStringLiteral("一号库") : QStringLiteral("二号库"))
                    : QVariant();
    };
    const QVariant ckid1 = ck1 ? QVariant(QString::fromLatin1(ck1)) : QVariant();
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, ckid1, ck1, bm, jbr, zdr) values"
            " (:dh, :k, :rq, :ckid, :ck, :ckid1, :ck1, '仓储部', '王库管', '管理员')",
            {{"dh", dh}, {"k", kind}, {"rq", rq}, {"ckid", ck}, {"ck", name(ck)}, {"ckid1", ckid1}, {"ck1", name(ck1)}});
    // The names and category come from spda by a select, so a code that is missing there stores no
    // line and raises no error. The amount is rounded to two decimals.
    for (const Line& l : lines)
        db.exec("insert into ywmx (dh, djlx, djlxmc, bh, mc, lxmc, lxbm, dw, sl, dj, je)"
                " select :dh, :k, :name, bh, spmc, lxmc, lxbm, dw, :sl, :dj, :je from spda where bh = :bh",
                {{"dh", dh}, {"k", kind}, {"name", names.value(kind)}, {"bh", l.bh}, {"sl", l.sl}, {"dj", l.dj},
                 {"je", std::round(l.sl * l.dj * 100) / 100}});
}

// 机油 (A1): opening stock, a receipt and a sale in February, a transfer between the warehouses, a
// gain and a loss in March, and in April only returns (to the supplier and from a customer).
void storeMovements(Database& db)
{
    // Dated before the opening date of 2026-01-01 that settings uses, so it counts as opening
    // quantity for the periods of that year.
    store(db, "01", "QC01", "2025-12-20", "C1", nullptr, {{"A1", 10, 5}});
    store(db, "06", "CG01", "2026-02-03", "C1", nullptr, {{"A1", 10, 6}});
    store(db, "10", "XS01", "2026-02-10", "C1", nullptr, {{"A1", 5, 8}});
    // C1 holds 10 + 10 - 5 = 15 before this transfer and 11 after it; C2 goes from 0 to 4.
    store(db, "16", "DB01", "2026-03-05", "C1", "C2", {{"A1", 4, 5.5}});
    store(db, "18", "PY01", "2026-03-08", "C2", nullptr, {{"A1", 1, 6}});
    // C1 now holds 9 and C2 holds 5, together the 14 with which March closes.
    store(db, "19", "PK01", "2026-03-09", "C1", nullptr, {{"A1", 2, 5.5}});
    // Returns are stored with positive quantities. The reports show them as negative receipts (-3)
    // and negative issues (-1), so C1 ends on 9 - 3 + 1 = 7.
    store(db, "07", "CT01", "2026-04-02", "C1", nullptr, {{"A1", 3, 6}});
    store(db, "11", "XT01", "2026-04-20", "C1", nullptr, {{"A1", 1, 7}});
}

// The figures of one summary row. listed tells a goods item without a row from one whose figures
// are all 0; closingAmount is filled from the book summary only.
struct Totals {
    int opening = 0, receipts = 0, issues = 0, closing = 0;
    double closingAmount = 0;
    bool listed = false;
};

// The summary row of the goods.
Totals summaryOf(bool book, const QString& from, const QString& to, const QString& code, const QString& warehouse,
                 const QString& category = {})
{
    // The query must be opened with the columns that belong to the chosen builder, so both choices
    // depend on the same flag.
    Query result(dm->ADOConnection1);
    result.open(book ? StockBookSummaryColumns() : StockQtySummaryColumns());
    (book ? BuildStockBookSummary : BuildStockQtySummary)(&result, from, to, QString(), category, warehouse);
    Totals t;
    for (int r = 0; r < result.recordCount(); ++r) {
        result.setRow(r);
        // The total row at the end carries no goods code and is passed over here too.
        if (result.str("bh") != code)
            continue;
        t.listed = true;
        t.opening = result.field("qcsl").asInteger();
        t.receipts = result.field("bqsrsl").asInteger();
        t.issues = result.field("bqfcsl").asInteger();
        t.closing = result.field("qmjcsl").asInteger();
        if (book)
            t.closingAmount = result.field("qmjcje").asFloat();
    }
    return t;
}

// The row labels in ledger order. It moves the query's current row and leaves it on the last one.
QStringList labels(Query& ledger)
{
    QStringList values;
    for (int r = 0; r < ledger.recordCount(); ++r) {
        ledger.setRow(r);
        values << ledger.str("djlx");
    }
    return values;
}

// These are globals that outlive a test, so a test that depends on them sets them before it builds
// a report.
void settings(const QString& method)
{
    G.CostMethod = method;
    G.PriceFormat = QStringLiteral("0.00");
    G.OpeningDate = QStringLiteral("2026-01-01");
}

} // namespace

class StockReportsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // The quantity summary of 机油 by period and warehouse, and its ledger ending on the same closing.
    void quantities_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QList<int>>("figures");  // opening, receipts, issues, closing
        // Receipts are 10 + 4 + 1 - 3 = 12 and issues 5 + 4 + 2 - 1 = 10. Without a warehouse the
        // transfer counts on both sides.
        QTest::newRow("the year") << "2026-01-01" << "2026-12-31" << "" << true << QList<int>{10, 12, 10, 12};
        // Opens on 10 + 10 - 5 = 15, receives 4 + 1 and issues 4 + 2.
        QTest::newRow("opening before the period") << "2026-03-01" << "2026-03-31" << "" << true << QList<int>{15, 5, 6, 14};
        // The receipt of 3 February falls before the start and moves into the opening, which
        // becomes 20.
        QTest::newRow("from-date inside a month") << "2026-02-05" << "2026-02-28" << "" << true << QList<int>{20, 0, 5, 15};
        // 14 + (-3) - (-1) = 12: the supplier return lowers receipts and the customer return
        // lowers issues.
        QTest::newRow("returns only") << "2026-04-01" << "2026-04-30" << "" << true << QList<int>{14, -3, -1, 12};
        // Goods with a balance but no movement in the period are still listed.
        QTest::newRow("moves only before the period") << "2026-05-01" << "2026-05-31" << "" << true << QList<int>{12, 0, 0, 12};
        // Even the opening document of 20 December lies after this period, so there is no row at
        // all.
        QTest::newRow("moves only after the period") << "2025-12-01" << "2025-12-10" << "" << false << QList<int>{};
        // The transfer is only an issue here: receipts 10 - 3 = 7, issues 5 + 4 + 2 - 1 = 10.
        QTest::newRow("sending warehouse") << "2026-01-01" << "2026-12-31" << "C1" << true << QList<int>{10, 7, 10, 7};
        QTest::newRow("receiving warehouse") << "2026-01-01" << "2026-12-31" << "C2" << true << QList<int>{0, 5, 0, 5};
        // Everything that touched C2 happened in March, so the figures equal those of the year.
        QTest::newRow("transfer month, receiving warehouse") << "2026-03-01" << "2026-03-31" << "C2" << true
                                                             << QList<int>{0, 5, 0, 5};
    }
    void quantities()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, warehouse);
        QFETCH(bool, listed);
        QFETCH(QList<int>, figures);
        TestAccountSet set;
        addMasters(set.db());
        storeMovements(set.db());
        settings(CostMethodMoving);
        // The quantity and the book reports must agree on the same figures, so each data row runs
        // through both.
        for (bool book : {false, true}) {
            const Totals t = summaryOf(book, from, to, "A1", warehouse);
            QCOMPARE(t.listed, listed);
            Query ledger(dm->ADOConnection1);
            ledger.open(book ? StockBookLedgerColumns() : StockQtyLedgerColumns());
            // The builder's result says whether there is anything to show, and it must agree with
            // the summary having a row.
            QCOMPARE((book ? BuildStockBookLedger : BuildStockQtyLedger)(&ledger, from, to, "A1", warehouse), listed);
            if (!listed) {
                QCOMPARE(ledger.recordCount(), 0);
                continue;
            }
            QCOMPARE((QList<int>{t.opening, t.receipts, t.issues, t.closing}), figures);
            ledger.first();
            // The first ledger row is the balance brought forward, which ties the ledger to the
            // summary's opening.
            QCOMPARE(ledger.str("djlx"), QStringLiteral("上期结余"));
            QCOMPARE(ledger.field("jcsl").asInteger(), t.opening);
            ledger.last();
            QCOMPARE(ledger.field("jcsl").asInteger(), t.closing);
            if (book)
                QCOMPARE(ledger.field("jcje").asFloat(), t.closingAmount);
            // The May row has no movement, so its ledger is not expected to end on a cumulative
            // row.
            if (t.receipts != 0 || t.issues != 0) {
                // Every period with movements ends on its cumulative row, returns alone included.
                QCOMPARE(ledger.str("djlx"), QStringLiteral("当前累计"));
                QCOMPARE(ledger.field("srsl").asInteger(), t.receipts);
                QCOMPARE(ledger.field("fcsl").asInteger(), t.issues);
            }
        }
    }

    // The ledger's rows: the transfer twice without a warehouse, once from either side; the month rows.
    void ledgerRows_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("rows");
        // In March the transfer shows as an issue from C1 and again as a receipt into C2. The two
        // rows below split this list: C2 has the receiving side and the gain, C1 the sending side
        // and the loss.
        QTest::newRow("all warehouses") << ""
                                        << QStringList{"上期结余", "商品调拨单", "商品调拨单", "盘盈入库单", "盘亏出库单",
                                                       "当前合计", "当前累计"};
        QTest::newRow("receiving") << "C2" << QStringList{"上期结余", "商品调拨单", "盘盈入库单", "当前合计", "当前累计"};
        QTest::newRow("sending") << "C1" << QStringList{"上期结余", "商品调拨单", "盘亏出库单", "当前合计", "当前累计"};
    }
    void ledgerRows()
    {
        QFETCH(QString, warehouse);
        QFETCH(QStringList, rows);
        TestAccountSet set;
        addMasters(set.db());
        storeMovements(set.db());
        settings(CostMethodMoving);
        Query ledger(dm->ADOConnection1);
        ledger.open(StockQtyLedgerColumns());
        QVERIFY(BuildStockQtyLedger(&ledger, "2026-03-01", "2026-03-31", "A1", warehouse));
        QCOMPARE(labels(ledger), rows);
    }

    // Book values: a period's closing is the next one's opening, and each opening (before any return)
    // is what the costing routines give for the same goods and date.
    void bookValues_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("moving") << CostMethodMoving;
        QTest::newRow("monthly") << CostMethodMonthly;
    }
    void bookValues()
    {
        QFETCH(QString, method);
        TestAccountSet set;
        addMasters(set.db());
        storeMovements(set.db());
        settings(method);
        // Consecutive months: each start is the day after the previous end, without which closing
        // and next opening could not be compared.
        const QStringList starts{"2026-02-01", "2026-03-01", "2026-04-01", "2026-05-01"};
        const QStringList ends{"2026-02-28", "2026-03-31", "2026-04-30", "2026-05-31"};
        // -1 means that no month has been closed yet, so February's opening has nothing to be
        // compared with.
        double closing = -1;
        for (int i = 0; i < starts.size(); ++i) {
            Query result(dm->ADOConnection1);
            result.open(StockBookSummaryColumns());
            BuildStockBookSummary(&result, starts[i], ends[i], "A1", QString(), QString());
            // Read without choosing a row: the builder leaves the row of A1 current.
            const double opening = result.field("qcje").asFloat();
            if (closing >= 0)
                QCOMPARE(opening, closing);
            closing = result.field("qmjcje").asFloat();
            // The May opening is left out because it follows the April returns. April's own
            // opening is still in, as the first return is dated 2 April.
            if (i < 3) {
                const CostPosition p = method == CostMethodMoving
                                           ? MovingAverageOpening(dm->ado_gy, starts[i], "A1", QString())
                                           : ValueItemByMonth(dm->ado_gy, starts[i], "A1", QString());
                // The routines give an unrounded amount, which is brought to two decimals as in
                // the report.
                QCOMPARE(result.field("qcsl").asInteger(), int(p.qty));
                QCOMPARE(opening, std::round(p.amount * 100) / 100);
            }
        }
        // March under the monthly method: the issues go at the month's average of the routines.
        if (method == CostMethodMonthly) {
            Query result(dm->ADOConnection1);
            result.open(StockBookSummaryColumns());
            BuildStockBookSummary(&result, "2026-03-01", "2026-03-31", "A1", QString(), QString());
            const double cost = InboundInPeriod("2026-03-01", "2026-03-31", "A1", result.field("qcsl").asInteger(),
                                                result.field("qcje").asFloat(), QString());
            // The transfer of 4 and the loss of 2 are rounded one by one and then added. At a cost
            // of 5.126 that gives 20.50 + 10.25 = 30.75, whereas 6 at once would give 30.76.
            QCOMPARE(result.field("bqfcje").asFloat(), std::round(4 * cost * 100) / 100 + std::round(2 * cost * 100) / 100);
        }
    }

    // A return line with a negative quantity: the issue count and the balance move by the same quantity.
    void negativeReturnLine()
    {
        TestAccountSet set;
        addMasters(set.db());
        store(set.db(), "14", "QR01", "2026-02-01", "C1", nullptr, {{"A3", 10, 20}});
        // A customer return normally lowers the issues; with -2 it raises them by 2.
        store(set.db(), "11", "XT02", "2026-02-05", "C1", nullptr, {{"A3", -2, 20}});
        settings(CostMethodMoving);
        const Totals t = summaryOf(true, "2026-02-01", "2026-02-28", "A3", "");
        // 0 + 10 - 2 = 8, and at the single price of 20 the closing amount is 160.
        QCOMPARE((QList<int>{t.opening, t.receipts, t.issues, t.closing}), (QList<int>{0, 10, 2, 8}));
        QCOMPARE(t.closingAmount, 160.0);
        Query ledger(dm->ADOConnection1);
        ledger.open(StockQtyLedgerColumns());
        QVERIFY(BuildStockQtyLedger(&ledger, "2026-02-01", "2026-02-28", "A3", ""));
        ledger.last();
        QCOMPARE(ledger.field("jcsl").asInteger(), 8);
    }

    // Goods without movement get no row; a category lists only its own goods; the total rows.
    void summaryRows()
    {
        TestAccountSet set;
        addMasters(set.db());
        storeMovements(set.db());
        // Gives the second category one moving item. A2 belongs to it too but has no movement and
        // must stay out of the list.
        addStock(set.db(), "C1", "A3", 6, 20);
        settings(CostMethodMoving);
        Query result(dm->ADOConnection1);
        for (const QString& category : {QString(), QStringLiteral("02")}) {
            // The same query is used for each pass, so it is closed and opened again to drop the
            // rows of the last one.
            result.close();
            result.open(StockQtySummaryColumns());
            BuildStockQtySummary(&result, "2026-01-01", "2026-12-31", QString(), category, QString());
            QStringList codes;
            for (int r = 0; r < result.recordCount(); ++r) {
                result.setRow(r);
                codes << result.str("bh") + "/" + result.str("lxmc");
            }
            QCOMPARE(codes, category.isEmpty() ? QStringList({"A1/油品", "A3/配件", "/合计"})
                                               : QStringList({"A3/配件", "/合计"}));
            // The loop above ended on the total row, so this reads the total: 12 of A1 and 6 of A3
            // make 18, category 02 alone 6.
            QCOMPARE(result.field("qmjcsl").asInteger(), category.isEmpty() ? 18 : 6);
        }
        result.close();
        result.open(StockBookSummaryColumns());
        BuildStockBookSummary(&result, "2026-01-01", "2026-12-31", QString(), QString(), QString());
        result.last();
        // The book summary totals amounts only, unlike the quantity summary above.
        QVERIFY(result.field("qmjcsl").isNull());
        // 64.98 is the closing value of A1 under the moving method; 120 is the 6 of A3 at 20.
        QCOMPARE(result.field("qmjcje").asFloat(), 64.98 + 120.0);
    }

    // Thousands of goods are walked on several threads at once: the summary of every goods item
    // holds, row for row, the rows of its two categories summed apart.
    void manyGoodsWalkedAtOnce()
    {
        TestAccountSet set;
        Database& db = set.db();
        constexpr int kGoods = 4200;
        // Writes many rows with multi-row inserts of up to 300 rows each. A row has at most six
        // values here, so a statement binds no more than 1800. The last batch may be shorter: 4100
        // rows end on one of 200.
        const auto insertMany = [&db](const QString& head, int count, const std::function<QVariantList(int)>& row) {
            constexpr int batch = 300;
            for (int from = 0; from < count; from += batch) {
                QStringList values;
                QVariantMap params;
                for (int i = from; i < std::min(count, from + batch); ++i) {
                    const QVariantList v = row(i);
                    QStringList names;
                    for (int c = 0; c < v.size(); ++c) {
                        // Row and column number make the name unique within the statement. The SQL
                        // text needs the colon, the parameter map takes the name without it.
                        const QString name = QStringLiteral("p%1_%2").arg(i).arg(c);
                        names << QLatin1Char(':') + name;
                        params.insert(name, v.at(c));
                    }
                    values << QLatin1Char('(') + names.join(", ") + QLatin1Char(')');
                }
                db.exec(head + values.join(", "), params);
            }
        };
        {
            // One transaction spares a commit for each statement, and it is committed before the
            // first summary is built.
            Transaction t(db);
            const auto code = [](int i) { return QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0')); };
            // Every third item goes to category 02, which splits the goods into 2800 and 1400.
            insertMany("insert into spda (bh, spmc, lxbm, lxmc, dw) values ", kGoods, [&](int i) {
                return QVariantList{code(i), QStringLiteral("商品%1").arg(i), i % 3 ? "01" : "02", i % 3 ? "油品" : "配件", "个"};
            });
            // The summaries start on 1 March, so R1 makes up the opening, while the sale and the
            // second receipt fall in the period.
            db.exec("insert into ywhz (dh, djlx, rq, ckid) values ('R1', '06', '2026-02-01', 'C1'),"
                    " ('X1', '10', '2026-05-01', 'C1'), ('R2', '06', '2026-07-01', 'C1')");
            insertMany("insert into ywmx (dh, djlx, bh, sl, dj, je) values ", kGoods, [&](int i) {
                return QVariantList{"R1", "06", code(i), 10 + i % 7, 3 + i % 5, (10 + i % 7) * (3 + i % 5)};
            });
            // The last 100 goods are not sold. The others lose 1 to 4 of at least 10, so no
            // balance becomes negative.
            insertMany("insert into ywmx (dh, djlx, bh, sl, dj, je) values ", kGoods - 100, [&](int i) {
                return QVariantList{"X1", "10", code(i), 1 + i % 4, 9, 9 * (1 + i % 4)};
            });
            // Code 2 * i gives the second receipt to even-numbered goods only, so neighbouring
            // goods have different histories.
            insertMany("insert into ywmx (dh, djlx, bh, sl, dj, je) values ", kGoods / 2, [&](int i) {
                return QVariantList{"R2", "06", code(2 * i), 5, 4 + i % 3, 5 * (4 + i % 3)};
            });
            t.commit();
        }
        for (const QString& method : {CostMethodMoving, CostMethodMonthly}) {
            settings(method);
            // Turns each summary row into one text keyed by goods code, so that rows can be
            // compared whatever their order. The last row is left out because it is the total,
            // which differs between the full and the partial summaries.
            const auto rowsOf = [](const QString& category) {
                Query result(dm->ADOConnection1);
                result.open(StockBookSummaryColumns());
                BuildStockBookSummary(&result, "2026-03-01", "2026-12-31", QString(), category, QString());
                QMap<QString, QString> rows;
                for (int r = 0; r + 1 < result.recordCount(); ++r) {
                    QStringList values;
                    for (int f = 0; f < result.fieldCount(); ++f)
                        values << result.valueAt(r, f).toString();
                    rows.insert(result.valueAt(r, result.fieldIndex("bh")).toString(), values.join(QLatin1Char('|')));
                }
                return rows;
            };
            const QMap<QString, QString> all = rowsOf(QString());
            // Each item must have its own row, including those without a movement in the period,
            // which still have an opening.
            QCOMPARE(all.size(), kGoods);
            QMap<QString, QString> apart = rowsOf("01");
            // No item is in both categories, so merging overwrites nothing.
            apart.insert(rowsOf("02"));
            QCOMPARE(all, apart);
        }
    }

    // The transfer summary by its filters.
    void transferSummary_data()
    {
        QTest::addColumn<QStringList>("filters");  // from warehouse, category, goods name
        QTest::addColumn<QStringList>("rows");
        // The two directions between the same warehouses are separate rows. The transfer of June
        // lies outside the period and must not raise the second row to 2.
        QTest::newRow("no filter") << QStringList{"", "", ""} << QStringList{"一号库>二号库 4", "二号库>一号库 1"};
        QTest::newRow("sending warehouse") << QStringList{"一号", "", ""} << QStringList{"一号库>二号库 4"};
        // The root category stands for all goods, although the goods carry only the names 油品 and
        // 配件.
        QTest::newRow("root category") << QStringList{"", "商品分类", ""}
                                       << QStringList{"一号库>二号库 4", "二号库>一号库 1"};
        // A1 belongs to 油品, so no row remains. The builder must still report success.
        QTest::newRow("other category") << QStringList{"", "配件", ""} << QStringList{};
        QTest::newRow("goods name") << QStringList{"", "", "机"} << QStringList{"一号库>二号库 4", "二号库>一号库 1"};
    }
    void transferSummary()
    {
        QFETCH(QStringList, filters);
        QFETCH(QStringList, rows);
        TestAccountSet set;
        addMasters(set.db());
        storeMovements(set.db());
        // Runs against DB01, from C2 to C1, to tell the sending side from the receiving one.
        store(set.db(), "16", "DB02", "2026-03-20", "C2", "C1", {{"A1", 1, 5.5}});
        store(set.db(), "16", "DB03", "2026-06-20", "C2", "C1", {{"A1", 1, 5.5}});
        Query result(dm->ADOConnection1);
        QVERIFY(BuildTransferSummarySql(&result, "2026-03-01", "2026-03-31", "", "", filters[0], "", filters[1], "",
                                        filters[2], ""));
        QStringList got;
        for (int r = 0; r < result.recordCount(); ++r) {
            result.setRow(r);
            got << result.str("ck") + ">" + result.str("ck1") + " " + QString::number(result.field("sl").asInteger());
        }
        QCOMPARE(got, rows);
    }

    // The ledger dialogs want a goods name; a name typed without the picker names no code, and the
    // ledger comes out empty.
    void ledgerDialogWantsGoods()
    {
        TestAccountSet set;
        addMasters(set.db());
        storeMovements(set.db());
        settings(CostMethodMoving);
        // The casts give both dialogs a common type, so one loop can press the same button on
        // each.
        for (ReportQueryDialog* dialog : {static_cast<ReportQueryDialog*>(WindowRegistry::instance<Tfrm_zmkcmxbcx>()),
                                          static_cast<ReportQueryDialog*>(WindowRegistry::instance<Tfrm_sjkcmxbcx>())}) {
            // Set again for each dialog, because the second click of the previous pass has emptied
            // it.
            G.LedgerItemCode = "A1";
            MessageRecorder messages;
            dialog->BitBtn1Click();
            QCOMPARE(messages.texts(), QStringList{"请先选择商品资料！"});
            // A refused click must leave the chosen code as it was.
            QCOMPARE(G.LedgerItemCode, QString("A1"));
            dialog->spmc->setText("机油");
            dialog->BitBtn1Click();
            QCOMPARE(G.LedgerItemCode, QString());
            // Still the one message from the first click: the second was accepted and only cleared
            // the code.
            QCOMPARE(messages.texts(), QStringList{"请先选择商品资料！"});
        }
        QCOMPARE(WindowRegistry::instance<Tfrm_zmkcmxb>()->result()->recordCount(), 0);
    }

    // On the demo account set, every goods item's summary closing is its ledger's last balance,
    // under both methods.
    void demoSummaryMatchesLedgers()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        // Cut to ten characters so that a time after the date does not disturb the parsing.
        const QString last = set.db().scalar("select max(rq) from ywhz").toString().left(10);
        // The first day of the month three months back: a last date of 2026-12-15 gives
        // 2026-09-01.
        const QString from = QDate::fromString(last, Qt::ISODate).addMonths(-3).toString("yyyy-MM-01");
        for (const QString& method : {CostMethodMoving, CostMethodMonthly}) {
            // Only the method is changed here; the price format and opening date stay as they are.
            G.CostMethod = method;
            Query summary(dm->ADOConnection1);
            summary.open(StockBookSummaryColumns());
            BuildStockBookSummary(&summary, from, last, QString(), QString(), QString());
            // One row could be just the total, and the loop below would then compare nothing.
            QVERIFY(summary.recordCount() > 1);
            for (int r = 0; r + 1 < summary.recordCount(); ++r) {
                summary.setRow(r);
                const QString code = summary.str("bh");
                Query ledger(dm->ADOConnection1);
                ledger.open(StockBookLedgerColumns());
                // An item listed in the summary must also have a ledger for the same period.
                QVERIFY(BuildStockBookLedger(&ledger, from, last, code, QString()));
                ledger.last();
                QCOMPARE(ledger.field("jcsl").asInteger(), summary.field("qmjcsl").asInteger());
                QCOMPARE(ledger.field("jcje").asFloat(), summary.field("qmjcje").asFloat());
            }
        }
    }
};

LC_TEST(StockReportsTest)
#include "StockReportsTest.moc"

/*
 * Checks the money, pack and rounding routines against figures worked out beforehand. One account
 * set and one empty ywmx query are opened for the whole class; the line tests append a record to
 * that query, fill its fields, call the routine and read the fields back. The goods test reads
 * pack factors from spda instead, and the rounding tests work on plain doubles. Price decimals
 * reach the line routines through the global G, so a row sets them before it calculates.
 */
#include "Arithmetic.h"
#include "GlobalState.h"
#include "NumberFormat.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <memory>
#include <random>

LC_BOTH_BACKENDS

namespace {
// Builds the display mask that goes with a number of price decimals: 0 gives "0", 2 gives "0.##",
// 6 gives "0.######".
QString priceFormat(int decimals)
{
    return decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('#'));
}
} // namespace

class ArithmeticTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt runs none of the class's tests after a skip in initTestCase, so they can rely on
        // m_set and m_lines being there.
        if (!TestAccountSet::backendAvailable())
            QSKIP("no PostgreSQL test server (LANCHUAN_TEST_PG is not set)");
        m_set = std::make_unique<TestAccountSet>();
        m_lines = std::make_unique<Query>(&m_set->db());
        // The condition matches no row, yet the result still carries the columns of ywmx, which is
        // what append needs to make a blank line.
        m_lines->open(QStringLiteral("select * from ywmx where 1 = 0"));
    }
    void cleanupTestCase()
    {
        // The query works on the account set's database, so it goes first.
        m_lines.reset();
        m_set.reset();
    }

    // A line edited in the grid, with the routines the grid calls after each column.
    void lineMoney_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("sl");
        QTest::addColumn<double>("dj");
        QTest::addColumn<double>("hsdj");
        QTest::addColumn<int>("zk");
        QTest::addColumn<int>("spsl");
        QTest::addColumn<QList<double>>("expected");  // dj, hsdj, je, hsje, se

        QTest::newRow("net price, 17%") << 2 << "dj" << 3 << 10.0 << 0.0 << 100 << 17 << QList<double>{10, 11.7, 30, 35.1, 5.1};
        // 0.124 × 1.17 = 0.14508 gives price 0.145 and amount 0.15, while the net amount is 0.12.
        // The tax is 0.124 × 0.17 = 0.02108, so 0.02, and not the 0.03 that subtracting the
        // rounded amounts would give.
        QTest::newRow("amounts each rounded from the base")
            << 3 << "dj" << 1 << 0.124 << 0.0 << 100 << 17 << QList<double>{0.124, 0.145, 0.12, 0.15, 0.02};
        // 1.00 / 1.17 = 0.8547 becomes 0.85, and 0.85 × 1.17 = 0.9945 becomes 0.99. The net price
        // is the base, so the typed 1.00 does not survive.
        QTest::newRow("typed gross price derived again from the net")
            << 2 << "hsdj" << 1 << 0.0 << 1.00 << 100 << 17 << QList<double>{0.85, 0.99, 0.85, 0.99, 0.14};
        QTest::newRow("0 decimals, half away") << 0 << "dj" << 2 << 2.5 << 0.0 << 100 << 0 << QList<double>{3, 3, 6, 6, 0};
        // 1.234568 × 1.13 = 1.39506184 gives the gross price 1.395062. Prices keep six decimals
        // here while the amounts still go to two: 12.34568 becomes 12.35.
        QTest::newRow("6 decimals") << 6 << "dj" << 10 << 1.2345675 << 0.0 << 100 << 13
                                    << QList<double>{1.234568, 1.395062, 12.35, 13.95, 1.6};
        QTest::newRow("tax 0") << 2 << "sl" << 3 << 9.99 << 9.99 << 100 << 0 << QList<double>{9.99, 9.99, 29.97, 29.97, 0};
        // The gross price is rounded to 4.13 before it is multiplied, hence 8.26 and not 2 × 4.125
        // = 8.25.
        QTest::newRow("gross price with tax 0") << 2 << "hsdj" << 2 << 0.0 << 4.125 << 100 << 0
                                                << QList<double>{4.13, 4.13, 8.26, 8.26, 0};
        // zk is the percentage still to be paid, so 0 makes the amounts nothing and 100 leaves
        // them whole. The prices are not touched by it.
        QTest::newRow("discount 0") << 2 << "zk" << 5 << 10.0 << 11.3 << 0 << 13 << QList<double>{10, 11.3, 0, 0, 0};
        // 2.5 × 1.13 is 2.8249999999999997 as computed and means 2.825: the gross price rounds up.
        QTest::newRow("discount 95, amounts half way") << 2 << "zk" << 4 << 2.5 << 2.83 << 95 << 13
                                                       << QList<double>{2.5, 2.83, 9.5, 10.74, 1.24};
        QTest::newRow("discount 100 is none") << 2 << "zk" << 4 << 2.5 << 2.83 << 100 << 13
                                              << QList<double>{2.5, 2.83, 10, 11.3, 1.3};
        // The books' figures where the binary product falls just below the half cent.
        QTest::newRow("2 x 19.75 with 17% tax") << 2 << "sl" << 2 << 19.75 << 0.0 << 100 << 17
                                                << QList<double>{19.75, 23.11, 39.5, 46.22, 6.72};
        // 6 × 5.55 × 0.95 = 31.635, a tie that must go up to 31.64.
        QTest::newRow("6 x 5.55 less 5%") << 2 << "sl" << 6 << 5.55 << 5.55 << 95 << 0
                                          << QList<double>{5.55, 5.55, 31.64, 31.64, 0};
        // The tax factor is 1 − 1 = 0, so no net price can be derived by division. The net price 3
        // stays, the gross price becomes 3 × 0 = 0 and the tax 3 × −1 = −3.
        QTest::newRow("gross price with tax -100%: the net price stays")
            << 2 << "hsdj" << 1 << 3.0 << 5.0 << 100 << -100 << QList<double>{3, 0, 3, 0, -3};
        QTest::newRow("price half way on the shortest text") << 2 << "dj" << 1 << 2.675 << 0.0 << 100 << 0
                                                             << QList<double>{2.68, 2.68, 2.68, 2.68, 0};
        QTest::newRow("1.005 rounds up") << 2 << "dj" << 1 << 1.005 << 0.0 << 100 << 0 << QList<double>{1.01, 1.01, 1.01, 1.01, 0};
        // 0.5 × 1.01 = 0.505 and the tax 0.005 are both ties, giving 0.51 and 0.01.
        QTest::newRow("gross price half way") << 2 << "dj" << 1 << 0.5 << 0.0 << 100 << 1 << QList<double>{0.5, 0.51, 0.5, 0.51, 0.01};
        QTest::newRow("amount half way") << 3 << "sl" << 1 << 0.125 << 0.125 << 100 << 0
                                         << QList<double>{0.125, 0.125, 0.13, 0.13, 0};
        // A tie moves away from zero on either side: −0.125 becomes −0.13, the mirror image of the
        // row before.
        QTest::newRow("negative quantity, half away from zero")
            << 3 << "sl" << -1 << 0.125 << 0.125 << 100 << 0 << QList<double>{0.125, 0.125, -0.13, -0.13, 0};
        QTest::newRow("negative quantity") << 2 << "sl" << -3 << 10.0 << 11.7 << 100 << 17
                                           << QList<double>{10, 11.7, -30, -35.1, -5.1};
    }
    void lineMoney()
    {
        QFETCH(int, decimals);
        QFETCH(QString, edited);
        QFETCH(int, sl);
        QFETCH(double, dj);
        QFETCH(double, hsdj);
        QFETCH(int, zk);
        QFETCH(int, spsl);
        QFETCH(QList<double>, expected);
        // PriceFromNet and PriceFromGross are given only the line, so the decimals of the row have
        // to be in G before they run.
        G.PriceDecimals = qint16(decimals);
        G.PriceFormat = priceFormat(decimals);
        Query& line = *m_lines;
        line.append();
        line.setValue("bh", "G1");
        line.setValue("sl", sl);
        line.setValue("dj", dj);
        line.setValue("hsdj", hsdj);
        line.setValue("zk", zk);
        line.setValue("spsl", spsl);
        // Only an edited price derives the other one here; rows with "sl" or "zk" go straight to
        // the amounts.
        if (edited == QLatin1String("dj"))
            PriceFromNet(&line);
        else if (edited == QLatin1String("hsdj"))
            PriceFromGross(&line);
        // Runs last because it builds on the net price. The gross amount comes from the net one,
        // not from the rounded gross price: 4 × 2.5 at 95 is 9.5, and 9.5 × 1.13 = 10.735 gives
        // 10.74, where 4 × 2.83 × 0.95 = 10.754 would give 10.75. It also fills in the gross
        // price, as the row with 19.75 and a gross price of 0 expects 23.11.
        CalcLineAmounts(&line);
        const QList<double> actual{line.field("dj").asFloat(), line.field("hsdj").asFloat(), line.field("je").asFloat(),
                                   line.field("hsje").asFloat(), line.field("se").asFloat()};
        QCOMPARE(actual, expected);
    }

    void packText_data()
    {
        QTest::addColumn<int>("sl");
        QTest::addColumn<int>("bbz1");
        QTest::addColumn<int>("sbz1");
        QTest::addColumn<QString>("bdw");
        QTest::addColumn<QString>("sdw");
        QTest::addColumn<QList<int>>("before");  // bbz, sbz, sjs already on the line
        QTest::addColumn<QString>("js");
        QTest::addColumn<QList<int>>("counts");  // bbz, sbz, sjs

        const QList<int> none{0, 0, 0};
        QTest::newRow("box and loose") << 25 << 12 << 5 << "箱" << "盒" << none << "2箱1个" << QList<int>{2, 0, 1};
        // 33 = 2 × 12 + 9 and 9 = 1 × 5 + 4. Parts that come to zero are left out of the text, as
        // in the rows on either side.
        QTest::newRow("box, pack and loose") << 33 << 12 << 5 << "箱" << "盒" << none << "2箱1盒4个" << QList<int>{2, 1, 4};
        QTest::newRow("whole boxes") << 24 << 12 << 5 << "箱" << "盒" << none << "2箱" << QList<int>{2, 0, 0};
        QTest::newRow("less than a pack") << 3 << 12 << 5 << "箱" << "盒" << none << "3个" << QList<int>{0, 0, 3};
        // The breakdown is of the quantity without its sign, in the text as well as in the counts.
        QTest::newRow("negative quantity") << -33 << 12 << 5 << "箱" << "盒" << none << "2箱1盒4个" << QList<int>{2, 1, 4};
        QTest::newRow("units trimmed") << 25 << 12 << 5 << " 箱 " << "盒" << none << "2箱1个" << QList<int>{2, 0, 1};
        QTest::newRow("small packs only") << 12 << 0 << 5 << "" << "盒" << none << "2盒2个" << QList<int>{0, 2, 2};
        QTest::newRow("big packs only: rest loose") << 25 << 10 << 0 << "箱" << "" << none << "2箱5个" << QList<int>{2, 0, 5};
        // The line starts with a loose count of 9, which must be replaced by 5 and not kept or
        // added to.
        QTest::newRow("big packs only, below one box") << 5 << 10 << 0 << "箱" << "" << QList<int>{0, 0, 9} << "5个"
                                                       << QList<int>{0, 0, 5};
        // Without pack factors the whole quantity stands in the text only, and the three counts
        // are 0, the loose one included.
        QTest::newRow("no packs") << 7 << 0 << 0 << "" << "" << none << "7个" << none;
        QTest::newRow("no packs, nothing") << 0 << 0 << 0 << "" << "" << none << "0个" << none;
        QTest::newRow("no packs, negative") << -7 << 0 << 0 << "" << "" << none << "7个" << none;
    }
    void packText()
    {
        QFETCH(int, sl);
        QFETCH(int, bbz1);
        QFETCH(int, sbz1);
        QFETCH(QString, bdw);
        QFETCH(QString, sdw);
        QFETCH(QList<int>, before);
        QFETCH(QString, js);
        QFETCH(QList<int>, counts);
        Query& line = *m_lines;
        line.append();
        line.setValue("bh", "G1");
        line.setValue("sl", sl);
        line.setValue("bbz1", bbz1);
        line.setValue("sbz1", sbz1);
        line.setValue("bdw", bdw);
        line.setValue("sdw", sdw);
        line.setValue("dw", "个");
        line.setValue("bbz", before.at(0));
        line.setValue("sbz", before.at(1));
        line.setValue("sjs", before.at(2));
        // An old text is put in first, so a routine that left the field alone would be caught.
        line.setValue("js", "旧");
        PackBreakdownText(&line);
        QCOMPARE(line.field("js").asString(), js);
        QCOMPARE((QList<int>{line.field("bbz").asInteger(), line.field("sbz").asInteger(), line.field("sjs").asInteger()}),
                 counts);
    }

    void goodsPackText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("text");
        QTest::newRow("box, pack and loose") << "P1" << 33 << "2箱1盒4个";
        QTest::newRow("negative") << "P1" << -33 << "2箱1盒4个";
        // Nothing to break down gives an empty text here, unlike the "0个" that PackBreakdownText
        // writes on a line.
        QTest::newRow("nothing") << "P1" << 0 << "";
        QTest::newRow("box without packs: rest loose") << "P2" << 25 << "2箱5个";
        QTest::newRow("no pack factors") << "P3" << 7 << "7个";
        // An unknown code has neither unit nor factors, and the expected answer is an empty text,
        // not an error.
        QTest::newRow("goods not in the file") << "NONE" << 7 << "";
    }
    void goodsPackText()
    {
        QFETCH(QString, code);
        QFETCH(int, quantity);
        QFETCH(QString, text);
        Database& db = m_set->db();
        // The account set is shared by the rows, so the goods are inserted by whichever row comes
        // first and found by the later ones.
        if (db.scalar("select count(*) from spda where bh in ('P1', 'P2', 'P3')").toInt() == 0) {
            db.exec("insert into spda (bh, spmc, dw, bdw, bbz, sdw, sbz) values "
                    "('P1', '机油滤芯', '个', '箱', 12, '盒', 5), ('P2', '火花塞', '个', '箱', 10, '', 0),"
                    " ('P3', '雨刮片', '个', '', 0, '', 0)");
        }
        // The caller lends the query on which the goods are looked up; it has to read the same
        // account set that received the goods above.
        Query* query = dm->query("ado_jscx");
        QCOMPARE(PackBreakdownForItem(code, quantity, query), text);
    }

    // Rounding works on the value's 15-significant-digit decimal form: the figure the double
    // stands for, whatever binary digits the arithmetic left beyond it.
    void roundsTheFigureMeant_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        QTest::addColumn<QString>("shown");  // formatted with "0.00" (or "0" at 0 decimals)
        QTest::newRow("1.005") << 1.005 << 2 << 1.01 << "1.01";
        QTest::newRow("46.215") << 46.215 << 2 << 46.22 << "46.22";
        // Written as a product so that the value carries the error of the binary arithmetic; the
        // figure meant is 46.215, a tie.
        QTest::newRow("2 x 19.75 x 1.17") << 2 * 19.75 * 1.17 << 2 << 46.22 << "46.22";
        QTest::newRow("0.95 x 6 x 5.55") << 0.95 * (6 * 5.55) << 2 << 31.64 << "31.64";
        QTest::newRow("2.5 x 1.13") << 2.5 * 1.13 << 2 << 2.83 << "2.83";
        QTest::newRow("0.285") << 0.285 << 2 << 0.29 << "0.29";
        QTest::newRow("1.015") << 1.015 << 2 << 1.02 << "1.02";
        QTest::newRow("negative, away from zero") << -2.675 << 2 << -2.68 << "-2.68";
        QTest::newRow("product below a tie, negative") << -(2 * 19.75 * 1.17) << 2 << -46.22 << "-46.22";
        // All 15 significant digits are used here, so the value really is below the half and must
        // not be lifted to 1.01.
        QTest::newRow("just below half, in the 15 digits") << 1.00499999999999 << 2 << 1.0 << "1.00";
        QTest::newRow("large amount") << 1234567890.005 << 2 << 1234567890.01 << "1234567890.01";
        QTest::newRow("whole, half way") << 2.5 << 0 << 3.0 << "3";
        QTest::newRow("whole, below half") << 2.4999999999999 << 0 << 2.0 << "2";
        QTest::newRow("a third of a cent") << 10.0 / 3 << 2 << 3.33 << "3.33";
        // Rounding goes to four decimals but the display mask still has two, so the text reads
        // 1.00 beside the rounded 1.0001.
        QTest::newRow("at 4 decimals") << 1.00005 << 4 << 1.0001 << "1.00";
    }
    void roundsTheFigureMeant()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QFETCH(QString, shown);
        QCOMPARE(roundHalfAway(value, decimals), rounded);
        QCOMPARE(roundPrice(value, decimals), rounded);
        // roundMoney takes no decimals and rounds to two, so only rows at two decimals can be
        // compared with it.
        if (decimals == 2)
            QCOMPARE(roundMoney(value), rounded);
        // The formatter gets the unrounded value, which shows that it rounds by the same rule
        // itself: 1.005 must read 1.01.
        QCOMPARE(formatFloat(decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.00"), value), shown);
    }

    // The fast rounding of the walks agrees with rounding the 15-significant-digit decimal text.
    void roundingAgreesWithTheText()
    {
        // The fixed seed makes the sequence repeat, so a failure can be reproduced.
        std::mt19937_64 rng(7);
        std::uniform_int_distribution<qint64> units(-50000000, 50000000);
        // Seven settings of decimals, 20000 draws and four values a draw make 560000 comparisons.
        for (int decimals = 0; decimals <= 6; ++decimals) {
            const double scale = std::pow(10.0, decimals);
            for (int i = 0; i < 20000; ++i) {
                // With k = 1 at two decimals the first value is 0.015, a tie. The second is the
                // next double towards zero, which has the same 15-digit form and so must round the
                // same way.
                const qint64 k = units(rng);
                // Exact half-way values, values just off them, and arbitrary quotients.
                const double values[] = {(double(k) + 0.5) / scale, std::nextafter((double(k) + 0.5) / scale, 0.0),
                                         double(k) / 7.0 / scale, double(k) * 1.17 / scale};
                for (double v : values) {
                    const double expected = roundHalfAway(v, decimals);
                    const double actual = roundPrice(v, decimals);
                    // Compared with != because QCOMPARE on doubles allows a small tolerance, which
                    // could hide a difference in the last bits. The message prints 17 digits,
                    // enough to identify the double.
                    if (actual != expected)
                        QFAIL(qPrintable(QStringLiteral("%1 at %2 decimals: %3, not %4")
                                             .arg(v, 0, 'g', 17)
                                             .arg(decimals)
                                             .arg(actual, 0, 'g', 17)
                                             .arg(expected, 0, 'g', 17)));
                }
            }
        }
        QCOMPARE(roundMoney(-0.004), 0.0);
        // Negative zero equals 0.0 in a comparison, so the line above cannot notice it; the sign
        // bit has to be tested separately.
        QVERIFY(!std::signbit(roundMoney(-0.004)));
    }

private:
    // Declared before m_lines, because members are destroyed in reverse order and the query must
    // go before the database it uses.
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<Query> m_lines;
};

LC_TEST(ArithmeticTest)
#include "ArithmeticTest.moc"

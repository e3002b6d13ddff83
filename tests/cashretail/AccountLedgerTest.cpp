/*
 * Runs the account summary and the account statement over the same hand-made or demo documents and
 * holds them against each other and against figures worked out by hand. Tests write ywhz headers
 * through the set's database, and the helpers then build a report into a column-only Query and
 * flatten it to text rows or a Balance. The helpers read through the global dm->ADOConnection1, so
 * each test creates its TestAccountSet before calling them. Statement rows are positional: the
 * opening comes first, the total last, the documents between.
 */
#include "AccountLedger.h"
#include "Database.h"
#include "DemoData.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
QString number(double v)
{
    return QString::number(v, 'g', 15);
}

// Both bounds belong to the period: the data below has documents dated exactly on each and expects
// them to count.
const QString kFrom = QStringLiteral("2026-12-01");
const QString kTo = QStringLiteral("2026-12-31");

// Documents as "kind date account to-account je fkje skje" ("-" for no to-account), separated by ";";
// the partner of each is "往来" and its place in the text.
void insertDocuments(Database& db, const QString& documents)
{
    // The counter is static so that document numbers stay distinct when one test calls this twice,
    // while place restarts at 1 in each call and makes the partner's name predictable: the third
    // document given is always 往来3.
    static int number = 0;
    int place = 0;
    for (const QString& d : documents.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // simplified() removes the blank left after each ";" and collapses runs of blanks, so the
        // seven fields keep their positions 0 to 6. A text with fewer fields would fail in at().
        const QStringList v = d.simplified().split(QLatin1Char(' '));
        const QString to = v.at(3) == QLatin1String("-") ? QString() : v.at(3);
        // The account names stored here are 帐户 plus the code, deliberately unlike the names in
        // yhzh, so a report that shows the account file's name cannot have taken it from the
        // document.
        db.exec("insert into ywhz (djlx, dh, rq, yhzhid, yhzh, yhzhid1, yhzh1, wldw, je, fkje, skje)"
                " values (:kind, :dh, :rq, :a, :an, :b, :bn, :wldw, :je, :fkje, :skje)",
                {{"kind", v.at(0)}, {"dh", QStringLiteral("M%1").arg(++number)}, {"rq", v.at(1)}, {"a", v.at(2)},
                 {"an", QStringLiteral("帐户") + v.at(2)}, {"b", to}, {"bn", to.isEmpty() ? QString() : QStringLiteral("帐户") + to},
                 {"wldw", QStringLiteral("往来%1").arg(++place)}, {"je", v.at(4).toDouble()},
                 {"fkje", v.at(5).toDouble()}, {"skje", v.at(6).toDouble()}});
    }
}

// One account's figures over a period: qcje is the opening, bqsrje the income, bqzcje the expense
// and qmye the closing, with qmye = qcje + bqsrje - bqzcje.
struct Balance {
    double qcje = 0, bqsrje = 0, bqzcje = 0, qmye = 0;
    bool found = false;
};

// The summary's row of the account (zeros when it is not listed).
Balance summaryRow(const QString& from, const QString& to, const QString& account, const QString& chosen = {})
{
    Query r(dm->ADOConnection1);
    // The query is opened with the report's columns first, because the builder is handed an
    // already open row set to fill.
    r.open(AccountSummaryColumns());
    BuildAccountSummary(&r, from, to, chosen);
    Balance b;
    if (r.locate("yhzhid", account))
        b = {r.field("qcje").asFloat(), r.field("bqsrje").asFloat(), r.field("bqzcje").asFloat(),
             r.field("qmye").asFloat(), true};
    return b;
}

// The summary's rows as "yhzhid|yhzh|qcje|bqsrje|bqzcje|qmye".
QStringList summary(const QString& from, const QString& to, const QString& chosen = {})
{
    // Takes the whole report, its 合计 row included, in the order the builder left it, so a
    // comparison also checks the sorting.
    Query r(dm->ADOConnection1);
    r.open(AccountSummaryColumns());
    BuildAccountSummary(&r, from, to, chosen);
    QStringList rows;
    for (r.first(); !r.eof(); r.next())
        rows << QStringList{r.str("yhzhid"), r.str("yhzh"), number(r.field("qcje").asFloat()),
                            number(r.field("bqsrje").asFloat()), number(r.field("bqzcje").asFloat()),
                            number(r.field("qmye").asFloat())}
                    .join(QLatin1Char('|'));
    return rows;
}

// The statement's rows as "djlx|zy|srje|zcje|ye|wldw".
QStringList ledger(const QString& from, const QString& to, const QString& account)
{
    Query r(dm->ADOConnection1);
    r.open(AccountDetailColumns());
    BuildAccountDetail(&r, from, to, account);
    // The reading order is the thing under test: ye is a running balance and means something only
    // next to the row above it.
    QStringList rows;
    for (r.first(); !r.eof(); r.next())
        rows << QStringList{r.str("djlx"), r.str("zy"), number(r.field("srje").asFloat()),
                            number(r.field("zcje").asFloat()), number(r.field("ye").asFloat()),
                            r.str("wldw")}
                    .join(QLatin1Char('|'));
    return rows;
}
} // namespace

// The tests go from one account and one document kind, through mixed periods and the listing
// rules, to a cross-check on the demo data where no figures are known beforehand.
class AccountLedgerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Account 01 in December, one kind that moves money at a time: the summary's opening, income
    // and expense, its closing the sum of them, the statement's opening and total the same, the
    // statement's rows adding up to its total, and January opening where December closed.
    void balancesAgree_data()
    {
        QTest::addColumn<QString>("documents");
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("expense");
        // Dated inside December, yet expected wholly in the opening with no income: kind 04 is
        // taken without regard to its date.
        QTest::newRow("opening balance, whatever its date") << "04 2026-12-20 01 - 1000 0 0" << 1000.0 << 0.0 << 0.0;
        // The amounts differ on purpose, so the wrong column shows up: of je 3000 and fkje 60 only
        // the 60 paid is expense.
        QTest::newRow("order deposit paid") << "05 2026-12-05 01 - 3000 60 0" << 0.0 << 0.0 << 60.0;
        QTest::newRow("receipt paid on the spot, on the from-date") << "06 2026-12-01 01 - 900 300 0" << 0.0 << 0.0 << 300.0;
        // A refund from a supplier lowers the expense instead of raising the income, hence -50
        // there and a closing of 50.
        QTest::newRow("return refunded, on the to-date") << "07 2026-12-31 01 - 200 50 0" << 0.0 << 0.0 << -50.0;
        QTest::newRow("purchase payment") << "08 2026-12-15 01 - 520 500 0" << 0.0 << 0.0 << 500.0;
        QTest::newRow("sales order deposit") << "09 2026-12-03 01 - 2000 0 80" << 0.0 << 80.0 << 0.0;
        QTest::newRow("delivery paid on the spot") << "10 2026-12-04 01 - 0 0 200" << 0.0 << 200.0 << 0.0;
        QTest::newRow("sales return refunded") << "11 2026-12-06 01 - 0 0 30" << 0.0 << -30.0 << 0.0;
        QTest::newRow("collection") << "12 2026-12-07 01 - 0 0 400" << 0.0 << 400.0 << 0.0;
        QTest::newRow("other income") << "20 2026-12-08 01 - 150 0 0" << 0.0 << 150.0 << 0.0;
        QTest::newRow("other expense") << "21 2026-12-09 01 - 70 0 0" << 0.0 << 0.0 << 70.0;
        QTest::newRow("other receipt") << "26 2026-12-10 01 - 90 0 0" << 0.0 << 90.0 << 0.0;
        QTest::newRow("other payment") << "27 2026-12-11 01 - 40 0 0" << 0.0 << 0.0 << 40.0;
        // Transfers use je and look at both account columns: the same 100 is expense for yhzhid
        // and income for yhzhid1. When both are 01 it counts on each side and the balance stays
        // put.
        QTest::newRow("transfer out") << "22 2026-12-12 01 02 100 0 0" << 0.0 << 0.0 << 100.0;
        QTest::newRow("transfer in") << "22 2026-12-12 02 01 100 0 0" << 0.0 << 100.0 << 0.0;
        QTest::newRow("transfer to itself") << "22 2026-12-12 01 01 100 0 0" << 0.0 << 100.0 << 100.0;
        QTest::newRow("retail sale moves nothing") << "13 2026-12-13 01 - 55 0 55; 23 2026-12-13 01 - 5 0 5" << 0.0 << 0.0 << 0.0;
        // The opening is 100 - 40 + 25 = 85 from the November documents. The 999 of January must
        // show up neither in December nor in the opening of January 1.
        QTest::newRow("before and after the period")
            << "20 2026-11-30 01 - 100 0 0; 21 2026-11-15 01 - 40 0 0; 22 2026-11-20 02 01 25 0 0;"
               " 20 2027-01-02 01 - 999 0 0; 10 2026-12-02 01 - 0 0 10"
            << 85.0 << 10.0 << 0.0;
        // Opening: 1000 - 100 + 300 = 1200. Income: 200.5 - 30 + 150 + 40 + 90 = 450.5. Expense:
        // 300 + 60 - 50 + 500 + 70 + 100 + 40 = 1020. The closing is therefore 630.5.
        QTest::newRow("a year of everything")
            << "04 2026-01-01 01 - 1000 0 0; 06 2026-11-20 01 - 500 100 0; 12 2026-11-25 01 - 0 0 300;"
               " 06 2026-12-01 01 - 900 300 0; 05 2026-12-05 01 - 3000 60 0; 07 2026-12-10 01 - 200 50 0;"
               " 08 2026-12-15 01 - 520 500 0; 10 2026-12-16 01 - 0 0 200.5; 11 2026-12-17 01 - 0 0 30;"
               " 20 2026-12-18 01 - 150 0 0; 21 2026-12-19 01 - 70 0 0; 22 2026-12-20 01 02 100 0 0;"
               " 22 2026-12-21 02 01 40 0 0; 26 2026-12-22 01 - 90 0 0; 27 2026-12-31 01 - 40 0 0"
            << 1200.0 << 450.5 << 1020.0;
        // Each document counts to the cent, in the statement and in the summary alike.
        QTest::newRow("amounts of three decimals")
            << "04 2026-01-01 01 - 4755.504 0 0; 20 2026-12-08 01 - 33.333 0 0; 20 2026-12-09 01 - 33.333 0 0"
            << 4755.5 << 66.66 << 0.0;
        // Each document is rounded before adding: 0.005 twice gives 0.01 + 0.01 = 0.02, where
        // rounding the sum would give 0.01. As doubles 1.115 and 2.675 lie just below the half
        // cent, so plain binary rounding would yield 1.11 and 2.67 instead of 1.12 and 2.68.
        QTest::newRow("three decimals before the period and on both sides")
            << "20 2026-11-29 01 - 0.005 0 0; 20 2026-11-30 01 - 0.005 0 0; 21 2026-12-05 01 - 1.115 0 0;"
               " 10 2026-12-06 01 - 0 0 2.675; 11 2026-12-07 01 - 0 0 0.004"
            << 0.02 << 2.68 << 1.12;
    }
    void balancesAgree()
    {
        QFETCH(QString, documents);
        QFETCH(double, opening);
        QFETCH(double, income);
        QFETCH(double, expense);
        TestAccountSet set;
        set.db().exec("insert into yhzh (bh, mc) values ('01', '现金'), ('02', '工商银行')");
        insertDocuments(set.db(), documents);
        // Money on a third account inside the period must leave every figure of account 01
        // unchanged.
        insertDocuments(set.db(), "20 2026-12-02 03 - 777 0 0");
        const double closing = opening + income - expense;

        // The account's row has to be the same whether the summary covers all accounts or only
        // this one.
        for (const QString& chosen : {QString(), QStringLiteral("01")}) {
            const Balance december = summaryRow(kFrom, kTo, "01", chosen);
            QCOMPARE(december.qcje, opening);
            QCOMPARE(december.bqsrje, income);
            QCOMPARE(december.bqzcje, expense);
            QCOMPARE(december.qmye, closing);
        }

        const QStringList rows = ledger(kFrom, kTo, "01");
        // QString::number without a precision prints six significant digits. The expected figures
        // fit, such as 4822.16; a new data row with a larger amount, say 12345.67, would need
        // number() here.
        QCOMPARE(rows.first(), QStringList({"", "上期结余", "0", "0", QString::number(opening), ""}).join('|'));
        QCOMPARE(rows.last(), QStringList({"", "合计", QString::number(income), QString::number(expense),
                                           QString::number(closing), ""})
                                  .join('|'));
        double srje = 0, zcje = 0, balance = opening;
        // Skips the opening and total rows. What remains is re-added from the opening, so an error
        // in one row's ye is caught at that row and not just in the total.
        for (const QString& row : rows.mid(1, rows.size() - 2)) {
            const QStringList v = row.split('|');
            srje += v.at(2).toDouble();
            zcje += v.at(3).toDouble();
            balance += v.at(2).toDouble() - v.at(3).toDouble();
            QCOMPARE(v.at(4).toDouble(), balance);
        }
        QCOMPARE(srje, income);
        QCOMPARE(zcje, expense);

        // The next period's opening must equal this closing, both through the summary and through
        // AccountOpening directly; a document on December 31 that either side missed or counted
        // twice would break it.
        const Balance january = summaryRow("2027-01-01", "2027-01-31", "01", "01");
        QCOMPARE(january.qcje, closing);
        QCOMPARE(AccountOpening("2027-01-01", "01"), closing);
        // Starting at -1 makes an output that was left unset fail even where the expected amount
        // is 0.
        double inc = -1, exp = -1;
        AccountMovement(kFrom, kTo, "01", inc, exp);
        QCOMPARE(inc, income);
        QCOMPARE(exp, expense);
    }

    // The statement's rows in date order, labelled by kind, refunds as negative amounts in the
    // column of their kind, a transfer to the account itself on both sides, the partner copied; an
    // opening balance is never a row. No account, no documents.
    void statementRows()
    {
        TestAccountSet set;
        // Given out of date order on purpose: the sales return of December 2 comes third in the
        // text but must be the first document row.
        insertDocuments(set.db(), "04 2026-12-25 01 - 500 0 0; 07 2026-12-03 01 - 200 50 0; 11 2026-12-02 01 - 0 0 30;"
                                  " 22 2026-12-04 01 02 100 0 0; 22 2026-12-05 02 01 40 0 0; 22 2026-12-06 01 01 10 0 0;"
                                  " 13 2026-12-06 01 - 9 0 9; 10 2026-12-07 02 - 0 0 70");
        QStringList got = ledger(kFrom, kTo, "01");
        // Cuts off the partner, which is checked separately below, to keep the expected rows
        // short.
        for (QString& row : got)
            row = row.section('|', 0, 4);
        // The balance runs 500 - 30 = 470, + 50 = 520, - 100 = 420, + 40 = 460, - 10 = 450, + 10 =
        // 460. The total row nets the refunds: -30 + 40 + 10 = 20 income and -50 + 100 + 10 = 60
        // expense.
        QCOMPARE(got, QStringList({"|上期结余|0|0|500", "11|销售退货付款|-30|0|470", "07|采购退货收款|0|-50|520",
                                   "22|银行帐户转出|0|100|420", "22|银行帐户转入|40|0|460", "22|银行帐户转出|0|10|450",
                                   "22|银行帐户转入|10|0|460", "|合计|20|60|460"}));
        QCOMPARE(ledger(kFrom, kTo, "01").at(1).section('|', 5), QStringLiteral("往来3"));
        QCOMPARE(ledger(kFrom, kTo, "02"),
                 QStringList({"|上期结余|0|0|0|", "22|银行帐户转入|100|0|100|往来4", "22|银行帐户转出|0|40|60|往来5",
                              "10|销售收款|70|0|130|往来8", "|合计|170|40|130|"}));
        // An empty code must not be read as "every account", as it is in the summary; it gives
        // just the opening and total rows, like an unknown code.
        QCOMPARE(ledger(kFrom, kTo, ""), QStringList({"|上期结余|0|0|0|", "|合计|0|0|0|"}));
        QCOMPARE(ledger(kFrom, kTo, "09"), QStringList({"|上期结余|0|0|0|", "|合计|0|0|0|"}));
    }

    // Which accounts the summary lists, keyed by code with the account file's current name, and its
    // total row.
    void summaryListing_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("every account: a to-account too, a retail-only account not")
            << QString()
            << QStringList{"01|现金|100|0|25|75", "02|工商银行|0|25|0|25", "|合计|100|25|25|100"};
        QTest::newRow("the to-account alone") << "02" << QStringList{"02|工商银行|0|25|0|25", "|合计|0|25|0|25"};
        // Chosen by itself, the account is listed with zeros, although the list of every account
        // leaves it out.
        QTest::newRow("an account with retail sales only") << "03" << QStringList{"03|零售帐户|0|0|0|0", "|合计|0|0|0|0"};
        QTest::newRow("an account with no documents") << "04" << QStringList{"|合计|0|0|0|0"};
        QTest::newRow("an account named only after the to-date") << "05" << QStringList{"|合计|0|0|0|0"};
    }
    void summaryListing()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, rows);
        TestAccountSet set;
        set.db().exec("insert into yhzh (bh, mc) values ('01', '现金'), ('02', '工商银行'), ('03', '零售帐户'),"
                      " ('04', '空帐户'), ('05', '新帐户')");
        // Account 01 is spelled two ways on its documents; its file names it 现金.
        insertDocuments(set.db(), "04 2026-06-01 01 - 100 0 0; 22 2026-12-10 01 02 25 0 0; 13 2026-12-11 03 - 9 0 9;"
                                  " 20 2027-01-05 05 - 10 0 0");
        // Afterwards account 01 is called 帐户01 on its opening document and 现金柜 on its transfer.
        // Grouping by name would split it into two rows.
        set.db().exec("update ywhz set yhzh = '现金柜' where djlx = '22'");
        QCOMPARE(summary(kFrom, kTo, chosen), rows);
    }

    // Every account of the demo set on both back ends: the statement closes where the summary does,
    // and opening plus income less expense is the closing, over the year and over one month.
    void demoAccountsAgree()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        Query accounts(&set.db());
        accounts.open("select bh from yhzh order by bh");
        // Without accounts the loops below would check nothing and still pass.
        QVERIFY(accounts.recordCount() > 0);
        // Over December the earlier months move into the opening, so the same documents are tested
        // on both sides of the from-date.
        const QList<QPair<QString, QString>> periods{{"2026-01-01", "2026-12-31"}, {"2026-12-01", "2026-12-31"}};
        int moving = 0;
        for (const auto& [from, to] : periods) {
            for (accounts.first(); !accounts.eof(); accounts.next()) {
                const QString code = accounts.str("bh");
                const Balance b = summaryRow(from, to, code, code);
                // Sums of doubles may differ in the last bits, so anything under half a cent
                // counts as equal.
                QVERIFY2(qAbs(b.qcje + b.bqsrje - b.bqzcje - b.qmye) < 0.005, qPrintable(code));
                const QStringList rows = ledger(from, to, code);
                QCOMPARE(rows.first().section('|', 4, 4).toDouble(), b.qcje);
                QCOMPARE(rows.last().section('|', 2, 2).toDouble(), b.bqsrje);
                QCOMPARE(rows.last().section('|', 3, 3).toDouble(), b.bqzcje);
                QCOMPARE(rows.last().section('|', 4, 4).toDouble(), b.qmye);
                // More than the opening and total rows means that at least one document was
                // listed.
                if (rows.size() > 2)
                    ++moving;
            }
        }
        // The demo moves money through its accounts.
        QVERIFY(moving > 0);
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp and has no
// header of its own for moc.
LC_TEST(AccountLedgerTest)
#include "AccountLedgerTest.moc"

/*
 * Drives PosSession the way a counter would and checks what ends up in the database. Most tests
 * build a fresh TestAccountSet, add the masters, start one or more sales, scan, suspend, resume or
 * pay, then compare stored headers, lines and stock as plain values. Two counters on one
 * connection, a second connection and a writing thread cover the races over a sale or its number.
 * The last sale tests close the connection or kill a child process to show that a suspended sale
 * is already in the database. The account set has to exist before a counter, because the counters'
 * datasets use its connection.
 */
#include "PosFixture.h"
#include "DbError.h"
#include "GlobalState.h"
#include "Query.h"
#include "Stock.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <thread>
#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>

LC_BOTH_BACKENDS

using namespace PosFixture;

namespace {

// A counter of its own: its datasets on the account set's connection.
struct Counter {
    // The two datasets must be declared before the session: it is constructed with their
    // addresses, and members are built in declaration order and destroyed in reverse.
    Query header{dm->ADOConnection1};
    Query lines{dm->ADOConnection1};
    PosSession session{&header, &lines};
    // Starting a sale here gives the counter its header and number at once, so a case can scan
    // immediately and read the number from header "dh".
    Counter() { session.startSale(); }
};

using Steps = std::function<void(Counter& a, Counter& b, QStringList& said)>;

// Keeps refusals only. An accepted step adds nothing, so the list that a case collects is the
// sequence of refusal messages in the order they came up.
void note(QStringList& said, const PosSession::Outcome& o)
{
    if (!o.ok)
        said << o.message;
}

// One scenario with the state expected after its steps. The stock fields are for A1 and A2 in
// warehouse C1; the cases start from 10 and 5, so a case that sells nothing expects 10 and 5
// again.
struct SaleCase {
    const char* name;
    Steps steps;
    QStringList headers;  // stored "dh kind gb je"
    QStringList lines;    // stored "dh bh sl dj zk je"
    int stockA1;
    int stockA2;
    QStringList said;
};

// The first two sale numbers in a fresh account set. Cases use them to name a suspended sale and
// to check which number a counter shows next.
const QString ls1 = QStringLiteral("LS2026120001");
const QString ls2 = QStringLiteral("LS2026120002");

// Builds the whole table anew on each call. sales_data() and sales() both call it and meet only
// through the index, so the order must be the same each time. A QCOMPARE or QVERIFY that fails
// inside a lambda leaves just that lambda.
QList<SaleCase> saleCases()
{
    return {
        {"scan by code and by barcode, pay over",
         [](Counter& a, Counter&, QStringList& said) {
             note(said, a.session.addGoods(" A1 "));
             note(said, a.session.addGoods("6902"));
             // Due is 50 for A1 plus 12.5 for A2, which barcode 6902 found, so 100 gives back
             // 37.5.
             QCOMPARE(a.session.change("100"), 37.5);
             QVERIFY(a.session.pay("100"));
         },
         {"LS2026120001 13 0 62.5"}, {"LS2026120001 A1 1 50 100 50", "LS2026120001 A2 1 12.5 100 12.5"}, 9, 4, {}},
        {"a code that is also a barcode finds the goods with that code; a repeated scan is a second line",
         [](Counter& a, Counter&, QStringList& said) {
             note(said, a.session.addGoods("A1"));
             note(said, a.session.addGoods("A1"));
             QVERIFY(a.session.pay("100"));
         },
         {"LS2026120001 13 0 100"}, {"LS2026120001 A1 1 50 100 50", "LS2026120001 A1 1 50 100 50"}, 8, 5, {}},
        {"quantity and discount, paid exactly; the entry returns to 1 and 100",
         [](Counter& a, Counter&, QStringList& said) {
             // Quantity and discount are entered before the scan and apply to that line alone: 3 x
             // 50 at 90 percent is 135. Stock of A1 falls from 10 to 7.
             note(said, a.session.setQuantity("3"));
             note(said, a.session.setDiscount("90"));
             note(said, a.session.addGoods("6901"));
             QCOMPARE(a.session.quantity(), 1);
             QCOMPARE(a.session.discount(), 100);
             QVERIFY(a.session.pay("135"));
         },
         {"LS2026120001 13 0 135"}, {"LS2026120001 A1 3 50 90 135"}, 7, 5, {}},
        {"a typed price, and a goods without one",
         [](Counter& a, Counter&, QStringList& said) {
             // The first scan is refused because A4 has no price of its own. With 45.5 typed
             // beforehand the same scan goes through, so one refusal and one line are expected.
             note(said, a.session.addGoods("A4"));
             note(said, a.session.setPrice("45.5"));
             note(said, a.session.addGoods("A4"));
             QVERIFY(a.session.pay("45.5"));
         },
         {"LS2026120001 13 0 45.5"}, {"LS2026120001 A4 1 45.5 100 45.5"}, 10, 5, {"单价不能为0！"}},
        {"more than the stock, an unknown code, a short payment: nothing stored",
         [](Counter& a, Counter&, QStringList& said) {
             // 11 is one more than the stock of 10. The quantity goes back to 1 by hand before the
             // good scan, which leaves 50 due: 49.99 and an empty tender both fall short and pay()
             // returns false without storing a header.
             note(said, a.session.setQuantity("11"));
             note(said, a.session.addGoods("A1"));
             note(said, a.session.addGoods("X9"));
             note(said, a.session.setQuantity("1"));
             note(said, a.session.addGoods("A1"));
             QVERIFY(!a.session.pay("49.99"));
             QVERIFY(!a.session.pay(""));
         },
         {}, {}, 10, 5, {"库存不足，不能出库 ！", "没有检索到指定商品！"}},
        {"a return: no stock check, stored as kind 23, the next sale is a sale again",
         [](Counter& a, Counter&, QStringList& said) {
             // A return of 12 passes although only 10 are in stock, and raises the stock to 22. It
             // is stored under an LT number, so the sale that follows still shows the first LS
             // number.
             QVERIFY(a.session.switchMode());
             note(said, a.session.setQuantity("12"));
             note(said, a.session.addGoods("A1"));
             QVERIFY(a.session.pay("600"));
             QCOMPARE(a.session.mode(), PosSession::Mode::Sale);
             QCOMPARE(a.header.str("dh"), ls1);
         },
         {"LT2026120001 23 0 600"}, {"LT2026120001 A1 12 50 100 600"}, 22, 5, {}},
        {"suspended on one counter, resumed, changed and paid on another",
         [](Counter& a, Counter& b, QStringList& said) {
             note(said, a.session.addGoods("A1"));
             note(said, a.session.addGoods("A2"));
             a.session.suspend();
             // Suspending stores the sale under the first number and puts the counter on an empty
             // sale with the second one.
             QCOMPARE(a.header.str("dh"), ls2);
             QCOMPARE(a.session.lineCount(), 0);
             note(said, b.session.resume(ls1));
             // Lines count from 1, so this removes A1 and leaves A2. Two A1 are then added: 12.5 +
             // 100 = 112.5 due, and the stock ends at 8 and 4.
             QVERIFY(b.session.deleteLine(1));
             note(said, b.session.setQuantity("2"));
             note(said, b.session.addGoods("A1"));
             QVERIFY(b.session.pay("200"));
         },
         {"LS2026120001 13 0 112.5"}, {"LS2026120001 A2 1 12.5 100 12.5", "LS2026120001 A1 2 50 100 100"}, 8, 4, {}},
        {"a suspended sale takes its stock until deleted",
         [](Counter& a, Counter&, QStringList& said) {
             note(said, a.session.setQuantity("4"));
             note(said, a.session.addGoods("A1"));
             a.session.suspend();
             // The four suspended pieces are already missing from the stock, 10 - 4 = 6. Deleting
             // the suspended sale brings it back to 10.
             QCOMPARE(CurrentStock("bh", "A1", "C1"), 6);
             PosSession::deleteSuspended(*dm->ADOConnection1, ls1);
         },
         {}, {}, 10, 5, {}},
        {"two counters resume one suspended sale: the second payment is refused",
         [](Counter& a, Counter& b, QStringList& said) {
             note(said, a.session.addGoods("A1"));
             a.session.suspend();
             // Resuming does not reserve the sale: both counters get it, and the conflict shows
             // only when the second one writes.
             note(said, a.session.resume(ls1));
             note(said, b.session.resume(ls1));
             note(said, b.session.addGoods("A2"));
             QVERIFY(b.session.pay("100"));
             note(said, a.session.addGoods("A1"));
             // The refusal arrives as a DbError, not as a false result. If nothing were thrown,
             // its message would be absent from said and the comparison in sales() would fail.
             try {
                 a.session.pay("100");
             } catch (const DbError& e) {
                 said << e.message();
             }
             QCOMPARE(a.session.lineCount(), 2);  // the sale stays on the counter
             // The sale has been paid, so it can no longer be resumed. This gives the second of
             // the two expected messages, this time as an Outcome.
             note(said, a.session.resume(ls1));
         },
         {"LS2026120001 13 0 62.5"}, {"LS2026120001 A1 1 50 100 50", "LS2026120001 A2 1 12.5 100 12.5"}, 9, 4,
         {PosSession::stateChanged(), PosSession::stateChanged()}},
        {"two counters with the same number: the later one stores the next",
         [](Counter& a, Counter& b, QStringList& said) {
             // Both counters show the first number because starting a sale stores nothing. The one
             // that pays first keeps it, and the other is moved on to the second number at
             // payment.
             QCOMPARE(b.header.str("dh"), a.header.str("dh"));
             note(said, b.session.addGoods("A2"));
             QVERIFY(b.session.pay("20"));
             note(said, a.session.addGoods("A1"));
             QVERIFY(a.session.pay("50"));
         },
         {"LS2026120001 13 0 12.5", "LS2026120002 13 0 50"},
         {"LS2026120001 A2 1 12.5 100 12.5", "LS2026120002 A1 1 50 100 50"}, 9, 4, {}},
        {"F7 drops the unsaved lines; deleting the sale on the counter is refused by the list",
         [](Counter& a, Counter&, QStringList& said) {
             note(said, a.session.addGoods("A1"));
             // The dropped lines were never stored, so the sale keeps its number: the A2 sale is
             // saved under the first one. With no lines left, deleteLine(1) returns false.
             a.session.cancelLines();
             QCOMPARE(a.session.lineCount(), 0);
             QVERIFY(!a.session.deleteLine(1));
             note(said, a.session.addGoods("A2"));
             QVERIFY(a.session.pay("12.5"));
         },
         {"LS2026120001 13 0 12.5"}, {"LS2026120001 A2 1 12.5 100 12.5"}, 10, 4, {}},
        {"a sale another counter paid meanwhile: the refused counter gives it up and goes on with a new one",
         [](Counter& a, Counter& b, QStringList& said) {
             note(said, a.session.addGoods("A1"));
             a.session.suspend();
             QVERIFY(!a.session.giveUpTakenOver());  // nothing refused: nothing given up
             QCOMPARE(a.header.str("dh"), ls2);
             note(said, a.session.resume(ls1));
             note(said, b.session.resume(ls1));
             QVERIFY(b.session.pay("50"));
             try {
                 a.session.pay("50");
             } catch (const DbError& e) {
                 said << e.message();
             }
             // The refused payment leaves the session marked as taken over. giveUpTakenOver()
             // clears the mark and the lines and starts a new sale, which gets the second number
             // since only the first is stored.
             QVERIFY(a.session.takenOver());
             QVERIFY(a.session.giveUpTakenOver());
             QVERIFY(!a.session.takenOver());
             QCOMPARE(a.session.lineCount(), 0);
             QCOMPARE(a.session.mode(), PosSession::Mode::Sale);
             QCOMPARE(a.header.str("dh"), ls2);
             note(said, a.session.addGoods("A2"));
             QVERIFY(a.session.pay("12.5"));
         },
         {"LS2026120001 13 0 50", "LS2026120002 13 0 12.5"},
         {"LS2026120001 A1 1 50 100 50", "LS2026120002 A2 1 12.5 100 12.5"}, 9, 4, {PosSession::stateChanged()}},
        {"a sale another counter changed and suspended again meanwhile is not written over",
         [](Counter& a, Counter& b, QStringList& said) {
             note(said, a.session.addGoods("A1"));
             a.session.suspend();
             note(said, a.session.resume(ls1));
             note(said, b.session.resume(ls1));
             // After this change the sale is suspended again, so it looks just as available as
             // when the first counter resumed it. Its write must still be refused, or it would
             // wipe out the new bz value, which is read back below.
             b.header.setValue("bz", "张先生的");
             b.session.suspend();
             try {
                 a.session.suspend();
             } catch (const DbError& e) {
                 said << e.message();
             }
             QVERIFY(a.session.giveUpTakenOver());
             note(said, a.session.resume(ls1));
             QCOMPARE(a.header.str("bz"), QString("张先生的"));
             QVERIFY(a.session.pay("50"));
         },
         {"LS2026120001 13 0 50"}, {"LS2026120001 A1 1 50 100 50"}, 9, 5, {PosSession::stateChanged()}},
    };
}
} // namespace

class PosSessionTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // A row carries only the position of its case; sales() fetches the case itself from a new
    // list.
    void sales_data()
    {
        QTest::addColumn<int>("index");
        const QList<SaleCase> cases = saleCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases.at(i).name) << i;
    }
    void sales()
    {
        QFETCH(int, index);
        const SaleCase c = saleCases().at(index);
        TestAccountSet set;
        // The masters go in before the counters, whose constructors already start a sale and fill
        // its header with defaults.
        addMasters(set.db());
        Counter a;
        Counter b;
        QStringList said;
        c.steps(a, b, said);
        // A failed check inside the steps returns from the lambda only, so the failure has to be
        // asked for here. Otherwise the comparisons below would add errors that merely follow from
        // the first.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(said, c.said);
        QCOMPARE(storedHeaders(set.db()), c.headers);
        QCOMPARE(storedLines(set.db()), c.lines);
        QCOMPARE(CurrentStock("bh", "A1", "C1"), c.stockA1);
        QCOMPARE(CurrentStock("bh", "A2", "C1"), c.stockA2);
    }

    // The entry keys with their right on and off.
    void entryValues_data()
    {
        // An empty said means the entry is accepted, and value is what the session holds
        // afterwards. Refused entries leave the starting values in place: quantity 1, discount
        // 100, price 0.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::addColumn<double>("value");
        const QString noRight = PosSession::noRight();
        QTest::newRow("quantity") << "qty" << true << "5" << "" << 5.0;
        // Zero and negative quantities are accepted as entries; a fraction or an empty text is
        // not.
        QTest::newRow("quantity 0") << "qty" << true << "0" << "" << 0.0;
        QTest::newRow("quantity -2") << "qty" << true << "-2" << "" << -2.0;
        QTest::newRow("quantity 1.5") << "qty" << true << "1.5" << "请输入正确的数量！" << 1.0;
        QTest::newRow("quantity empty") << "qty" << true << "" << "请输入正确的数量！" << 1.0;
        QTest::newRow("quantity without the right") << "qty" << false << "5" << noRight << 1.0;
        // Discounts run from 1 to 100 with both ends accepted, so the rows for 0 and 101 sit just
        // outside.
        QTest::newRow("discount 1") << "zk" << true << "1" << "" << 1.0;
        QTest::newRow("discount 100") << "zk" << true << "100" << "" << 100.0;
        QTest::newRow("discount 0") << "zk" << true << "0" << "请输入正确的折扣！" << 100.0;
        QTest::newRow("discount 101") << "zk" << true << "101" << "请输入正确的折扣！" << 100.0;
        QTest::newRow("discount without the right") << "zk" << false << "90" << noRight << 100.0;
        QTest::newRow("price") << "dj" << true << "12.35" << "" << 12.35;
        QTest::newRow("price 1.2.3") << "dj" << true << "1.2.3" << "请输入正确的单价！" << 0.0;
        QTest::newRow("price without the right") << "dj" << false << "9" << noRight << 0.0;
    }
    void entryValues()
    {
        QFETCH(QString, key);
        QFETCH(bool, allowed);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        QFETCH(double, value);
        TestAccountSet set;
        addMasters(set.db());
        Counter a;
        // Set after the counter has started its sale. Rows with and without the right expect
        // different results from the same start, so the setters must go by the value at the time
        // of the key.
        G.PosAllowQtyChange = G.PosAllowDiscountChange = G.PosAllowPriceChange = allowed;
        PosSession::Outcome o;
        double now = 0;
        if (key == "qty") {
            o = a.session.setQuantity(typed);
            now = a.session.quantity();
        } else if (key == "zk") {
            o = a.session.setDiscount(typed);
            now = a.session.discount();
        } else {
            o = a.session.setPrice(typed);
            now = a.session.price();
        }
        // An accepted outcome counts as an empty text, whatever its message holds.
        QCOMPARE(o.ok ? QString() : o.message, said);
        QCOMPARE(now, value);
    }

    // Tender against the amount due, compared in cents.
    void payment_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("tender");
        QTest::addColumn<bool>("pays");
        QTest::newRow("10.00 with 10") << QStringList{"A1"} << "10" << "10" << true;
        QTest::newRow("10.00 with 9.99") << QStringList{"A1"} << "10" << "9.99" << false;
        QTest::newRow("10.00 with nothing") << QStringList{"A1"} << "10" << "" << false;
        // As doubles, 0.1 + 0.1 + 0.1 is slightly more than 0.3, so a plain comparison would
        // refuse the exact tender. In cents it is 30 against 30.
        QTest::newRow("3 x 0.10 with 0.30") << QStringList{"A1", "A1", "A1"} << "0.1" << "0.30" << true;
        // With no lines nothing is due, so a tender of 0 pays and one header is stored. An empty
        // tender, as in the row for "nothing", does not count as 0.
        QTest::newRow("no lines with 0") << QStringList{} << "10" << "0" << true;
    }
    void payment()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, price);
        QFETCH(QString, tender);
        QFETCH(bool, pays);
        TestAccountSet set;
        addMasters(set.db());
        Counter a;
        for (const QString& code : codes) {
            // The price is typed before every scan, so each line is charged at the row's price
            // instead of the 50 stored for A1.
            QVERIFY(a.session.setPrice(price).ok);
            QVERIFY(a.session.addGoods(code).ok);
        }
        QCOMPARE(a.session.pay(tender), pays);
        QCOMPARE(set.db().scalar("select count(*) from ywhz where djlx = '13'").toInt(), pays ? 1 : 0);
    }

    // Every key needs customer, warehouse and account, asked in that order.
    void headerCheck()
    {
        TestAccountSet set;
        addMasters(set.db());
        Counter a;
        QCOMPARE(a.session.headerCheck(), QString());
        // The fields are emptied in the reverse of the order they are asked in. Each new gap
        // therefore has to replace the previous message, which proves the order and not just the
        // three checks. The single space in the warehouse counts as empty.
        a.header.setValue("yhzhid", "");
        QCOMPARE(a.session.headerCheck(), QString("收款帐户不能为空！"));
        a.header.setValue("ckid", " ");
        QCOMPARE(a.session.headerCheck(), QString("仓库不能为空！"));
        a.header.setValue("wlid", "");
        QCOMPARE(a.session.headerCheck(), QString("单位不能为空！"));
        // A new sale takes the defaults again; without the right to return the switch is refused.
        G.PosAllowReturn = false;
        // The right is taken away in the global flag and in the settings row before the next sale
        // starts, so it is off in both places when startSale() runs.
        set.db().exec("update pospz set thxg = 0");
        QVERIFY(a.session.startSale());
        QCOMPARE(a.session.headerCheck(), QString());
        QCOMPARE(a.session.canSwitchMode().message, PosSession::noRight());
        QVERIFY(!a.session.switchMode());
    }

    // Counters on two workstations show the same next number and both take payment: each sale
    // is stored whole under a number of its own. A payment that meets another workstation's
    // sale being written under its number waits for it and takes the next free one.
    void countersOnTwoWorkstationsTakeTheNextFreeNumber()
    {
        TestAccountSet set;
        addMasters(set.db());
        // Declared after the account set and before the datasets that use it, so destruction runs
        // datasets first, then this connection, then the account set.
        const std::unique_ptr<Database> second = set.openSecondConnection();
        Counter a;
        Query secondHeader(second.get());
        Query secondLines(second.get());
        PosSession b(&secondHeader, &secondLines);
        QVERIFY(b.startSale());
        QCOMPARE(a.header.str("dh"), ls1);
        QCOMPARE(secondHeader.str("dh"), ls1);

        QVERIFY(b.setQuantity("2").ok);
        QVERIFY(b.addGoods("A2").ok);
        QVERIFY(a.session.addGoods("A1").ok);
        QVERIFY(b.pay("25"));
        QVERIFY(a.session.pay("50"));
        // The other workstation stored its sale as 1, so this one became 2 although its header had
        // shown 1. The counter now shows 3, the number the thread below occupies.
        QCOMPARE(a.header.str("dh"), QString("LS2026120003"));

        // A third workstation is writing its sale under that number while the first pays.
        QVERIFY(a.session.addGoods("A1").ok);
        // Set once both inserts are done but not committed. The main thread waits for it, so the
        // payment starts while number 3 is held by an open transaction.
        std::atomic<bool> holding{false};
        // The connection text is copied into the thread, which opens a connection of its own; the
        // rows must belong to a transaction separate from the paying counter's.
        std::thread other([&holding, text = set.connectionText()] {
            Database db;
            db.open(text);
            Transaction t(db);
            db.exec("insert into ywhz (dh, djlx, rq, wlid, ckid, yhzhid, gb, je) values"
                    " ('LS2026120003', '13', '2026-12-15', 'K1', 'C1', '01', 0, 12.5)");
            db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, zk, je) values"
                    " ('LS2026120003', '13', 'A2', '滤芯', 1, 12.5, 100, 12.5)");
            holding = true;
            // Keeps the transaction open long enough for the payment to run into it before the
            // commit.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            t.commit();
        });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The result is kept and a DbError caught so that join() is reached either way. Leaving
        // the function with the thread still joinable would end the whole program through
        // std::terminate.
        bool paid = false;
        try {
            paid = a.session.pay("50");
        } catch (const DbError& e) {
            QWARN(qPrintable(e.message()));
        }
        other.join();
        QVERIFY(paid);

        QCOMPARE(storedHeaders(set.db()), QStringList({"LS2026120001 13 0 25", "LS2026120002 13 0 50",
                                                       "LS2026120003 13 0 12.5", "LS2026120004 13 0 50"}));
        QCOMPARE(storedLines(set.db()),
                 QStringList({"LS2026120001 A2 2 12.5 100 25", "LS2026120002 A1 1 50 100 50",
                              "LS2026120003 A2 1 12.5 100 12.5", "LS2026120004 A1 1 50 100 50"}));
        // A1 was sold once as number 2 and once as number 4: 10 - 2 = 8. A2 lost 2 in number 1 and
        // 1 in the thread's sale: 5 - 3 = 2.
        QCOMPARE(CurrentStock("bh", "A1", "C1"), 8);
        QCOMPARE(CurrentStock("bh", "A2", "C1"), 2);
        // 25 + 50 + 12.5 + 50 = 137.5, so no sale was lost or stored twice.
        QCOMPARE(set.db().scalar("select sum(je) from ywhz where djlx = '13' and gb = 0").toDouble(), 137.5);
        QCOMPARE(a.header.str("dh"), QString("LS2026120005"));
    }

    // A sale suspended, the program gone without closing anything, the account set opened again:
    // the sale resumes whole and is paid.
    void suspendedSaleOutlivesTheProgram()
    {
        TestAccountSet set;
        addMasters(set.db());
        {
            // Allocated with new and never deleted, so no destructor gets a chance to store or
            // tidy up anything when the block ends.
            auto* header = new Query(dm->ADOConnection1);
            auto* lines = new Query(dm->ADOConnection1);
            auto* session = new PosSession(header, lines);
            QVERIFY(session->startSale());
            QVERIFY(session->setQuantity("2").ok);
            for (const char* code : {"A1", "6902", "A2"})
                QVERIFY(session->addGoods(code).ok);
            session->suspend();
            QVERIFY(session->addGoods("A1").ok);  // the next sale, never written
            // Nothing is cleaned up: the datasets are left as they are.
        }
        const QString connection = set.connectionText();
        // Closing and reopening the same connection stands for the restart. What the new counter
        // finds can only come from the database.
        dm->ADOConnection1->close();
        dm->ADOConnection1->open(connection);

        Counter again;
        Query list(dm->ADOConnection1);
        PosSession::loadSuspended(&list);
        // The list has one row per goods line, not per sale, so a single suspended sale of three
        // lines gives 3.
        QCOMPARE(list.recordCount(), 3);
        QCOMPARE(list.str("dh"), ls1);
        QVERIFY(again.session.resume(ls1).ok);
        QCOMPARE(again.session.lineCount(), 3);
        // The quantity of 2 applied to the first scan only: 2 x 50 for A1, then A2 twice at 12.5,
        // 125 in all. The unsaved A1 of the next sale is not in it.
        QCOMPARE(again.session.due(), 100 + 12.5 + 12.5);
        QVERIFY(again.session.pay("200"));
        QCOMPARE(storedHeaders(set.db()), QStringList{"LS2026120001 13 0 125"});
        PosSession::loadSuspended(&list);
        QCOMPARE(list.recordCount(), 0);
    }

    // The same with the program really killed: a second process opens the account set, suspends a
    // sale of three lines, starts the next sale and is killed where it stands; the sale resumes whole.
    void suspendedSaleOutlivesAKill()
    {
        // The same function runs in both processes. The variable is set only for the child, which
        // must branch off before a TestAccountSet is created.
        const QString childConnection = qEnvironmentVariable("LANCHUAN_POS_CHILD");
        if (!childConnection.isEmpty()) {
            // The killed program: no account set of its own, only the parent's.
            dm = new Tdm;
            dm->ADOConnection1->open(childConnection);
            // The child has no fixture to set up the login and work date, so they are filled in
            // before its counter starts a sale.
            G.LoginUserId = QStringLiteral("001");
            G.LoginUserName = QStringLiteral("系统管理员");
            G.WorkDate = QStringLiteral("2026-12-15");
            Counter counter;
            QVERIFY(counter.session.setQuantity("2").ok);
            for (const char* code : {"A1", "6902", "A2"})
                QVERIFY(counter.session.addGoods(code).ok);
            counter.session.suspend();
            QVERIFY(counter.session.addGoods("A1").ok);
            ::kill(::getpid(), SIGKILL);
        }
        TestAccountSet set;
        addMasters(set.db());
        const QString connection = set.connectionText();
        dm->ADOConnection1->close();  // the account set is the killed program's until it dies
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANCHUAN_POS_CHILD", connection);
        child.setProcessEnvironment(env);
        // The arguments name this class and this function, so the child runs nothing else.
        child.start(QCoreApplication::applicationFilePath(), {"PosSessionTest", "suspendedSaleOutlivesAKill"});
        QVERIFY(child.waitForFinished(60000));
        // Qt reports a process ended by a signal as CrashExit. If a check in the child failed
        // before the kill, it would return and exit normally, and the test would stop here.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        dm->ADOConnection1->open(connection);

        Counter again;
        Query list(dm->ADOConnection1);
        PosSession::loadSuspended(&list);
        QCOMPARE(list.recordCount(), 3);
        QCOMPARE(list.str("dh"), ls1);
        QVERIFY(again.session.resume(ls1).ok);
        QCOMPARE(again.session.lineCount(), 3);
        QCOMPARE(again.session.due(), 100 + 12.5 + 12.5);
        QVERIFY(again.session.pay("200"));
        QCOMPARE(storedHeaders(set.db()), QStringList{"LS2026120001 13 0 125"});
    }

    // The settings row: flags as 0/1, texts trimmed, a cleared name clears its code, an empty
    // table gets its row on the first save.
    void settings()
    {
        TestAccountSet set;
        Database& db = set.db();
        // With the table empty, the first save has to insert the row and the second has to update
        // it; the count of 1 below shows that no second row appears.
        db.exec("delete from pospz");
        // The customer and account the settings name are stored.
        StoreRecord(db, "wldw", "bh", {{"bh", "K1"}, {"mc", "零售客户"}});
        StoreRecord(db, "yhzh", "bh", {{"bh", "02"}, {"mc", "现金"}});
        PosSettings s;
        s.customerId = " K1 ";
        s.customerName = " 零售客户 ";
        s.warehouseId = "C1";
        // The code C1 is given without a name, so both warehouse columns are expected to be stored
        // empty.
        s.warehouseName = "";
        s.accountId = "02";
        s.accountName = "现金";
        s.allowQtyChange = s.allowReturn = true;
        PosSettings::save(db, s);
        PosSettings::save(db, s);
        QCOMPARE(db.scalar("select count(*) from pospz").toInt(), 1);
        Query q(&db);
        q.open("select * from pospz");
        QStringList row;
        for (const char* f : {"wlid", "wldw", "ckid", "ck", "yhzhid", "yhzh", "dwxg", "ckxg", "yhxg", "slxg", "zkxg", "djxg", "thxg"})
            row << q.str(f);
        // Only slxg and thxg are 1, matching the two rights set above, and the spaces around K1
        // and its name are gone.
        QCOMPARE(row.join('|'), QString("K1|零售客户|||02|现金|0|0|0|1|0|0|1"));
        const PosSettings back = PosSettings::load(db);
        QVERIFY(back.allowQtyChange && back.allowReturn && !back.allowPriceChange);
    }
};

LC_TEST(PosSessionTest)
#include "PosSessionTest.moc"

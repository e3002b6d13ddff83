#include "BoxKeys.h"
#include "CounterDesk.h"
#include "Desktop.h"
#include "Form.h"
#include "KeyFlow.h"
#include "OtherSeat.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WaitBox.h"
#include "WaitBoxWatch.h"
#include "Tfrm_gqd.h"
#include "Tfrm_lsd.h"
#include "Tfrm_lssk.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <functional>

LC_BOTH_BACKENDS
LC_ON_DESKTOP

// The retail counter on a desktop with a window manager, its keys typed at the X server by the
// test's keyboard, a process of its own, 0 to 30 ms apart: a goods code typed behind the Enter that
// resumes a suspended sale, behind the Enter that answers "没有检索到指定商品！" or "是否挂单？" and
// behind the Enter that pays (also when the payment waits for another workstation long enough for
// the wait box to come up, and keys are still being typed while the box is up) lands whole in the
// counter's code box, and its Enter puts the goods on the sale, round after round.
namespace {
const int kRounds = Desktop::bursts(10);
// The rounds of a payment that waits seconds: fewer, as each takes that long.
const int kWaitingRounds = Desktop::bursts(3);
// A goods item with a barcode of 13 digits, as a scanner reads it.
const QString kBarcode = QStringLiteral("6901234567892");

// A5 矿泉水 with the barcode kBarcode, plenty of it in stock.
void addBarcodedGoods(Database& db)
{
    db.exec("insert into spda (bh, spmc, dw, txm, xsdj, lxbm, lxmc) values ('A5', '矿泉水', '瓶', :txm, 2, '02', '配件')",
            {{"txm", kBarcode}});
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI202611010010', '14', '2026-11-01', 'C1', '门市库')");
    db.exec("insert into ywmx (dh, djlx, bh, mc, txm, sl, dj, je) values ('QI202611010010', '14', 'A5', 'A5', :txm, 1000, 1, 1000)",
            {{"txm", kBarcode}});
}

// Runs `round` `rounds` times in the counter shown modally, as the program shows it, and returns
// the rounds that went wrong, with what the sale held after each.
QStringList counterRounds(Tfrm_lsd* counter, const std::function<QString(int)>& round, int rounds = kRounds)
{
    QStringList wrong;
    const Modal::Hook previous = Modal::setHook({});
    QTimer::singleShot(0, counter, [&] {
        if (!Desktop::waitForKeyboard(counter)) {
            wrong << "the counter did not get the keyboard";
        } else {
            for (int i = 0; i < rounds && wrong.size() < 5; ++i) {
                const QString fault = round(i);
                if (!fault.isEmpty())
                    wrong << QStringLiteral("round %1: %2").arg(i).arg(fault);
            }
        }
        counter->done(0);
    });
    counter->exec();
    Modal::setHook(previous);
    return wrong;
}

// Waits until the sale holds `codes` and the code box is empty again; empty, or what went wrong.
QString expectSale(Tfrm_lsd* counter, const QString& codes)
{
    QTest::qWaitFor([&] { return saleCodes(counter) == codes && counter->DBEditEh5->text().isEmpty(); }, 5000);
    if (saleCodes(counter) != codes || !counter->DBEditEh5->text().isEmpty())
        return QStringLiteral("sale %1, code box \"%2\" focus %3 in %4 holding %5")
            .arg(saleCodes(counter), counter->DBEditEh5->text(),
                 QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none"),
                 QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName() : QStringLiteral("none"))
            .arg(KeyFlow::holding());
    return {};
}

// Cancels the sale on the counter (F7, 撤消本单 answered 是).
void cancelSale(Tfrm_lsd* counter, BoxKeys& boxes)
{
    if (counter->session().lineCount() == 0)
        return;
    boxes.queue("y");
    Desktop::typeFromKeyboard(Desktop::functionKey(7));
    QTest::qWaitFor([&] { return counter->session().lineCount() == 0; }, 5000);
}

// The sales paid so far (a suspended one is not).
int storedSales(Database& db)
{
    return db.scalar("select count(*) from ywhz where djlx = '13' and gb = 0").toInt();
}

// Pays the sale on the counter: keypad + opens 零售收款, where the tender and Enter are typed, with
// `behind` typed at once after them, `least` to `most` milliseconds between keys. Empty, or what
// went wrong.
QString paySale(Tfrm_lsd* counter, Database& db, const QString& behind, const QString& nextSale, int least = 0,
                int most = 30)
{
    const int before = storedSales(db);
    Desktop::WhenActive payment("Tfrm_lssk", [=](QWidget*) { Desktop::typeFromKeyboard("100⏎" + behind, least, most); });
    Desktop::typeFromKeyboard("＋");
    QTest::qWaitFor([&] { return storedSales(db) == before + 1; }, 10000);
    if (storedSales(db) != before + 1)
        return QStringLiteral("not paid");
    return expectSale(counter, nextSale);
}
} // namespace

class CounterOnDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup()
    {
        WindowRegistry::destroyAll();
    }

    void codeBehindTheResumingEnterLandsWhole()
    {
        TestAccountSet set;
        Database& db = set.db();
        Tfrm_lsd* counter = openCounter(db);
        QVERIFY(counter);
        BoxKeys boxes;
        const QStringList wrong = counterRounds(counter, [&](int) -> QString {
            // A sale of A1 suspended by F8 and 是.
            Desktop::typeFromKeyboard("6901⏎");
            if (const QString f = expectSale(counter, "A1"); !f.isEmpty())
                return "before suspending: " + f;
            boxes.queue("⏎");
            Desktop::typeFromKeyboard(Desktop::functionKey(8));
            QTest::qWaitFor([&] { return counter->session().lineCount() == 0; }, 5000);
            // F9, and in the list of suspended sales Enter with the next code behind it.
            Desktop::WhenActive resume("Tfrm_gqd", [](QWidget*) { Desktop::typeFromKeyboard("⏎6902⏎"); });
            Desktop::typeFromKeyboard(Desktop::functionKey(9));
            if (const QString f = expectSale(counter, "A1,A2"); !f.isEmpty())
                return f;
            return paySale(counter, db, QString(), QString());
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    }

    void codeBehindTheNotFoundEnterLandsWhole()
    {
        TestAccountSet set;
        Database& db = set.db();
        Tfrm_lsd* counter = openCounter(db);
        QVERIFY(counter);
        BoxKeys boxes;
        const QStringList wrong = counterRounds(counter, [&](int) -> QString {
            boxes.queue("⏎6902⏎");
            Desktop::typeFromKeyboard("9999⏎");
            const QString f = expectSale(counter, "A2");
            if (!f.isEmpty() || boxes.texts().value(boxes.texts().size() - 1) != "没有检索到指定商品！")
                return f + " boxes: " + boxes.texts().join('|');
            cancelSale(counter, boxes);
            return {};
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    }

    void codeBehindThePayingEnterLandsWhole()
    {
        TestAccountSet set;
        Database& db = set.db();
        Tfrm_lsd* counter = openCounter(db);
        QVERIFY(counter);
        BoxKeys boxes;
        const QStringList wrong = counterRounds(counter, [&](int i) -> QString {
            if (i == 0) {
                Desktop::typeFromKeyboard("6902⏎");
                if (const QString f = expectSale(counter, "A2"); !f.isEmpty())
                    return "first sale: " + f;
            }
            // The next code typed at once behind the tender and the paying Enter.
            return paySale(counter, db, "6902⏎", "A2");
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(storedSales(db), kRounds);
    }

    // The Enter that answers "是否挂单？" suspends the sale; the code typed behind it starts the next.
    void codeBehindTheSuspendingEnterLandsWhole()
    {
        TestAccountSet set;
        Database& db = set.db();
        Tfrm_lsd* counter = openCounter(db);
        QVERIFY(counter);
        BoxKeys boxes;
        const QStringList wrong = counterRounds(counter, [&](int) -> QString {
            Desktop::typeFromKeyboard("6901⏎");
            if (const QString f = expectSale(counter, "A1"); !f.isEmpty())
                return "before suspending: " + f;
            const int suspended = db.scalar("select count(*) from ywhz where djlx = '13' and gb = 1").toInt();
            boxes.queue("⏎6902⏎");
            Desktop::typeFromKeyboard(Desktop::functionKey(8));
            if (const QString f = expectSale(counter, "A2"); !f.isEmpty())
                return f + " boxes: " + boxes.texts().join('|');
            if (db.scalar("select count(*) from ywhz where djlx = '13' and gb = 1").toInt() != suspended + 1)
                return QStringLiteral("not suspended");
            cancelSale(counter, boxes);
            return {};
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(boxes.texts().value(0), QString("是否挂单？"));
    }

    // The payment waits for another workstation that holds what it writes, long enough for the wait
    // box to come up: the code typed behind the paying Enter, before the box came up, is on the
    // next sale.
    void codeBehindAPaymentThatWaitsLandsWhole()
    {
        TestAccountSet set;
        Database& db = set.db();
        Tfrm_lsd* counter = openCounter(db);
        QVERIFY(counter);
        const int delay = WaitBox::delay();
        WaitBox::setDelay(300);
        BoxKeys boxes;
        int boxed = 0;
        const QStringList wrong = counterRounds(counter, [&](int i) -> QString {
            if (i == 0) {
                Desktop::typeFromKeyboard("6902⏎");
                if (const QString f = expectSale(counter, "A2"); !f.isEmpty())
                    return "first sale: " + f;
            }
            OtherSeat other(set, [](Database& d) { d.exec("update spda set spmc = spmc where bh = 'A2'"); });
            other.letGoWhenThisSeatBegins(1200);
            BoxWatch watch(counter);
            watch.start();
            const QString f = paySale(counter, db, "6902⏎", "A2");
            if (const QString e = other.finish(); !e.isEmpty())
                return "the other workstation: " + e;
            if (watch.shownAt >= 0)
                ++boxed;
            return f;
        });
        WaitBox::setDelay(delay);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(storedSales(db), kRounds);
        QCOMPARE(boxed, kRounds);
    }

    // The payment waits some three seconds for another workstation, and the wait box comes up a
    // moment after the paying Enter, while the barcode typed behind it is still coming, as fast as
    // a scanner types it or a key every 100 ms: the keys typed while the box is up are kept with
    // those typed before it, and the next sale holds the goods of the whole barcode.
    void barcodeTypedWhileAPaymentWaitsLandsWhole_data()
    {
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("most");
        QTest::newRow("burst") << 0 << 30;
        QTest::newRow("a key every 100 ms") << 100 << 100;
    }
    void barcodeTypedWhileAPaymentWaitsLandsWhole()
    {
        QFETCH(int, least);
        QFETCH(int, most);
        TestAccountSet set;
        Database& db = set.db();
        Tfrm_lsd* counter = openCounter(db);
        QVERIFY(counter);
        addBarcodedGoods(db);
        const int delay = WaitBox::delay();
        WaitBox::setDelay(50);
        int boxed = 0;
        const QStringList wrong = counterRounds(
            counter,
            [&](int i) -> QString {
                if (i == 0) {
                    Desktop::typeFromKeyboard(kBarcode + "⏎");
                    if (const QString f = expectSale(counter, "A5"); !f.isEmpty())
                        return "first sale: " + f;
                }
                OtherSeat other(set, [](Database& d) { d.exec("update spda set spmc = spmc where bh = 'A5'"); });
                other.letGoWhenThisSeatBegins(3000);
                BoxWatch watch(counter);
                watch.start();
                const QString f = paySale(counter, db, kBarcode + "⏎", "A5", least, most);
                if (const QString e = other.finish(); !e.isEmpty())
                    return "the other workstation: " + e;
                if (watch.shownAt >= 0)
                    ++boxed;
                return f;
            },
            kWaitingRounds);
        WaitBox::setDelay(delay);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        QCOMPARE(storedSales(db), kWaitingRounds);
        QCOMPARE(boxed, kWaitingRounds);
    }
};

LC_TEST(CounterOnDesktopTest)
#include "CounterOnDesktopTest.moc"

#include "BoxKeys.h"
#include "Desktop.h"
#include "Form.h"
#include "KeyFlow.h"
#include "OtherSeat.h"
#include "PosFixture.h"
#include "Query.h"
#include "Tdm.h"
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
// the wait box to come up) lands whole in the counter's code box, and its Enter puts the goods on
// the sale, round after round.
namespace {
const int kRounds = Desktop::bursts(10);

// The counter on a set with its records and plenty of stock of A1 (code 6901) and A2 (code 6902)
// for every round, a sale started.
Tfrm_lsd* openCounter(Database& db)
{
    PosFixture::addMasters(db);
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI202611010009', '14', '2026-11-01', 'C1', '门市库')");
    db.exec("insert into ywmx (dh, djlx, bh, mc, txm, sl, dj, je) values ('QI202611010009', '14', 'A1', 'A1', '6901', 1000, 10, 10000),"
            " ('QI202611010009', '14', 'A2', 'A2', '6902', 1000, 10, 10000)");
    dm->query("ado_yhzh2")->open("select * from yhzh");
    auto* counter = WindowRegistry::instance<Tfrm_lsd>();
    return counter->session().startSale() ? counter : nullptr;
}

// The codes on the counter's sale, in their order.
QString saleCodes(Tfrm_lsd* counter)
{
    Query* lines = counter->session().lines();
    QStringList codes;
    for (int i = 0; i < lines->recordCount(); ++i)
        codes << Query::valueToString(lines->valueAt(i, lines->fieldIndex("bh"))).trimmed();
    return codes.join(',');
}

// Runs `round` `kRounds` times in the counter shown modally, as the program shows it, and returns
// the rounds that went wrong, with what the sale held after each.
QStringList counterRounds(Tfrm_lsd* counter, const std::function<QString(int)>& round)
{
    QStringList wrong;
    const Modal::Hook previous = Modal::setHook({});
    QTimer::singleShot(0, counter, [&] {
        if (!Desktop::waitForKeyboard(counter)) {
            wrong << "the counter did not get the keyboard";
        } else {
            for (int i = 0; i < kRounds && wrong.size() < 5; ++i) {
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
// `behind` typed at once after them. Empty, or what went wrong.
QString paySale(Tfrm_lsd* counter, Database& db, const QString& behind, const QString& nextSale)
{
    const int before = storedSales(db);
    Desktop::WhenActive payment("Tfrm_lssk", [behind](QWidget*) { Desktop::typeFromKeyboard("100⏎" + behind); });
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
};

LC_TEST(CounterOnDesktopTest)
#include "CounterOnDesktopTest.moc"

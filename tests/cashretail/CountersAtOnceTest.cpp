#include "GlobalState.h"
#include "KeyScript.h"
#include "Messages.h"
#include "PosFixture.h"
#include "PosSession.h"
#include "SeatProcess.h"
#include "Stock.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_lsd.h"
#include "Tfrm_lssk.h"
#include "WindowRegistry.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <memory>
#include <vector>

LC_BOTH_BACKENDS

using namespace KeyScript;

// Several retail counters, each a program of its own on its own connection, selling at the same
// moment goods of which there is plenty: every sale is stored, none is refused, the server finds no
// deadlock, and on the server four counters together store more sales a second than one alone. (The
// counters once held the goods of a sale shared, for the check of the codes it stores, and then
// asked for them exclusively, for the stock check: two counters selling the same goods each waited
// for the other, and most sales were refused.)
namespace {
constexpr int kGoods = 32;
constexpr int kSellMilliseconds = 4000;

QString goodsCode(int i)
{
    return QStringLiteral("G%1").arg(i);
}

// The counter's masters and settings (PosFixture), and goods G0…G31 at 10.00 each with 100000 of
// each in stock.
void addGoods(Database& db)
{
    PosFixture::addMasters(db);
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI202611019999', '14', '2026-11-01', 'C1', '门市库')");
    for (int i = 0; i < kGoods; ++i) {
        db.exec("insert into spda (bh, spmc, dw, txm, xsdj) values (:bh, :mc, '个', :txm, 10)",
                {{"bh", goodsCode(i)}, {"mc", QStringLiteral("商品%1").arg(i)}, {"txm", QStringLiteral("698%1").arg(i)}});
        db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('QI202611019999', '14', :bh, :bh, 100000, 5, 500000)",
                {{"bh", goodsCode(i)}});
    }
}

int storedSales(Database& db)
{
    return db.scalar("select count(*) from ywhz where djlx = '13' and gb = 0").toInt();
}

// Deadlocks the server has found in this account set's database so far (PostgreSQL).
qint64 deadlocks(Database& db)
{
    return db.scalar("select deadlocks from pg_stat_database where datname = current_database()").toLongLong();
}

void key(Qt::Key k)
{
    if (QWidget* w = focused()) {
        QTest::keyClick(w, k);
        QCoreApplication::processEvents();
    }
}

// In a counter's process: "sell <milliseconds> <counter>" sells at the counter window until the
// time is up, by keys as the clerk does: two goods of the 32 picked at random (each code and Enter;
// counters of odd number type them in the other order, so that two counters that pick the same
// two goods take them in opposite orders), F3, the tender and Enter. Answers "<paid> <refused>"
// and, after a tab, the first thing the counter was told.
QString counterSeat(const QString& command)
{
    const QStringList words = command.split(' ');
    if (words.value(0) != QLatin1String("sell") || words.size() != 3)
        return QStringLiteral("unknown command: ") + command;
    const int milliseconds = words.at(1).toInt();
    const int counter = words.at(2).toInt();
    G.AllowNegativeStock = false;
    MessageRecorder told;
    ModalDriver driver([](QDialog* d) {
        if (!qobject_cast<Tfrm_lssk*>(d) || !activate(d))
            return 0;
        type("100");
        key(Qt::Key_Return);
        return d->result();
    });
    auto* w = WindowRegistry::instance<Tfrm_lsd>();
    if (!w->session().startSale())
        return QStringLiteral("no number");
    w->show();
    if (!activate(w))
        return QStringLiteral("not active");
    int paid = 0;
    int refused = 0;
    QString first;
    QRandomGenerator pick(quint32(counter + 1));
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        const int a = int(pick.bounded(kGoods));
        const int b = (a + 1 + int(pick.bounded(kGoods - 1))) % kGoods;
        // Back from the payment the counter has the keyboard again, as the window manager gives it.
        if (!activate(w))
            return QStringLiteral("not active");
        w->DBEditEh5->setFocus();
        for (int goods : counter % 2 == 0 ? QList<int>{a, b} : QList<int>{b, a}) {
            type(goodsCode(goods));
            key(Qt::Key_Return);
        }
        if (w->session().lineCount() != 2)
            return QStringLiteral("lines not entered: %1").arg(told.texts().join('|'));
        told.clear();
        key(Qt::Key_F3);
        if (told.texts().isEmpty() && w->session().lineCount() == 0) {
            ++paid;
            continue;
        }
        ++refused;
        if (first.isEmpty())
            first = told.texts().join('|');
        w->session().startSale();
    }
    w->close();
    return QStringLiteral("%1 %2\t%3").arg(paid).arg(refused).arg(first);
}

struct Run {
    int paid = 0;
    int refused = 0;
    QStringList told;
};

// Counters 0…n-1 sell at once, each in its own process, for kSellMilliseconds.
Run sellAtOnce(int counters)
{
    std::vector<std::unique_ptr<SeatProcess>> seats;
    for (int i = 0; i < counters; ++i) {
        seats.push_back(std::make_unique<SeatProcess>("CountersAtOnceTest", QTest::currentTestFunction()));
        if (!seats.back()->ready())
            return {0, 0, {QStringLiteral("counter %1 did not start").arg(i)}};
    }
    for (int i = 0; i < counters; ++i)
        seats.at(size_t(i))->send(QStringLiteral("sell %1 %2").arg(kSellMilliseconds).arg(i));
    Run run;
    for (int i = 0; i < counters; ++i) {
        const QString answer = seats.at(size_t(i))->answer();
        const QStringList counts = answer.section('\t', 0, 0).split(' ');
        bool ok = false;
        const int paid = counts.value(0).toInt(&ok);
        if (!ok || counts.size() != 2) {
            run.told << QStringLiteral("counter %1: %2").arg(i).arg(answer);
            continue;
        }
        run.paid += paid;
        run.refused += counts.value(1).toInt();
        if (!answer.section('\t', 1).isEmpty())
            run.told << answer.section('\t', 1);
    }
    return run;
}
} // namespace

class CountersAtOnceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&counterSeat); }
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void fourCountersSellAtOnce()
    {
        TestAccountSet set;
        Database& db = set.db();
        addGoods(db);
        const bool pg = TestAccountSet::onPostgres();
        const qint64 deadlocksBefore = pg ? deadlocks(db) : 0;

        const Run alone = sellAtOnce(1);
        QVERIFY2(alone.told.isEmpty(), qPrintable(alone.told.join('\n')));
        QCOMPARE(alone.refused, 0);
        QVERIFY(alone.paid > 0);
        QCOMPARE(storedSales(db), alone.paid);

        const Run four = sellAtOnce(4);
        QVERIFY2(four.told.isEmpty(), qPrintable(four.told.join('\n')));
        QCOMPARE(four.refused, 0);
        QCOMPARE(storedSales(db), alone.paid + four.paid);
        // Every line of every sale is stored, and stock counts each once.
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '13'").toInt(), 2 * (alone.paid + four.paid));
        int sold = 0;
        for (int i = 0; i < kGoods; ++i)
            sold += 100000 - CurrentStock("bh", goodsCode(i), "C1");
        QCOMPARE(sold, 2 * (alone.paid + four.paid));
        if (pg) {
            // A server process reports what it counted as its connection ends: the counters'
            // connections are waited for first.
            QDeadlineTimer gone(10000);
            while (db.scalar("select count(*) from pg_stat_activity where datname = current_database()"
                             " and pid <> pg_backend_pid()").toInt() > 0
                   && !gone.hasExpired())
                QTest::qWait(50);
            QTest::qWait(200);
            QCOMPARE(deadlocks(db), deadlocksBefore);
        }
        qInfo("sales in %d ms: one counter %d, four counters %d", kSellMilliseconds, alone.paid, four.paid);
        // The embedded database writes one transaction at a time for the whole file: what four
        // counters store there beside one depends on the machine's spare cores alone. The server
        // writes them side by side.
        if (pg)
            QVERIFY2(four.paid > alone.paid,
                     qPrintable(QStringLiteral("four counters stored %1 sales, one alone %2").arg(four.paid).arg(alone.paid)));
    }
};

LC_TEST(CountersAtOnceTest)
#include "CountersAtOnceTest.moc"

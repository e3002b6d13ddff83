#include "Database.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "PosSession.h"
#include "Query.h"
#include "SeatProcess.h"
#include "Stock.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QRandomGenerator>
#include <QThread>
#include <functional>
#include <memory>
#include <utility>

LC_BOTH_BACKENDS

namespace {
const QString kShort = QStringLiteral("库存不足，不能出库 ！");
const QString kPaid = QStringLiteral("已收款");

// Supplier, customer, 一号库, an account, goods A1 (sold at the counter for 50), and the counter's
// defaults (that customer, warehouse and account, the quantity open to change).
void addMasters(Database& db)
{
    db.exec("insert into wldw (bh, mc, sx) values ('G1', '供货公司', '供应商'), ('K1', '客户甲', '客户')");
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库')");
    db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
    db.exec("insert into spda (bh, spmc, gg, dw, xsdj) values ('A1', '机油', '5L', '桶', 50)");
    PosSettings s;
    s.customerId = "K1";
    s.customerName = "客户甲";
    s.warehouseId = "C1";
    s.warehouseName = "一号库";
    s.accountId = "01";
    s.accountName = "现金";
    s.allowQtyChange = true;
    PosSettings::save(db, s);
}

// The stock of A1 in 一号库 brought to `target` by an other receipt (or issue) stored directly.
void restock(Database& db, int target, int round)
{
    const int now = db.scalar("select coalesce(sum(case when djlx = '14' then sl else -sl end), 0) from ywmx"
                              " where bh = 'A1'")
                        .toInt();
    if (now == target)
        return;
    const QString kind = now < target ? QStringLiteral("14") : QStringLiteral("15");
    const QString dh = QStringLiteral("QX%1").arg(round);
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values (:dh, :k, '2026-12-01', 'C1', '一号库')", {{"dh", dh}, {"k", kind}});
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl) values (:dh, :k, 'A1', '机油', :sl)",
            {{"dh", dh}, {"k", kind}, {"sl", std::abs(target - now)}});
}

// What the last preparation left to do on go, and the state it answers with afterwards.
std::function<QString()>& pending()
{
    static std::function<QString()> action;
    return action;
}

DocumentWindow* documentWindow(const QString& name)
{
    return qobject_cast<DocumentWindow*>(WindowRegistry::window(name));
}

// A window left in entry by a refused save gives up what it holds (前单, answered 是).
void toBrowse(DocumentWindow* w)
{
    if (w->editState() == DocumentWindow::EditState::Browse)
        return;
    MessageRecorder messages;
    messages.queue(Messages::Answer::Yes);
    w->ToolButton6Click();
}

// A new document of `window` under `number`: its partner (where it has one), 一号库, one line of
// 20 A1. Saved on go, which answers what was said and how the window stands: "New 1 20" (the
// document still being entered, its line as typed) or "Browse".
QString prepareDocument(const QString& window, const QString& number)
{
    DocumentWindow* w = documentWindow(window);
    toBrowse(w);
    MessageRecorder messages;
    w->ToolButton1Click();
    w->commitField("dh", number);
    if (window == "Tfrm_cgthd")
        w->commitField("wldw", "供货公司");
    else if (window == "Tfrm_xsd")
        w->commitField("wldw", "客户甲");
    w->commitField("ck", "一号库");
    w->N1Click();
    w->config().lines->setValue("bh", "A1");
    w->lineCodeTyped(QString());
    w->lineEnterPressed();
    w->lineCellEdited("sl", "20");
    w->lineCellEdited("dj", "10");
    if (w->config().lines->recordCount() != 1 || w->config().lines->field("sl").asInteger() != 20)
        return QStringLiteral("not entered: %1").arg(messages.texts().join('|'));
    pending() = [w] {
        MessageRecorder said;
        w->ToolButton4Click();
        Query* l = w->config().lines;
        const QString state = w->editState() == DocumentWindow::EditState::New
            ? QStringLiteral("New %1 %2").arg(l->recordCount()).arg(l->recordCount() ? l->field("sl").asInteger() : 0)
            : QStringLiteral("Browse");
        return said.texts().join('|') + " / " + state;
    };
    return messages.texts().isEmpty() ? QStringLiteral("ready") : messages.texts().join('|');
}

// A sale of 20 A1 at the counter, paid on go: "已收款", or what the payment was refused with and
// how many lines stay on the counter.
QString prepareSale()
{
    struct Counter {
        Query header{dm->ADOConnection1};
        Query lines{dm->ADOConnection1};
        PosSession session{&header, &lines};
    };
    static std::unique_ptr<Counter> counter;
    counter = std::make_unique<Counter>();
    counter->session.startSale();
    PosSession::Outcome o = counter->session.setQuantity("20");
    if (o.ok)
        o = counter->session.addGoods("A1");
    if (!o.ok)
        return o.message;
    pending() = [] {
        try {
            return counter->session.pay("1000") ? kPaid : QStringLiteral("short");
        } catch (const DbError& e) {
            return QStringLiteral("%1 / %2 lines").arg(e.message()).arg(counter->session.lineCount());
        }
    };
    return QStringLiteral("ready");
}

// What a workstation is told: "document WINDOW NUMBER", "sale" (prepared), "go MILLISECONDS".
QString act(const QString& command)
{
    const QStringList words = command.split(' ', Qt::SkipEmptyParts);
    if (words.value(0) == "go") {
        QThread::msleep(words.value(1).toULong());
        const std::function<QString()> action = std::exchange(pending(), {});
        return action ? action() : QStringLiteral("nothing prepared");
    }
    pending() = {};
    if (words.value(0) == "document" && words.size() == 3)
        return prepareDocument(words.at(1), words.at(2));
    if (words.value(0) == "sale")
        return prepareSale();
    return QStringLiteral("unknown command: ") + command;
}
} // namespace

// Negative stock forbidden, several workstations at once, each in its own process and window:
// a purchase return, a sales delivery, an other issue and a counter sale each take 20 of the 27
// units in stock, all at the same moment. Every round exactly one of them is stored, the stock
// never goes below zero, and every other one is told "库存不足，不能出库 ！" with nothing written and
// what was entered kept.
class LastUnitsRaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&act); }
    void init() { LC_REQUIRE_BACKEND(); }

    void lastUnitsIssuedOnce()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        G.AllowNegativeStock = false;
        SeatProcess delivery("LastUnitsRaceTest", QTest::currentTestFunction());
        SeatProcess issue("LastUnitsRaceTest", QTest::currentTestFunction());
        SeatProcess counter("LastUnitsRaceTest", QTest::currentTestFunction());
        QVERIFY(delivery.ready() && issue.ready() && counter.ready());
        QRandomGenerator pause(20261214);
        const int rounds = 12;
        for (int round = 0; round < rounds; ++round) {
            restock(db, 27, round);
            const QStringList prepared{act(QStringLiteral("document Tfrm_cgthd TH%1").arg(round)),
                                       delivery.ask(QStringLiteral("document Tfrm_xsd XD%1").arg(round)),
                                       issue.ask(QStringLiteral("document Tfrm_qtckd QO%1").arg(round)), counter.ask("sale")};
            for (const QString& answer : prepared)
                QVERIFY2(answer == "ready", qPrintable(QStringLiteral("round %1: %2").arg(round).arg(answer)));
            delivery.send(QStringLiteral("go %1").arg(pause.bounded(30)));
            issue.send(QStringLiteral("go %1").arg(pause.bounded(30)));
            counter.send(QStringLiteral("go %1").arg(pause.bounded(30)));
            const QString mine = act(QStringLiteral("go %1").arg(pause.bounded(30)));
            const QStringList answers{mine, delivery.answer(), issue.answer(), counter.answer()};
            int stored = 0;
            for (const QString& answer : answers) {
                const bool saved = answer == kPaid || answer.endsWith(" / Browse");
                const bool refused = answer == kShort + " / New 1 20" || answer == kShort + " / 1 lines";
                QVERIFY2(saved || refused, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(answers.join(" ; "))));
                stored += saved ? 1 : 0;
            }
            QVERIFY2(stored == 1, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(answers.join(" ; "))));
            QCOMPARE(CurrentStock("bh", "A1", "C1"), 7);
        }
        // What was stored: one issue of 20 a round, nothing of the refused ones.
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx in ('07', '10', '13', '15') and dh not like 'QX%'").toInt(),
                 rounds);
        QCOMPARE(db.scalar("select count(*) from ywmx m where djlx in ('07', '10', '13', '15') and not exists"
                           " (select 1 from ywhz h where h.dh = m.dh and h.djlx = m.djlx)")
                     .toInt(),
                 0);
        QCOMPARE(CurrentStock("bh", "A1", "C1"), 7);
    }
};

LC_TEST(LastUnitsRaceTest)
#include "LastUnitsRaceTest.moc"

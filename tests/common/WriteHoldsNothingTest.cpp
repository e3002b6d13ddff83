#include "Database.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Messages.h"
#include "OtherSeat.h"
#include "Query.h"
#include "SeatProcess.h"
#include "Stock.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WaitBox.h"
#include "WaitBoxWatch.h"
#include "WindowRegistry.h"

#include <QElapsedTimer>

#include <functional>
#include <utility>

LC_BOTH_BACKENDS

// Two workstations on one set. A save refused inside its transaction says so only once the
// transaction is over: while the clerk reads the refusal, the other workstation saves at once, on
// SQLite (where a write transaction locks the whole set) as on PostgreSQL (where the refused save
// had locked the goods it issues). A save that waits for another workstation's lock shows the wait
// box and then completes; what was clicked meanwhile does nothing, and what was typed lands after it.
namespace {
const QString kShort = QStringLiteral("库存不足，不能出库 ！");
const QString kSettled = QStringLiteral("单据已被结算，不能修改！");

// Customer, two warehouses, goods A1: 10 in 一号库, 50 in 二号库.
void addMasters(Database& db)
{
    db.exec("insert into wldw (bh, mc, sx) values ('K1', '客户甲', '客户')");
    db.exec("insert into ckda (bh, mc) values ('C1', '一号库'), ('C2', '二号库')");
    db.exec("insert into spda (bh, spmc, gg, dw, xsdj) values ('A1', '机油', '5L', '桶', 50)");
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QR1', '14', '2026-12-01', 'C1', '一号库'),"
            " ('QR2', '14', '2026-12-01', 'C2', '二号库')");
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl, dj, je) values ('QR1', '14', 'A1', '机油', 10, 10, 100),"
            " ('QR2', '14', 'A1', '机油', 50, 10, 500)");
}

DocumentWindow* documentWindow(const QString& name)
{
    return qobject_cast<DocumentWindow*>(WindowRegistry::window(name));
}

// A new document of `window` under `number` for `warehouse`, one line of `qty` A1, left unsaved.
// Empty when it stands as typed, else what was said.
QString enterDocument(const QString& window, const QString& number, const QString& warehouse, int qty)
{
    DocumentWindow* w = documentWindow(window);
    MessageRecorder messages;
    w->ToolButton1Click();
    w->commitField("dh", number);
    if (window == "Tfrm_xsd")
        w->commitField("wldw", "客户甲");
    w->commitField("ck", warehouse);
    w->N1Click();
    w->config().lines->setValue("bh", "A1");
    w->lineCodeTyped(QString());
    w->lineEnterPressed();
    w->lineCellEdited("sl", QString::number(qty));
    w->lineCellEdited("dj", "10");
    if (w->config().lines->recordCount() != 1 || w->config().lines->field("sl").asInteger() != qty)
        return QStringLiteral("not entered: %1").arg(messages.texts().join('|'));
    return messages.texts().join('|');
}

// The other workstation: "prepare" enters an other issue of 5 A1 from 二号库; "go" saves it and
// answers what it was told and how the window stands.
QString otherSeat(const QString& command)
{
    DocumentWindow* w = documentWindow("Tfrm_qtckd");
    if (command == "prepare") {
        const QString said = enterDocument("Tfrm_qtckd", "QB1", "二号库", 5);
        return said.isEmpty() ? QStringLiteral("ready") : said;
    }
    if (command == "go") {
        MessageRecorder said;
        w->ToolButton4Click();
        return said.texts().join('|') + (w->editState() == DocumentWindow::EditState::Browse ? " / Browse" : " / New");
    }
    return QStringLiteral("unknown command: ") + command;
}

} // namespace

class WriteHoldsNothingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&otherSeat); }
    void init()
    {
        LC_REQUIRE_BACKEND();
        WaitBox::setDelay(400);
    }
    void cleanup() { WindowRegistry::destroyAll(); }

    // A's save is refused inside its transaction, for stock or by 修改's rules asked again of the
    // stored rows; while its box is up, B issues the same goods from its own warehouse.
    void refusalHoldsNoLock_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("stock") << kShort;
        QTest::newRow("change asked again") << kSettled;
    }
    void refusalHoldsNoLock()
    {
        QFETCH(QString, refusal);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        G.AllowNegativeStock = false;
        SeatProcess b("WriteHoldsNothingTest", QTest::currentTestFunction());
        QVERIFY(b.ready());
        QCOMPARE(b.ask("prepare"), QString("ready"));

        DocumentWindow* a = nullptr;
        Database other;
        other.open(set.connectionText());
        if (refusal == kShort) {
            a = documentWindow("Tfrm_qtckd");
            QCOMPARE(enterDocument("Tfrm_qtckd", "QA1", "一号库", 8), QString());
            // Meanwhile another workstation issues 5 of the 10 in 一号库.
            other.exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QO9', '15', '2026-12-02', 'C1', '一号库')");
            other.exec("insert into ywmx (dh, djlx, bh, mc, sl) values ('QO9', '15', 'A1', '机油', 5)");
        } else {
            a = documentWindow("Tfrm_xsd");
            QCOMPARE(enterDocument("Tfrm_xsd", "XD1", "一号库", 2), QString());
            {
                MessageRecorder said;
                a->ToolButton4Click();
                QCOMPARE(a->editState(), DocumentWindow::EditState::Browse);
                a->ToolButton3Click();
                QCOMPARE(a->editState(), DocumentWindow::EditState::Edit);
            }
            a->lineCellEdited("sl", "3");
            // Meanwhile the delivery is settled by a collection of another workstation.
            other.exec("insert into ywhz (dh, djlx, rq, wlid, wldw) values ('SK1', '12', '2026-12-02', 'K1', '客户甲')");
            other.exec("insert into ywmx (dh, djlx, xsdh, je) values ('SK1', '12', 'XD1', 20)");
        }

        QStringList boxes;
        QString bAnswer;
        qint64 bTook = -1;
        const Messages::Responder previous = Messages::setResponder([&](const Messages::Box& box) {
            boxes << box.text;
            if (box.text == refusal && bTook < 0) {
                // The clerk at A reads; the clerk at B saves.
                QElapsedTimer clock;
                clock.start();
                bAnswer = b.ask("go");
                bTook = clock.elapsed();
            }
            return box.defaultAnswer;
        });
        a->ToolButton4Click();
        Messages::setResponder(previous);

        QCOMPARE(boxes, QStringList{refusal});
        QVERIFY2(bAnswer.endsWith(" / Browse"), qPrintable(bAnswer));
        QVERIFY2(bTook < 3000, qPrintable(QString("B waited %1 ms").arg(bTook)));
        // A wrote nothing: the new issue keeps what was typed, the settled delivery is shown as
        // stored. B's issue is stored.
        if (refusal == kShort) {
            QCOMPARE(a->editState(), DocumentWindow::EditState::New);
            QCOMPARE(a->config().lines->field("sl").asInteger(), 8);
            QCOMPARE(db.scalar("select count(*) from ywhz where dh = 'QA1'").toInt(), 0);
        } else {
            QCOMPARE(a->editState(), DocumentWindow::EditState::Browse);
            QCOMPARE(a->config().lines->field("sl").asInteger(), 2);
            QCOMPARE(db.scalar("select sum(sl) from ywmx where djlx = '10' and dh = 'XD1'").toInt(), 2);
        }
        QCOMPARE(db.scalar("select count(*) from ywhz where dh = 'QB1' and djlx = '15'").toInt(), 1);
        QCOMPARE(CurrentStock("bh", "A1", "C2"), 45);
        QCOMPARE(CurrentStock("bh", "A1", "C1"), refusal == kShort ? 5 : 8);
    }

    // A save that waits more than a second for another workstation's lock shows the box over the
    // windows and completes; the click made while the box was up does nothing afterwards, and the
    // key typed then lands where it was typed.
    void waitingSaveShowsTheBox()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        Desk desk;
        WaitBox::showPainted(&desk);
        DocumentWindow* a = documentWindow("Tfrm_qtrkd");
        QCOMPARE(enterDocument("Tfrm_qtrkd", "QA2", "一号库", 3), QString());
        const bool pg = TestAccountSet::onPostgres();
        // B holds the document tables (on SQLite its write transaction holds the whole set).
        OtherSeat b(set, [pg](Database& other) {
            if (pg)
                other.exec("lock table ywhz in exclusive mode");
            else
                other.exec("update xtpz set dwmc = dwmc");
        });
        b.letGoWhenThisSeatBegins(1500);
        // The moment the box comes up, the clerk clicks and types on the desk.
        BoxWatch watch(&desk);
        watch.onShown = [&] { desk.clickAndType(); };
        watch.start();
        MessageRecorder said;
        a->ToolButton4Click();
        const qint64 took = watch.clock.elapsed();
        QCOMPARE(b.finish(), QString());

        QVERIFY2(took >= 1400, qPrintable(QString("took %1 ms").arg(took)));
        QVERIFY2(watch.shownAt >= 0 && watch.shownAt < 1000, qPrintable(QString("box at %1 ms").arg(watch.shownAt)));
        QVERIFY(!WaitBox::shown());
        QCOMPARE(a->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(db.scalar("select sum(sl) from ywmx where djlx = '14' and dh = 'QA2'").toInt(), 3);
        QVERIFY2(!said.texts().join('|').contains("失败"), qPrintable(said.texts().join('|')));
        QVERIFY(desk.acted());
        QCOMPARE(desk.clicks, 0);
        QCOMPARE(desk.edit->text(), QString("x"));
    }

    // Nothing is held for a box: each is shown once its write has ended, in its order.
    void boxesWaitForTheWrite()
    {
        TestAccountSet set;
        Database& db = set.db();
        QStringList seen;
        const Messages::Responder previous = Messages::setResponder([&](const Messages::Box& box) {
            seen << QString("%1 %2").arg(box.text).arg(db.inTransaction() ? "inside" : "after");
            return box.defaultAnswer;
        });
        {
            Transaction outer(db);
            Messages::information("一");
            {
                Transaction inner(db);
                Messages::information("二");
                inner.commit();
            }
            QVERIFY(seen.isEmpty());
            // A question cannot wait: it is answered "否" and not shown.
            QVERIFY(!Messages::confirm("是否继续？"));
        }
        QCOMPARE(seen, (QStringList{"一 after", "二 after"}));
        seen.clear();
        Messages::information("三");
        QCOMPARE(seen, QStringList{"三 after"});
        Messages::setResponder(previous);
    }
};

LC_TEST(WriteHoldsNothingTest)
#include "WriteHoldsNothingTest.moc"

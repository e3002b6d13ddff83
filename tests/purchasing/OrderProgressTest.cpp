#include "GlobalState.h"
#include "OtherSeat.h"
#include "Grid.h"
#include "PurchaseFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdd.h"
#include "Tfrm_cgddxz.h"
#include "Tfrm_cgdlb.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <memory>

LC_BOTH_BACKENDS

using namespace PurchaseFixture;

namespace {
// An order entered and saved in the order window.
QString enterOrder(const QString& supplier, const QList<QPair<QString, int>>& lines)
{
    auto* w = WindowRegistry::instance<Tfrm_cgdd>();
    w->ToolButton1Click();
    typeHeader(*w, supplier);
    for (const auto& [code, quantity] : lines)
        typeLine(*w, code, quantity);
    w->ToolButton4Click();
    return w->config().header->str("dh");
}

// 选单 on the receipt: the open order lines found with these filters, all ticked, 确定.
QStringList pickOrders(Tfrm_cgd* receipt, const QString& orderNo = {})
{
    auto* pick = WindowRegistry::instance<Tfrm_cgddxz>();
    pick->setReceipt(receipt);
    pick->prepare();
    pick->DBEditEh2->setText(orderNo);
    pick->BitBtn1Click();
    QStringList offered;
    Query* rows = pick->ado_cgddxz;
    for (int r = 0; r < rows->recordCount(); ++r) {
        rows->setRow(r);
        offered << rows->str("bh") + ":" + rows->str("sl") + "-" + rows->str("dhsl");
    }
    pick->BitBtn2Click();
    pick->BitBtn4Click();
    return offered;
}

// A new receipt of the order, with the quantity of its one line set.
QString receive(Tfrm_cgd* w, const QString& orderNo, int quantity)
{
    w->ToolButton1Click();
    typeHeader(*w, "供货公司", "二号库");
    pickOrders(w, orderNo);
    w->lineCellEdited("sl", QString::number(quantity));
    w->ToolButton4Click();
    return w->config().header->str("dh");
}
} // namespace

class OrderProgressTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // An order of 10, received 4 then 6, closes its line; changing the second receipt back to 4
    // reopens it; abandoning a change leaves it; deleting the receipts returns it to 0.
    void progressFollowsEveryReceipt()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        const QString order = enterOrder("供货公司", {{"A1", 10}});
        auto* w = WindowRegistry::instance<Tfrm_cgd>();
        Query* lines = w->config().lines;

        const QString first = receive(w, order, 4);
        QCOMPARE(progress(db, order, "A1"), QString("4/0"));
        QCOMPARE(w->config().header->str("ck"), QString("一号库"));  // the order's warehouse
        const QString second = receive(w, order, 6);
        QCOMPARE(progress(db, order, "A1"), QString("10/1"));
        QCOMPARE(count(db, "select count(*) from ywmx where cgddh <> '' and djlx = '06'"), 2);

        // A closed line is offered no more.
        w->ToolButton1Click();
        typeHeader(*w, "供货公司");
        QCOMPARE(pickOrders(w), QStringList());
        messages.queue(Messages::Answer::Yes);
        w->ToolButton6Click();  // 前单: the new receipt is dropped

        // Change the second receipt back to 4.
        QVERIFY(w->config().header->locate("dh", second));
        w->ToolButton3Click();
        QCOMPARE(w->editState(), DocumentWindow::EditState::Edit);
        w->lineCellEdited("sl", "4");
        w->ToolButton4Click();
        QCOMPARE(progress(db, order, "A1"), QString("8/0"));

        // A change abandoned: the removed line is offered again while the change lasts, and
        // nothing of the change stays.
        w->ToolButton3Click();
        w->N2Click();
        QCOMPARE(lines->recordCount(), 0);
        auto* pick = WindowRegistry::instance<Tfrm_cgddxz>();
        pick->setReceipt(w);
        pick->prepare();
        pick->BitBtn1Click();
        QCOMPARE(pick->ado_cgddxz->recordCount(), 1);
        QCOMPARE(pick->ado_cgddxz->field("dhsl").asInteger(), 4);  // 8 received, 4 of them taken off here
        QCOMPARE(progress(db, order, "A1"), QString("8/0"));
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        QVERIFY(w->close());
        QCOMPARE(messages.texts(), QStringList{"是否中止修改并退出！"});
        QCOMPARE(progress(db, order, "A1"), QString("8/0"));
        QCOMPARE(count(db, "select sum(sl) from ywmx where dh = :dh and djlx = '06'", {{"dh", second}}), 4);

        // The first receipt deleted in its window, the second from the list.
        QVERIFY(w->config().header->locate("dh", first));
        w->loadLines();
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(progress(db, order, "A1"), QString("4/0"));
        auto* list = WindowRegistry::instance<Tfrm_cgdlb>();
        list->reload();
        QVERIFY(list->config().header->locate("dh", second));
        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();
        QCOMPARE(progress(db, order, "A1"), QString("0/0"));
        QCOMPARE(count(db, "select count(*) from ywhz where djlx = '06'"), 0);
    }

    // 选单 lists the open lines of orders whose supplier is named exactly like the receipt's, with
    // the quantity still to receive; picking again replaces the linked lines and keeps the typed ones.
    void orderPick()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        const QString order = enterOrder("供货公司", {{"A1", 10}, {"A2", 5}});
        enterOrder("O'Brien", {{"A1", 3}});
        db.exec("update ywmx set dhsl = 4 where djlx = '05' and dh = :dh and bh = 'A1'", {{"dh", order}});
        db.exec("update ywmx set dhsl = 5, gb = 1 where djlx = '05' and dh = :dh and bh = 'A2'", {{"dh", order}});

        auto* w = WindowRegistry::instance<Tfrm_cgd>();
        messages.clear();
        w->ToolButton8Click();  // in browse
        w->ToolButton1Click();
        w->ToolButton8Click();  // no supplier yet
        QCOMPARE(messages.texts(), QStringList({"请确认是否处于新增或编辑状态！", "请选择供应商！"}));

        typeHeader(*w, "供货公司");
        typeLine(*w, "A3", 1);
        QCOMPARE(pickOrders(w), QStringList{"A1:10-4"});
        QCOMPARE(pickOrders(w), QStringList{"A1:10-4"});
        Query* lines = w->config().lines;
        QStringList onReceipt;
        for (int r = 0; r < lines->recordCount(); ++r) {
            lines->setRow(r);
            onReceipt << lines->str("bh") + ":" + lines->str("sl") + (lines->str("cgddh").startsWith(order) ? " linked" : "");
        }
        QCOMPARE(onReceipt, QStringList({"A3:1", "A1:6 linked"}));
        lines->locate("bh", "A1");
        QCOMPARE(lines->field("hsje").asFloat(), 67.8);  // 6 × 10 with 13% tax
    }

    // The progress is written in the save's transaction: when it cannot be written, neither is
    // the receipt.
    void progressFailureLeavesNothing()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        const QString order = enterOrder("供货公司", {{"A1", 10}});
        if (TestAccountSet::onPostgres()) {
            db.exec("create function no_progress() returns trigger language plpgsql as"
                    " $$ begin raise exception 'locked'; end $$");
            db.exec("create trigger no_progress before update of dhsl on ywmx for each row execute function no_progress()");
        } else {
            db.exec("create trigger no_progress before update of dhsl on ywmx begin select raise(abort, 'locked'); end");
        }
        auto* w = WindowRegistry::instance<Tfrm_cgd>();
        w->ToolButton1Click();
        typeHeader(*w, "供货公司");
        pickOrders(w, order);
        messages.clear();
        w->ToolButton4Click();
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.last().startsWith("保存失败"));
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(w->config().lines->recordCount(), 1);
        QCOMPARE(count(db, "select count(*) from ywhz where djlx = '06'"), 0);
        QCOMPARE(count(db, "select count(*) from ywmx where djlx = '06'"), 0);
        QCOMPARE(progress(db, order, "A1"), QString("0/0"));
    }

    // An order being changed (修改 pressed while nothing was received) when another clerk's
    // receipt of it is saved: the order's 保存 finds it executed and is refused; what is stored
    // stays, and so does the receipt's progress.
    void orderChangedAfterReceipt()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        const QString order = enterOrder("供货公司", {{"A1", 10}});
        auto* o = WindowRegistry::instance<Tfrm_cgdd>();
        o->ToolButton3Click();
        QCOMPARE(o->editState(), DocumentWindow::EditState::Edit);
        o->lineCellEdited("sl", "3");
        // The other clerk's document, as another workstation saves it (with its own current number).
        const QString current = G.CurrentDocNo;
        receive(WindowRegistry::instance<Tfrm_cgd>(), order, 4);
        G.CurrentDocNo = current;
        QCOMPARE(progress(db, order, "A1"), QString("4/0"));
        messages.clear();
        o->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"单据已被执行，不能修改！"});
        QCOMPARE(count(db, "select sl from ywmx where djlx = '05' and dh = :dh", {{"dh", order}}), 10);
        QCOMPARE(progress(db, order, "A1"), QString("4/0"));
    }

    // An order deleted in its window: while the question is asked, another clerk saves a receipt
    // of it. The delete, answered 是, finds the order executed and is refused.
    void orderDeletedAfterReceipt()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder recorder;
        const QString order = enterOrder("供货公司", {{"A1", 10}});
        auto* o = WindowRegistry::instance<Tfrm_cgdd>();
        QStringList said;
        const Messages::Responder previous = Messages::setResponder([&](const Messages::Box& box) {
            said << box.text;
            if (box.text == "是否确认删除！")
                receive(WindowRegistry::instance<Tfrm_cgd>(), order, 4);
            return Messages::Answer::Yes;
        });
        o->ToolButton2Click();
        Messages::setResponder(previous);
        QCOMPARE(said.first(), QString("是否确认删除！"));
        QCOMPARE(said.last(), QString("单据已被执行，不能删除！"));
        QCOMPARE(count(db, "select count(*) from ywhz where djlx = '05'"), 1);
        QCOMPARE(progress(db, order, "A1"), QString("4/0"));
    }

    // A receipt of an order line picked before another workstation deleted the order: deleted
    // before the save, or being deleted while it saves. The receipt is refused and writes nothing;
    // it keeps what was entered.
    void receiptOfDeletedOrder_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("deleted meanwhile") << false;
        QTest::newRow("being deleted while it is saved") << true;
    }
    void receiptOfDeletedOrder()
    {
        QFETCH(bool, held);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        MessageRecorder messages;
        const QString order = enterOrder("供货公司", {{"A1", 10}});
        auto* w = WindowRegistry::instance<Tfrm_cgd>();
        w->ToolButton1Click();
        typeHeader(*w, "供货公司", "二号库");
        pickOrders(w, order);
        QCOMPARE(w->config().lines->recordCount(), 1);
        std::unique_ptr<OtherSeat> other;
        if (held) {
            other = std::make_unique<OtherSeat>(set, [order](Database& d) {
                d.scalar("select id from ywhz where djlx = '05' and dh = :dh" + d.lockRows(), {{"dh", order}});
                d.exec("delete from ywmx where djlx = '05' and dh = :dh", {{"dh", order}});
                d.exec("delete from ywhz where djlx = '05' and dh = :dh", {{"dh", order}});
            });
            other->letGoWhenThisSeatBegins(300);
        } else {
            auto* o = WindowRegistry::instance<Tfrm_cgdd>();
            messages.queue(Messages::Answer::Yes);
            o->ToolButton2Click();
            QCOMPARE(count(db, "select count(*) from ywhz where djlx = '05'"), 0);
        }
        messages.clear();
        w->ToolButton4Click();
        if (other)
            QCOMPARE(other->finish(), QString());
        QCOMPARE(messages.texts(), QStringList{"保存失败：采购订单 " + order + " 已被其他工作站删除，请重新选单！"});
        QCOMPARE(w->editState(), DocumentWindow::EditState::New);
        QCOMPARE(w->config().lines->recordCount(), 1);
        QCOMPARE(count(db, "select count(*) from ywhz where djlx = '06'"), 0);
        QCOMPARE(count(db, "select count(*) from ywmx where djlx = '06'"), 0);
    }
};

LC_TEST(OrderProgressTest)
#include "OrderProgressTest.moc"

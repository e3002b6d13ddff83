#include "GlobalState.h"
#include "Grid.h"
#include "SalesFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_xsd.h"
#include "Tfrm_xsdd.h"
#include "Tfrm_xsddxz.h"
#include "Tfrm_xsdlb.h"
#include "WindowRegistry.h"

#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace SalesFixture;

namespace {
// An order entered and saved in the order window.
QString enterOrder(const QString& customer, const QList<QPair<QString, int>>& lines)
{
    auto* w = WindowRegistry::instance<Tfrm_xsdd>();
    w->ToolButton1Click();
    typeHeader(*w, customer);
    for (const auto& [code, quantity] : lines)
        typeLine(*w, code, quantity);
    w->ToolButton4Click();
    return w->config().header->str("dh");
}

// 选单 on the delivery: the open order lines found with the number, all ticked, 确定.
QStringList pickOrders(Tfrm_xsd* delivery, const QString& orderNo = {})
{
    auto* pick = WindowRegistry::instance<Tfrm_xsddxz>();
    pick->setDocument(delivery);
    pick->prepare();
    pick->DBEditEh2->setText(orderNo);
    pick->BitBtn1Click();
    QStringList offered;
    Query* rows = pick->rows;
    for (int r = 0; r < rows->recordCount(); ++r) {
        rows->setRow(r);
        offered << rows->str("bh") + ":" + rows->str("sl") + "-" + rows->str("dhsl");
    }
    pick->BitBtn2Click();
    pick->BitBtn4Click();
    return offered;
}

// A new delivery of the order, with the quantity of its one line set.
QString deliver(Tfrm_xsd* w, const QString& orderNo, int quantity)
{
    w->ToolButton1Click();
    typeHeader(*w, "客户甲", "二号库");
    pickOrders(w, orderNo);
    w->lineCellEdited("sl", QString::number(quantity));
    w->ToolButton4Click();
    return w->config().header->str("dh");
}
} // namespace

class SalesOrderProgressTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // An order of 10, delivered 4 then 6, closes its line; changing the second delivery to 4
    // reopens it; abandoning a change leaves it; deleting the deliveries returns it to 0.
    void progressFollowsEveryDelivery()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 30);
        MessageRecorder messages;
        const QString order = enterOrder("客户甲", {{"A1", 10}});
        auto* w = WindowRegistry::instance<Tfrm_xsd>();
        Query* lines = w->config().lines;

        const QString first = deliver(w, order, 4);
        QCOMPARE(progress(db, order, "A1"), QString("4/0"));
        QCOMPARE(w->config().header->str("ck"), QString("一号库"));  // the order's warehouse
        const QString second = deliver(w, order, 6);
        QCOMPARE(progress(db, order, "A1"), QString("10/1"));
        QCOMPARE(count(db, "select count(*) from ywmx where xsddh <> '' and djlx = '10'"), 2);

        // A closed line is offered no more.
        w->ToolButton1Click();
        typeHeader(*w, "客户甲");
        QCOMPARE(pickOrders(w), QStringList());
        messages.queue(Messages::Answer::Yes);
        w->ToolButton6Click();  // 前单: the new delivery is dropped

        // Change the second delivery to 4.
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
        auto* pick = WindowRegistry::instance<Tfrm_xsddxz>();
        pick->setDocument(w);
        pick->prepare();
        pick->BitBtn1Click();
        QCOMPARE(pick->rows->recordCount(), 1);
        QCOMPARE(pick->rows->field("dhsl").asInteger(), 4);  // 8 delivered, 4 of them taken off here
        QCOMPARE(progress(db, order, "A1"), QString("8/0"));
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        QVERIFY(w->close());
        QCOMPARE(messages.texts(), QStringList{"是否中止修改并退出！"});
        QCOMPARE(progress(db, order, "A1"), QString("8/0"));
        QCOMPARE(count(db, "select sum(sl) from ywmx where dh = :dh and djlx = '10'", {{"dh", second}}), 4);

        // The first delivery deleted in its window, the second from the list.
        QVERIFY(w->config().header->locate("dh", first));
        w->loadLines();
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(progress(db, order, "A1"), QString("4/0"));
        auto* list = WindowRegistry::instance<Tfrm_xsdlb>();
        list->reload();
        QVERIFY(list->config().header->locate("dh", second));
        messages.queue(Messages::Answer::Yes);
        list->ToolButton2Click();
        QCOMPARE(progress(db, order, "A1"), QString("0/0"));
        QCOMPARE(count(db, "select count(*) from ywhz where djlx = '10'"), 0);
    }

    // 选单 lists the open lines of orders whose customer is named exactly like the delivery's,
    // with the quantity still to deliver; picking again replaces the linked lines and keeps the
    // typed ones; an order with anything delivered can be neither changed nor deleted.
    void orderPick()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 30);
        addStock(db, "C1", "A3", 30);
        MessageRecorder messages;
        const QString order = enterOrder("客户甲", {{"A1", 10}, {"A2", 5}});
        enterOrder("O'Neil", {{"A1", 3}});
        db.exec("update ywmx set dhsl = 4 where djlx = '09' and dh = :dh and bh = 'A1'", {{"dh", order}});
        db.exec("update ywmx set dhsl = 5, gb = 1 where djlx = '09' and dh = :dh and bh = 'A2'", {{"dh", order}});

        auto* w = WindowRegistry::instance<Tfrm_xsd>();
        messages.clear();
        w->ToolButton8Click();  // in browse
        w->ToolButton1Click();
        w->ToolButton8Click();  // no customer yet
        QCOMPARE(messages.texts(), QStringList({"请确认是否处于新增或编辑状态！", "请选择客户！"}));

        typeHeader(*w, "客户甲");
        typeLine(*w, "A3", 1);
        QCOMPARE(pickOrders(w), QStringList{"A1:10-4"});
        QCOMPARE(pickOrders(w), QStringList{"A1:10-4"});
        Query* lines = w->config().lines;
        QStringList onDelivery;
        for (int r = 0; r < lines->recordCount(); ++r) {
            lines->setRow(r);
            onDelivery << lines->str("bh") + ":" + lines->str("sl") + (lines->str("xsddh").startsWith(order) ? " linked" : "");
        }
        QCOMPARE(onDelivery, QStringList({"A3:1", "A1:6 linked"}));
        lines->locate("bh", "A1");
        QCOMPARE(lines->field("hsje").asFloat(), 67.8);  // 6 × 10 with 13% tax

        // The order itself, now executed.
        messages.queue(Messages::Answer::Yes);
        w->ToolButton6Click();
        auto* orders = WindowRegistry::instance<Tfrm_xsdd>();
        QVERIFY(orders->config().header->locate("dh", order));
        messages.clear();
        orders->ToolButton3Click();
        orders->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList({"单据已被执行，不能修改！", "单据已被执行，不能删除！"}));
        QCOMPARE(orders->editState(), DocumentWindow::EditState::Browse);
    }

    // A closed order line takes no entry until its 关闭 is cleared; saving the order sets every
    // line's delivered quantity back to 0.
    void closedOrderLine()
    {
        TestAccountSet set;
        addMasters(set.db());
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_xsdd>();
        w->ToolButton1Click();
        typeHeader(*w, "客户甲");
        typeLine(*w, "A1", 3);
        Query* lines = w->config().lines;
        lines->setValue("gb", 1);
        w->ApplyLineLock();
        for (const char* f : {"bh", "sl", "dj", "hsdj", "spsl", "zk", "bz"})
            QVERIFY2(w->DBGridEh1->column(f)->readOnly, f);
        lines->setValue("gb", 0);
        w->ApplyLineLock();
        QVERIFY(!w->DBGridEh1->column("sl")->readOnly);
        lines->setValue("dhsl", 2);
        w->ToolButton4Click();
        QCOMPARE(count(set.db(), "select dhsl from ywmx where djlx = '09'"), 0);
    }

    // An order being changed (修改 pressed while nothing was delivered) when another clerk's
    // delivery of it is saved: the order's 保存 finds it executed and is refused. What is stored
    // stays, and so does the delivery's progress.
    void orderChangedAfterDelivery()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 30);
        MessageRecorder messages;
        const QString order = enterOrder("客户甲", {{"A1", 10}});
        auto* o = WindowRegistry::instance<Tfrm_xsdd>();
        o->ToolButton3Click();
        QCOMPARE(o->editState(), DocumentWindow::EditState::Edit);
        o->lineCellEdited("sl", "3");
        // The other clerk's document, as another workstation saves it (with its own current number).
        const QString current = G.CurrentDocNo;
        deliver(WindowRegistry::instance<Tfrm_xsd>(), order, 4);
        G.CurrentDocNo = current;
        QCOMPARE(progress(db, order, "A1"), QString("4/0"));
        messages.clear();
        o->ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"单据已被执行，不能修改！"});
        QCOMPARE(count(db, "select sl from ywmx where djlx = '09' and dh = :dh", {{"dh", order}}), 10);
        QCOMPARE(progress(db, order, "A1"), QString("4/0"));
    }

    // An order written when its goods had another name, unit and pack size: a delivery drawn
    // from it takes the goods as they are now, and saves.
    void orderWrittenWithOtherCopiesDelivers()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 30);
        MessageRecorder messages;
        const QString order = enterOrder("客户甲", {{"A1", 10}});
        db.exec("update ywmx set mc = '机油(旧)', dw = '罐', bdw = '件', bbz1 = 2 where djlx = '09' and dh = :dh",
                {{"dh", order}});
        auto* w = WindowRegistry::instance<Tfrm_xsd>();
        messages.clear();
        const QString delivery = deliver(w, order, 4);
        QCOMPARE(messages.texts().join('|'), QString("存盘完成！"));
        QCOMPARE(db.scalar("select mc || '/' || dw || '/' || bdw || '/' || bbz1 || '/' || sl from ywmx "
                           "where djlx = '10' and dh = :dh",
                           {{"dh", delivery}})
                     .toString(),
                 QString("机油/桶/箱/4/4"));
        QCOMPARE(progress(db, order, "A1"), QString("4/0"));
    }
};

LC_TEST(SalesOrderProgressTest)
#include "SalesOrderProgressTest.moc"

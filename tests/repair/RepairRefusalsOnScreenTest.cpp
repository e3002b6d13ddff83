#include "../stock/StockFixture.h"
#include "DataSource.h"
#include "DBControls.h"
#include "DocumentListWindow.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "KeyScript.h"
#include "Query.h"
#include "RepairFixture.h"
#include "RepairOrders.h"
#include "RepairSettlement.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_qczk.h"
#include "Tfrm_wgjsd.h"
#include "Tfrm_wxjs.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace KeyScript;
using namespace StockFixture;
using RepairFixture::rows;
using RepairFixture::state;

// The repair windows after another workstation changed what they show, driven by clicks and keys
// as a clerk drives them: a refusal names what changed, nothing of it is stored, and the window
// then shows what is stored so that the clerk can go on from there.
namespace {

const QString kOrder = RepairFixture::heldOrderNumber();

// The order with a fault line, which the reception asks for before it saves.
void addOrder(Database& db, const QString& zt)
{
    RepairFixture::addHeldOrder(db, zt);
    db.exec("insert into wxgzmx (dh, bh) values (:dh, 'GZ01')", {{"dh", kOrder}});
}

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The reception showing the order, the active window; null where it cannot.
Tfrm_jcd* showReception()
{
    auto* w = WindowRegistry::instance<Tfrm_jcd>();
    if (!w->openOrder(kOrder))
        return nullptr;
    w->show();
    return activate(w) ? w : nullptr;
}

// What drives the checklist that 车况登记 opens: `act`, once the checklist is the active window.
std::function<int(QDialog*)> onChecklist(const std::function<void(Tfrm_qczk*)>& act)
{
    return [act](QDialog* d) {
        auto* checklist = qobject_cast<Tfrm_qczk*>(d);
        if (checklist && activate(checklist))
            act(checklist);
        return 0;
    };
}

QToolButton* toolButton(QWidget* w, const char* name)
{
    return w->findChild<QToolButton*>(QLatin1String(name));
}

// The order's header as the other seat's reception or workshop window saves it, with `field` set.
void saveOnOtherSeat(Database& other, const QString& field, const QVariant& value, const QString& zt)
{
    RepairOrderSets sets(&other);
    sets.header.open("select * from wxhz where dh = :dh", {{"dh", kOrder}});
    LoadRepairOrderLines(sets, kOrder);
    sets.header.edit();
    sets.header.setValue(field, value);
    sets.header.post();
    QVERIFY(SaveRepairOrder(sets, kOrder, zt));
}

} // namespace

class RepairRefusalsOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The reception's 车况登记 on an order that another seat deletes, or moves into the workshop,
    // while the checklist is open: 保存 is refused naming the order, no checklist row is left, and
    // the checklist then takes no more changes.
    void checklistOfAnOrderGoneOrMoved_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << "deleted" << RepairOrderGoneMessage(kOrder);
        QTest::newRow("moved into the workshop") << "moved" << RepairOrderChangedMessage(kOrder);
    }
    void checklistOfAnOrderGoneOrMoved()
    {
        QFETCH(QString, meanwhile);
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, RepairState::waiting());
        auto other = set.openSecondConnection();
        Tfrm_jcd* w = showReception();
        QVERIFY(w);
        MessageRecorder messages;
        QStringList seen;
        ModalDriver driver(onChecklist([&](Tfrm_qczk* checklist) {
            click(checklist->tickBox("1011"));
            if (meanwhile == "deleted")
                [&] { QVERIFY(DeleteRepairOrder(*other, kOrder, RepairState::waiting())); }();
            else
                [&] { QVERIFY(MoveRepairOrder(*other, kOrder, RepairMove::ToWorkshop)); }();
            click(checklist->ToolButton4);  // 保存
            seen << QString("save %1, tick %2").arg(checklist->ToolButton4->isEnabled()).arg(checklist->tickBox("1011")->isEnabled());
            click(checklist->ToolButton4);  // nothing more to save
            click(checklist->ToolButton7);  // 退出
        }));
        click(toolButton(w, "ToolButton9"));  // 车况登记
        QTEST(messages.texts().join('\n'), "message");
        QCOMPARE(seen, QStringList{"save 0, tick 0"});
        QCOMPARE(db.scalar("select count(*) from qczk").toInt(), 0);
        w->hide();
    }

    // The reception's 车况登记 on an order that another seat deleted, or moved into the workshop,
    // after the reception read it: a deleted order is told as deleted and no checklist opens; a
    // moved one shows its checklist read-only (one never registered: "车况未登记！"); an order the
    // other seat only read is registered as ever.
    void checklistFollowsTheStoredOrder_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("registered");  // a checklist stored before
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QString>("stored");  // checklists/ticks of 1011
        QTest::newRow("deleted") << "deleted" << false << QStringList{DocumentDeletedMessage()} << QStringList() << "0/0";
        QTest::newRow("moved, checklist registered")
            << "moved" << true << QStringList() << QStringList{"save 0, tick 0"} << "1/0";
        QTest::newRow("moved, no checklist") << "moved" << false << QStringList{"车况未登记！"} << QStringList() << "0/0";
        QTest::newRow("only read") << "opened" << false << QStringList{"保存完成！"} << QStringList{"save 1, tick 1"} << "1/1";
    }
    void checklistFollowsTheStoredOrder()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, registered);
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, RepairState::waiting());
        if (registered)
            db.exec("insert into qczk (dh, \"1011\") values (:dh, 0)", {{"dh", kOrder}});
        auto other = set.openSecondConnection();
        Tfrm_jcd* w = showReception();
        QVERIFY(w);
        if (meanwhile == "deleted")
            QVERIFY(DeleteRepairOrder(*other, kOrder, RepairState::waiting()));
        else if (meanwhile == "moved")
            QVERIFY(MoveRepairOrder(*other, kOrder, RepairMove::ToWorkshop));
        else
            QCOMPARE(ReadRepairOrder(*other, kOrder).number, kOrder);
        MessageRecorder messages;
        QStringList seen;
        ModalDriver driver(onChecklist([&](Tfrm_qczk* checklist) {
            const bool editable = checklist->ToolButton4->isEnabled();
            seen << QString("save %1, tick %2").arg(editable).arg(checklist->tickBox("1011")->isEnabled());
            click(checklist->tickBox("1011"));
            click(checklist->ToolButton4);  // 保存
            click(checklist->ToolButton7);  // 退出
        }));
        click(toolButton(w, "ToolButton9"));  // 车况登记
        QTEST(messages.texts(), "told");
        QTEST(seen, "seen");
        QTEST(db.scalar("select count(*) from qczk").toString() + "/"
                  + db.scalar("select coalesce(sum(\"1011\"), 0) from qczk").toString(),
              "stored");
        w->hide();
    }

    // Another seat saves the checklist while it is open here: 保存 says the checklist changed, the
    // window shows the other seat's ticks, and the ticks set again then save. So too when nothing
    // was ticked here, or the ticks were set back to what was first read: the stored row is
    // compared all the same.
    void checklistGoesOnAfterAnotherSeatSavedIt_data()
    {
        QTest::addColumn<QString>("here");
        QTest::newRow("a tick set here") << "tick";
        QTest::newRow("nothing changed here") << "nothing";
        QTest::newRow("a tick set and cleared here") << "tick and clear";
    }
    void checklistGoesOnAfterAnotherSeatSavedIt()
    {
        QFETCH(QString, here);
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, RepairState::waiting());
        db.exec("insert into qczk (dh, \"1011\", \"2011\") values (:dh, 0, 0)", {{"dh", kOrder}});
        auto other = set.openSecondConnection();
        Tfrm_jcd* w = showReception();
        QVERIFY(w);
        MessageRecorder messages;
        QStringList seen;
        ModalDriver driver(onChecklist([&](Tfrm_qczk* checklist) {
            if (here != "nothing")
                click(checklist->tickBox("1011"));
            if (here == "tick and clear")
                click(checklist->tickBox("1011"));
            Query seat(other.get());
            seat.open("select * from qczk where dh = :dh", {{"dh", kOrder}});
            seat.setValue("2011", 1);
            seat.updateBatch();
            click(checklist->ToolButton4);  // 保存: refused
            seen << QString("1011 %1, 2011 %2, save %3")
                        .arg(checklist->tickBox("1011")->isChecked())
                        .arg(checklist->tickBox("2011")->isChecked())
                        .arg(checklist->ToolButton4->isEnabled());
            click(checklist->tickBox("1011"));
            click(checklist->ToolButton4);  // 保存
            click(checklist->ToolButton7);
        }));
        click(toolButton(w, "ToolButton9"));  // 车况登记
        QCOMPARE(messages.texts(), QStringList({DocumentStateChangedMessage(), "保存完成！"}));
        QCOMPARE(seen, QStringList{"1011 0, 2011 1, save 1"});
        QCOMPARE(rows(db, "select \"1011\", \"2011\" from qczk"), QStringList{"1|1"});
        w->hide();
    }

    // Another seat moves the order into the workshop while the reception shows it (or changes
    // it): 修改 (or 保存) is refused, nothing is stored, and the window shows the order in the
    // workshop with 修改 and 删除 no longer offered.
    void receptionShowsTheMovedOrder_data()
    {
        QTest::addColumn<bool>("changing");
        QTest::newRow("修改 after the move") << false;
        QTest::newRow("保存 of a change begun before") << true;
    }
    void receptionShowsTheMovedOrder()
    {
        QFETCH(bool, changing);
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
        addOrder(db, RepairState::waiting());
        Tfrm_jcd* w = showReception();
        QVERIFY(w);
        QVERIFY(w->ToolButton3->isEnabled());
        MessageRecorder messages;
        if (changing) {
            click(w->ToolButton3);  // 修改
            QCOMPARE(state(w), QString("change"));
            w->findChild<QWidget*>("DBEditEh21")->setFocus();
            type("换机油");
        }
        QVERIFY(MoveRepairOrder(*set.openSecondConnection(), kOrder, RepairMove::ToWorkshop));
        click(changing ? w->ToolButton4 : w->ToolButton3);
        QCOMPARE(messages.texts(), QStringList{DocumentStateChangedMessage()});
        QCOMPARE(state(w) + " " + w->sets().header.str("zt"), QString("browse 在修"));
        QVERIFY(!w->ToolButton3->isEnabled());
        QVERIFY(!w->ToolButton2->isEnabled());
        click(w->ToolButton3);
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(rows(db, "select zt, coalesce(bz, '') from wxhz"), QStringList{"在修|"});
        w->hide();
    }

    // A move on an order another seat deleted is told "deleted"; 出厂 of an order another seat
    // let out already is told that it changed (it was settled).
    void movesSayWhatChanged_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("转入车间 from the reception") << "reception" << QStringList{"是否确认转入车间！", DocumentDeletedMessage()};
        QTest::newRow("转入车间 from its list") << "list" << QStringList{"是否确认转入车间！", DocumentDeletedMessage()};
        QTest::newRow("出厂 from the settlement") << "exit" << QStringList{"是否确认出厂！", DocumentStateChangedMessage()};
    }
    void movesSayWhatChanged()
    {
        QFETCH(QString, action);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
        addOrder(db, action == "exit" ? RepairState::settled() : RepairState::waiting());
        auto other = set.openSecondConnection();
        MessageRecorder messages;
        if (action == "reception") {
            Tfrm_jcd* w = showReception();
            QVERIFY(w);
            QVERIFY(DeleteRepairOrder(*other, kOrder, RepairState::waiting()));
            click(toolButton(w, "ToolButton10"));
            w->hide();
        } else if (action == "list") {
            auto* list = WindowRegistry::instance<Tfrm_jcdlb>();
            list->reload();
            QVERIFY(list->config().header->locate("dh", kOrder));
            list->show();
            QVERIFY(activate(list));
            QVERIFY(DeleteRepairOrder(*other, kOrder, RepairState::waiting()));
            click(toolButton(list, "ToolButton5"));
            QVERIFY(list->config().header->isEmpty());
            list->hide();
        } else {
            auto* w = WindowRegistry::instance<Tfrm_wgjsd>();
            QVERIFY(w->openOrder(kOrder));
            w->show();
            QVERIFY(activate(w));
            QVERIFY(MoveRepairOrder(*other, kOrder, RepairMove::Exit));
            click(toolButton(w, "ToolButton8"));  // 出厂
            QCOMPARE(w->sets().header.str("zt"), RepairState::gone());
            w->hide();
        }
        QTEST(messages.texts(), "messages");
    }

    // The settlement window shows an order that another seat gives another customer meanwhile:
    // 确定 in the settlement is refused naming the order, no receipt is written; the window then
    // shows the new customer, and the settlement made again is booked to that customer.
    void settlementOfAnOrderGivenAnotherCustomer()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
        addOrder(db, RepairState::finished());
        auto* w = WindowRegistry::instance<Tfrm_wgjsd>();
        QVERIFY(w->openOrder(kOrder));
        w->show();
        QVERIFY(activate(w));
        QCOMPARE(w->sets().header.str("wldw"), QString("客户一"));
        saveOnOtherSeat(*set.openSecondConnection(), "wlid", "K2", RepairState::finished());
        MessageRecorder messages;
        bool changeCustomer = true;
        ModalDriver driver([&](QDialog* d) {
            auto* dialog = qobject_cast<Tfrm_wxjs*>(d);
            if (!dialog || !activate(dialog))
                return 0;
            click(dialog->BitBtn1);  // 确定
            if (changeCustomer) {
                changeCustomer = false;
                click(dialog->BitBtn2);  // 取消
            }
            return dialog->result();
        });
        click(toolButton(w, "ToolButton7"));  // 结算
        QCOMPARE(messages.texts(), QStringList{RepairOrderChangedMessage(kOrder)});
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '26'").toInt(), 0);
        QCOMPARE(w->sets().header.str("wlid"), QString("K2"));
        click(toolButton(w, "ToolButton7"));  // 结算 again
        QCOMPARE(messages.texts(), QStringList({RepairOrderChangedMessage(kOrder), "结算完成！"}));
        QCOMPARE(rows(db, "select wlid from ywhz where djlx = '26'"), QStringList{"K2"});
        QCOMPARE(db.scalar("select je from ywhz where djlx = '26'").toDouble(), 100.0);
        w->hide();
    }

    // 新增 of the requisition window after it showed another requisition: the new one holds
    // nothing of that one, and its first 保存 stores it, leaving the other as it was.
    void newRequisitionAfterAnotherShown()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        addStock(db, "C1", "A2", 10);
        MessageRecorder messages;
        DocumentWindow* w = window("Tfrm_lld");
        w->show();
        QVERIFY(activate(w));
        begin(*w);
        typeLine(*w, "A1", 2, 30);
        click(w->ToolButton4);  // 保存
        const QString first = w->config().header->str("dh").trimmed();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        click(w->ToolButton1);  // 新增
        QCOMPARE(state(w), QString("new"));
        w->commitField("ck", "一号库");
        typeLine(*w, "A2", 3, 20);
        click(w->ToolButton4);  // 保存
        QCOMPARE(messages.texts(), QStringList({"存盘完成！", "存盘完成！"}));
        QCOMPARE(KeyScript::storedLines(first, "24"), QString("A1:2:30"));
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '24'").toInt(), 2);
        QCOMPARE(stock("A1", "C1") * 100 + stock("A2", "C1"), 8 * 100 + 7);
        w->hide();
    }
};

LC_TEST(RepairRefusalsOnScreenTest)
#include "RepairRefusalsOnScreenTest.moc"

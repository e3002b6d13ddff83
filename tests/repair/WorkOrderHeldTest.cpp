/*
 * Checks that a write based on a work order notices what a second connection did to that order in
 * between. Each data row names a document (requisition, settlement or checklist) and a change; the
 * test stores the order in the state that document starts from, reads it on its own connection,
 * lets meanwhile() make the change on the other, then writes and compares the messages and a short
 * "count/value" text of what is stored. That sequence is the point: a read taken after the change
 * would find nothing to refuse. A second test watches the orders' rowver to show which writes
 * count as a change at all.
 */
#include "../stock/StockFixture.h"
#include "DataSource.h"
#include "DBControls.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Query.h"
#include "RepairFixture.h"
#include "RepairOrders.h"
#include "RepairRequisitions.h"
#include "RepairSettlement.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_clda.h"
#include "Tfrm_clzl.h"
#include "Tfrm_qczk.h"
#include "WindowRegistry.h"

#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace StockFixture;
using RepairFixture::rows;

// What a write takes from its work order is held and compared inside the write: the requisition
// issuing the order's materials, the settlement of the order and the order's handover checklist
// are refused, naming the order, when another workstation deleted the order, moved it on, or gave
// it another vehicle or customer after the window read it; and pass over what they do not rely
// on. The other seat works on a connection of its own.
namespace {

// The helpers and checks of the first test find the order by this number, so it has to be the one
// RepairFixture::addHeldOrder stores.
const QString kOrder = RepairFixture::heldOrderNumber();

void addMaterial(Database& db, const QString& code, int quantity, double price)
{
    // The blank dh marks a line that is on no requisition yet; readRequisition picks lines up by
    // it. With quantity 2 and price 30 the line's je is 60.
    db.exec("insert into ywmx (dh, djlx, wxdjlx, wxdh, bh, mc, sl, dj, zk, spsl, je) "
            "values ('', '', '99', :order, :bh, :bh, :sl, :dj, 100, 0, :je)",
            {{"order", kOrder}, {"bh", code}, {"sl", quantity}, {"dj", price}, {"je", quantity * price}});
    RepairFixture::copyGoodsUnitsOntoLines(db);
    RecomputeRepairOrderAmount(db, kOrder);
}

// What the other seat does with the order meanwhile, on its own connection, as its windows do.
void meanwhile(Database& other, const QString& what, const QString& state)
{
    // The header and lines are read before the choice below, so a value without a branch, such as
    // "opened" or "twice", reads the order on the other connection and writes nothing.
    RepairOrderSets sets(&other);
    sets.header.open("select * from wxhz where dh = :dh", {{"dh", kOrder}});
    LoadRepairOrderLines(sets, kOrder);
    if (what == "deleted") {
        QVERIFY(DeleteRepairOrder(other, kOrder, state));
    } else if (what == "moved") {
        // The order goes one step on from the state it is in: 待修 into the workshop, 在修 out of it,
        // a finished one to settlement. Settling goes through SettleRepairOrder, so the other seat
        // leaves a receipt behind as well.
        const RepairMove move = state == RepairState::waiting() ? RepairMove::ToWorkshop
            : state == RepairState::inWorkshop()                ? RepairMove::OutOfWorkshop
                                                                : RepairMove::Settle;
        if (move == RepairMove::Settle)
            QVERIFY(SettleRepairOrder(other, kOrder, "现金", "0"));
        else
            QVERIFY(MoveRepairOrder(other, kOrder, move));
    } else if (what == "vehicle" || what == "customer" || what == "remark") {
        sets.header.edit();
        if (what == "vehicle") {
            // The second vehicle is stored before the order is pointed at it. Only bh and cph
            // change on the header; the customer fields stay as read, so a refusal can come from
            // the vehicle alone.
            StoreRecord(other, "clda", "bh", {{"bh", "CL02"}, {"cph", "沪B54321"}, {"wlid", "K1"}, {"wldw", "客户一"}});
            sets.header.setValue("bh", "CL02");
            sets.header.setValue("cph", "沪B54321");
        } else if (what == "customer") {
            sets.header.setValue("wlid", "K2");
            sets.header.setValue("wldw", "客户二");
        } else {
            // A remark is something none of the three writes relies on; the "remark" rows expect
            // each of them to go through.
            sets.header.setValue("bz", "换机油");
        }
        sets.header.post();
        QVERIFY(SaveRepairOrder(sets, kOrder, state));
    }
    // "opened": read, nothing written.
}

// A new requisition of the order's material lines, read on `db` as the requisition window reads it.
void readRequisition(Database& db, Query& header, Query& lines, const QString& number)
{
    // The condition is never true, so the set opens empty but with the columns of ywhz, ready for
    // the appended row.
    header.open("select * from ywhz where 1 = 0");
    header.append();
    for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"dh", number}, {"djlx", "24"}, {"rq", "2026-12-15"}, {"ckid", "C1"}, {"ck", "一号库"}, {"sh", 0}, {"xz", 0},
             {"zdrid", "001"}, {"zdr", "张三"}})
        header.setValue(f, v);
    // Takes the order's material lines that no requisition has issued, whether their dh is null,
    // empty or blanks.
    lines.open("select * from ywmx where wxdjlx = '99' and wxdh = :o and trim(coalesce(dh, '')) = '' order by id",
               {{"o", kOrder}});
    // Giving the lines the requisition's number and type turns them from open lines of the order
    // into issued ones; the test later counts lines whose dh is not empty.
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.setRow(r);
        lines.setValue("dh", number);
        lines.setValue("djlx", "24");
        lines.setValue("djlxmc", "领料单");
    }
    lines.post();
    // Equals the one line the test adds, 2 × 30. Change it together with the addMaterial call.
    header.setValue("je", 60);
}

QString tickedSum()
{
    // The column name is quoted because a bare 1011 would be read as a number. The inner coalesce
    // counts a null tick as 0, the outer one gives 0 for an empty table, so a refused first save
    // reads "0/0".
    return "coalesce((select sum(coalesce(\"1011\", 0)) from qczk), 0)";
}

} // namespace

class WorkOrderHeldTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    // Runs after each data row, also when a failed check left the test early, so no window carries
    // over into the next row.
    void cleanup() { WindowRegistry::destroyAll(); }

    void writeHoldsItsOrder_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stored");  // requisitions/issued lines; receipts/state; checklists/ticks

        const QString gone = RepairOrderGoneMessage(kOrder);
        const QString changed = RepairOrderChangedMessage(kOrder);
        const QString saved = QStringLiteral("保存完成！");
        // An empty message list stands for a silent success: a saved requisition shows no message,
        // while a saved checklist reports 保存完成！.
        QTest::newRow("requisition, order deleted") << "requisition" << "deleted" << QStringList{gone} << "0/0";
        QTest::newRow("requisition, order out of the workshop") << "requisition" << "moved" << QStringList{changed} << "0/0";
        QTest::newRow("requisition, another vehicle") << "requisition" << "vehicle" << QStringList{changed} << "0/0";
        QTest::newRow("requisition, another customer") << "requisition" << "customer" << QStringList{changed} << "0/0";
        QTest::newRow("requisition, order only opened") << "requisition" << "opened" << QStringList{} << "1/1";
        QTest::newRow("requisition, order's remark") << "requisition" << "remark" << QStringList{} << "1/1";
        QTest::newRow("requisition saved twice") << "requisition" << "twice" << QStringList{} << "1/1";
        // The part after the slash is empty because the deleted order has no state left to read.
        QTest::newRow("settlement, order deleted") << "settlement" << "deleted" << QStringList{gone} << "0/";
        // The one receipt counted here is the other seat's; this seat's settlement is refused and
        // adds none.
        QTest::newRow("settlement, settled there") << "settlement" << "moved" << QStringList{"已结算！"} << "1/已结算";
        QTest::newRow("settlement, another vehicle") << "settlement" << "vehicle" << QStringList{changed} << "0/已完工";
        QTest::newRow("settlement, another customer") << "settlement" << "customer" << QStringList{changed} << "0/已完工";
        QTest::newRow("settlement, order only opened") << "settlement" << "opened" << QStringList{} << "1/已结算";
        QTest::newRow("settlement, order's remark") << "settlement" << "remark" << QStringList{} << "1/已结算";
        QTest::newRow("checklist, order deleted") << "checklist" << "deleted" << QStringList{gone} << "0/0";
        QTest::newRow("checklist, order into the workshop") << "checklist" << "moved" << QStringList{changed} << "0/0";
        QTest::newRow("checklist, another vehicle") << "checklist" << "vehicle" << QStringList{changed} << "0/0";
        // Unlike the requisition and the settlement, the checklist does not depend on the
        // customer, so this change lets it be saved.
        QTest::newRow("checklist, another customer") << "checklist" << "customer" << QStringList{saved} << "1/1";
        QTest::newRow("checklist, order only opened") << "checklist" << "opened" << QStringList{saved} << "1/1";
        QTest::newRow("checklist, order's remark") << "checklist" << "remark" << QStringList{saved} << "1/1";
        // The second save ticks 1012, which the stored text does not sum, so 1011 still gives 1;
        // the count of 1 shows that the same checklist was saved again, not a second one added.
        QTest::newRow("checklist saved twice") << "checklist" << "twice" << QStringList{saved, saved} << "1/1";
    }
    void writeHoldsItsOrder()
    {
        QFETCH(QString, document);
        // This local hides the helper of the same name, which is why the calls below are written
        // ::meanwhile.
        QFETCH(QString, meanwhile);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10);
        db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
        // Each document starts from the state in which it can be written: a requisition from 在修, a
        // settlement from 已完工, a checklist from 待修.
        const QString state = document == "requisition" ? RepairState::inWorkshop()
            : document == "settlement"                   ? RepairState::finished()
                                                         : RepairState::waiting();
        RepairFixture::addHeldOrder(db, state);
        auto other = set.openSecondConnection();
        const bool twice = meanwhile == "twice";
        MessageRecorder messages;
        QString stored;

        if (document == "requisition") {
            addMaterial(db, "A1", 2, 30);
            Query header(&db), lines(&db);
            readRequisition(db, header, lines, "LL2026120001");
            // Has to come before the other seat acts: it is the picture of the order that
            // SaveRequisition compares with the stored one.
            const RepairOrderRead read = ReadRepairOrder(db, kOrder);
            ::meanwhile(*other, meanwhile, state);
            const bool written = SaveRequisition(header, lines, {}, kOrder, {}, {}, {read});
            // A refusal must say why and a success must stay silent, so the result and an empty
            // message list go together.
            QCOMPARE(written, messages.texts().isEmpty());
            if (twice) {
                header.setValue("bz", "二次");
                // Passes the number the document now has, and the read taken before the first
                // save: what that save itself wrote must not count as a change by someone else.
                QVERIFY(SaveRequisition(header, lines, "LL2026120001", kOrder, {}, {}, {read}));
            }
            stored = db.scalar("select count(*) from ywhz where djlx = '24'").toString() + "/"
                + db.scalar("select count(*) from ywmx where wxdjlx = '99' and coalesce(dh, '') <> ''").toString();
        } else if (document == "settlement") {
            const RepairSettlementProposal shown = ProposeRepairSettlement(db, kOrder);
            RepairOrderRead read = ReadRepairOrder(db, kOrder);
            // With the state taken out of the read, an order settled elsewhere is answered by the
            // settlement's own 已结算！ and not by the general message that the order changed.
            read.state.reset();
            ::meanwhile(*other, meanwhile, state);
            const bool settled = SettleRepairOrder(db, kOrder, "现金", "0", shown.receivable, read);
            QCOMPARE(settled, messages.texts().isEmpty());
            stored = db.scalar("select count(*) from ywhz where djlx = '26'").toString() + "/"
                + db.scalar("select zt from wxhz where dh = :dh", {{"dh", kOrder}}).toString();
        } else {
            // OpenChecklist blocks while its window is open, so the other seat's change has to be
            // made from inside this callback, after the window has read the order and before 保存 is
            // clicked.
            ModalDriver driver([&](QDialog* d) {
                auto* w = qobject_cast<Tfrm_qczk*>(d);
                if (!w)
                    return 0;
                w->tickBox("1011")->click();
                ::meanwhile(*other, meanwhile, state);
                w->ToolButton4Click();  // 保存
                if (twice) {
                    w->tickBox("1012")->click();
                    w->ToolButton4Click();
                }
                return 0;
            });
            // Expected to be true on each row, also where the save was refused; the refusal shows
            // in the messages and the stored counts.
            QVERIFY(Tfrm_qczk::OpenChecklist(kOrder, "jcd"));
            stored = db.scalar("select count(*) from qczk").toString() + "/" + db.scalar("select " + tickedSum()).toString();
        }
        QTEST(messages.texts(), "messages");
        QTEST(stored, "stored");
    }

    // A write that changes nothing of an order leaves its version: the vehicle saved with only its
    // remark changed, and the order's amount re-totalled to what it is. A change of the vehicle's
    // plate reaches each unsettled order of the vehicle and leaves its version too: a copy carried
    // onto the order is no change of what a window holding it read.
    void nothingChangedNoVersionMoves()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wldw (bh, mc) values ('P1', '车主甲')");
        db.exec("insert into clda (bh, cph, lc, wlid, wldw, dh) values ('C1', '沪A1', 100, 'P1', '车主甲', '139')");
        // Gives QX1 待修, QX2 在修 and QX3 已结算, all of the same vehicle with amount 0. The settled one
        // shows later where the plate stops being carried over.
        int n = 0;
        for (const char* zt : {"待修", "在修", "已结算"})
            db.exec("insert into wxhz (dh, rq, zt, bh, cph, lc, wlid, wldw, tel, je) values (:dh, '2026-12-01', :zt, 'C1', "
                    "'沪A1', 100, 'P1', '车主甲', '139', 0)",
                    {{"dh", QString("QX%1").arg(++n)}, {"zt", QString::fromUtf8(zt)}});
        // Reads the table afresh on each call; a row comes as text such as "QX1|" followed by its
        // rowver.
        const auto versions = [&] { return rows(db, "select dh, rowver from wxhz order by dh"); };
        const QStringList before = versions();

        // QX1 has no lines, so its total stays 0 and there is nothing to write.
        RecomputeRepairOrderAmount(db, "QX1");
        QCOMPARE(versions(), before);

        MessageRecorder messages;
        auto* list = WindowRegistry::instance<Tfrm_clda>();
        list->show();
        QVERIFY(list->dataSet->locate("bh", "C1"));
        QString plate;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_clzl*>(d);
            if (!e)
                return 0;
            // The driver serves both edits: while plate is empty it changes the remark, and once
            // the test has set plate it changes the plate instead.
            if (plate.isEmpty())
                e->remarkEdit->setText("常客");
            else
                e->nameEdit->setText(plate);
            e->BitBtn1Click();
            return 0;
        });
        list->ToolButton3Click();  // 修改: only the remark
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(db.scalar("select bz from clda").toString(), QString("常客"));
        QCOMPARE(versions(), before);

        plate = "沪A2";
        QVERIFY(list->dataSet->locate("bh", "C1"));
        list->ToolButton3Click();  // 修改: the plate
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(versions(), before);
        // The waiting order and the one in the workshop take the new plate; the settled QX3 keeps
        // the old one.
        QCOMPARE(rows(db, "select cph from wxhz order by dh"), (QStringList{"沪A2", "沪A2", "沪A1"}));

        // The amount of an order whose lines changed is written, and only then.
        db.exec("insert into wxfymx (dh, bh, mc, je) values ('QX1', 'FY01', '洗车', 50)");
        // The first call takes the amount from 0 to 50 and moves the version by one; the second
        // finds 50 already stored and leaves it. Two steps instead of one would mean an unchanged
        // total was written.
        RecomputeRepairOrderAmount(db, "QX1");
        RecomputeRepairOrderAmount(db, "QX1");
        QCOMPARE(db.scalar("select je from wxhz where dh = 'QX1'").toDouble(), 50.0);
        QCOMPARE(db.scalar("select rowver from wxhz where dh = 'QX1'").toInt(), before.first().split('|')[1].toInt() + 1);
    }
};

LC_TEST(WorkOrderHeldTest)
#include "WorkOrderHeldTest.moc"

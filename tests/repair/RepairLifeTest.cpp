/*
 * Takes one repair order from reception to its second exit and compares a one-line picture of the
 * stored data after each step. The helpers work on kOrder and return whether their step succeeded;
 * wholeLife runs them in order, and each step builds on the rows stored before it. Order,
 * dispatch, moves and settlement go through the services, while drawing and returning materials
 * goes through the document windows.
 */
#include "../stock/StockFixture.h"
#include "GlobalState.h"
#include "RepairDispatch.h"
#include "RepairOrders.h"
#include "RepairSettlement.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>

LC_BOTH_BACKENDS

using namespace StockFixture;

namespace {

const QString kOrder = QStringLiteral("QX2026120001");

// A new order as the reception saves it: a fault, a labour line of 100, two goods (2 × 30 of A1
// and 1 × 40 of A2) and a fee of 20.
bool receive(Database& db)
{
    // The catalogue entries the lines name are stored.
    StoreRecord(db, "wxgz", "bh", {{"bh", "GZ01"}});
    StoreRecord(db, "wxxm", "bh", {{"bh", "XM01"}, {"mc", "保养"}});
    StoreRecord(db, "qtfy", "bh", {{"bh", "FY01"}});
    RepairOrderSets sets(&db);
    // The condition is never true, so this brings the columns of wxhz without rows for the append
    // below.
    sets.header.open("select * from wxhz where 1 = 0");
    LoadRepairOrderLines(sets, {});
    sets.header.append();
    // je goes in as 0, yet the first snapshot expects 220: the save works the amount out from the
    // lines, labour 100 + goods 2 × 30 + 1 × 40 + fee 20.
    for (const auto& [field, value] : QList<std::pair<QString, QVariant>>{{"dh", kOrder},
                                                                          {"djlx", "99"},
                                                                          {"rq", "2026-12-10"},
                                                                          {"wgrq", "2026-12-12"},
                                                                          {"zt", "待修"},
                                                                          {"fx", 0},
                                                                          {"je", 0},
                                                                          {"sxr", "王师傅"},
                                                                          {"cph", "粤A12345"}})
        sets.header.setValue(field, value);
    sets.faults.append();
    sets.faults.setValue("bh", "GZ01");
    sets.labour.append();
    sets.labour.setValue("bh", "XM01");
    sets.labour.setValue("mc", "保养");
    sets.labour.setValue("gs", 1);
    sets.labour.setValue("dj", 100);
    sets.labour.setValue("je", 100);
    for (const auto& [code, quantity, price] : {std::tuple{"A1", 2, 30.0}, std::tuple{"A2", 1, 40.0}}) {
        sets.materials.append();
        sets.materials.setValue("wxdjlx", "99");
        sets.materials.setValue("bh", code);
        // The goods' name and units as the reception's pick copies them.
        QSqlQuery goods = db.run("select spmc, dw, bdw, bbz, sdw, sbz from spda where bh = :bh", {{"bh", code}});
        // A QSqlQuery stands before its first row until next() is called. The indexes below follow
        // the order of the select list.
        goods.next();
        sets.materials.setValue("mc", goods.value(0));
        sets.materials.setValue("dw", goods.value(1));
        sets.materials.setValue("bdw", goods.value(2));
        sets.materials.setValue("bbz1", goods.value(3));
        sets.materials.setValue("sdw", goods.value(4));
        sets.materials.setValue("sbz1", goods.value(5));
        sets.materials.setValue("sl", quantity);
        sets.materials.setValue("dj", price);
        sets.materials.setValue("zk", 100);
        sets.materials.setValue("je", quantity * price);
    }
    sets.fees.append();
    sets.fees.setValue("bh", "FY01");
    sets.fees.setValue("je", 20);
    return SaveRepairOrder(sets, {}, RepairState::waiting());
}

// The labour lines of the order as the dispatch sheet holds them.
void openLabour(Query& lines)
{
    // Each helper reads the lines afresh, so it works on what the previous step stored; rid keeps
    // their order the same every time.
    lines.open("select * from wxxmmx where dh = :dh order by rid", {{"dh", kOrder}});
}

bool dispatchAll(Database& db)
{
    Query lines(&db);
    openLabour(lines);
    // DispatchLine works on the current row, so setRow comes first. Lines that already have a pgrq
    // are passed over and keep their dispatch.
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.setRow(r);
        if (lines.str("pgrq").isEmpty())
            DispatchLine(lines, {"E1", "王库管", "B1", "仓储部", "", "", "2026-12-10", "2026-12-12"});
    }
    return SaveRepairDispatch(lines, kOrder);
}

bool completeAll(Database& db, const QString& date)
{
    Query lines(&db);
    openLabour(lines);
    return CompleteLinesFrom(lines, date) && SaveRepairDispatch(lines, kOrder);
}

// A labour line added to the order on the dispatch sheet after its rework.
bool addLabour(Database& db, const QString& code, double amount)
{
    StoreRecord(db, "wxxm", "bh", {{"bh", code}, {"mc", code}});
    Query lines(&db);
    openLabour(lines);
    // append makes the new line the current one, so the values and DispatchLine below leave the
    // older lines alone.
    lines.append();
    lines.setValue("bh", code);
    lines.setValue("mc", code);
    lines.setValue("gs", 1);
    lines.setValue("dj", amount);
    lines.setValue("je", amount);
    DispatchLine(lines, {"E1", "王库管", "B1", "仓储部", "", "", "2026-12-15", "2026-12-16"});
    return SaveRepairDispatch(lines, kOrder);
}

// The requisition of the order's unissued materials from 一号库, through its window.
bool requisition()
{
    bool opened = false;
    DocumentWindow* w = window("Tfrm_lld");
    // openForOrder is called by name, as window() gives only a DocumentWindow. The direct
    // connection fills opened before the call returns; if no such method is found, it stays false
    // and the step fails.
    QMetaObject::invokeMethod(w, "openForOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, opened), Q_ARG(QString, kOrder));
    if (!opened)
        return false;
    w->commitField("ck", "一号库");
    w->ToolButton4Click();
    // Being back in Browse after 保存 is the sign that the document was stored; a window still
    // editing makes the step fail.
    return w->editState() == DocumentWindow::EditState::Browse;
}

// One of A2 brought back to 一号库 on a material return.
bool returnOne()
{
    DocumentWindow* w = window("Tfrm_tld");
    begin(*w);
    // A2 had fallen from 10 to 9 when the materials were drawn and is 10 again after this; A1
    // stays at 8.
    typeLine(*w, "A2", 1, 40);
    w->ToolButton4Click();
    return w->editState() == DocumentWindow::EditState::Browse;
}

// "state|fx|amount|A1|A2|receipts: count × sum"
QString snapshot(Database& db)
{
    QSqlQuery o = db.run("select zt, fx, je from wxhz where dh = :dh", {{"dh", kOrder}});
    o.next();
    // The receipts are the ywhz rows of djlx 26 that name the order in pjh. A sum over no rows is
    // null, so coalesce gives the 0 × 0 expected before the first settlement.
    QSqlQuery r = db.run("select count(*), coalesce(sum(je), 0) from ywhz where djlx = '26' and pjh = :dh", {{"dh", kOrder}});
    r.next();
    return QStringLiteral("%1|%2|%3|%4|%5|%6 × %7")
        .arg(o.value(0).toString())
        .arg(o.value(1).toInt())
        .arg(o.value(2).toDouble())
        .arg(stock("A1", "C1"))
        .arg(stock("A2", "C1"))
        .arg(r.value(0).toInt())
        .arg(r.value(1).toDouble());
}

} // namespace

class RepairLifeTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    // One order from its reception to its second exit, through the services and the material
    // windows, with what is stored after each step.
    void wholeLife()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        addStock(db, "C1", "A1", 10, 20);
        addStock(db, "C1", "A2", 10, 25);
        db.exec("insert into yhzh (bh, mc) values ('01', '现金'), ('07', '工商银行')");
        MessageRecorder messages;

        struct Step {
            const char* name;
            std::function<bool()> run;
            const char* stored;
        };
        // 220 less the discount of 20 gives a receipt of 200. Rework sets fx to 1 and keeps that
        // receipt; XM02 adds 50, making 270, and the second settlement takes 270 - 20 - 200 = 50,
        // so two receipts add up to 250. Stock changes only where materials are drawn or returned.
        const QList<Step> life{
            {"received", [&] { return receive(db); }, "待修|0|220|10|10|0 × 0"},
            {"into the workshop", [&] { return MoveRepairOrder(db, kOrder, RepairMove::ToWorkshop); },
             "在修|0|220|10|10|0 × 0"},
            {"dispatched", [&] { return dispatchAll(db); }, "在修|0|220|10|10|0 × 0"},
            {"materials drawn", [] { return requisition(); }, "在修|0|220|8|9|0 × 0"},
            {"one returned", [] { return returnOne(); }, "在修|0|220|8|10|0 × 0"},
            {"completed", [&] { return completeAll(db, "2026-12-12"); }, "在修|0|220|8|10|0 × 0"},
            {"out of the workshop", [&] { return MoveRepairOrder(db, kOrder, RepairMove::OutOfWorkshop); },
             "已完工|0|220|8|10|0 × 0"},
            {"settled", [&] { return SettleRepairOrder(db, kOrder, "现金", "20"); }, "已结算|0|220|8|10|1 × 200"},
            {"left", [&] { return MoveRepairOrder(db, kOrder, RepairMove::Exit); }, "已出厂|0|220|8|10|1 × 200"},
            {"reworked", [&] { return MoveRepairOrder(db, kOrder, RepairMove::Rework); }, "在修|1|220|8|10|1 × 200"},
            {"more work", [&] { return addLabour(db, "XM02", 50); }, "在修|1|270|8|10|1 × 200"},
            {"completed again", [&] { return completeAll(db, "2026-12-16"); }, "在修|1|270|8|10|1 × 200"},
            {"out of the workshop again", [&] { return MoveRepairOrder(db, kOrder, RepairMove::OutOfWorkshop); },
             "已完工|1|270|8|10|1 × 200"},
            {"settled again", [&] { return SettleRepairOrder(db, kOrder, "工商银行", "20"); },
             "已结算|1|270|8|10|2 × 250"},
            {"left again", [&] { return MoveRepairOrder(db, kOrder, RepairMove::Exit); }, "已出厂|1|270|8|10|2 × 250"},
        };
        // QVERIFY2 and QCOMPARE leave wholeLife at the first failure, so no step runs on the
        // leftovers of a failed one. The failure text gives the step's name and the messages
        // recorded so far.
        for (const Step& step : life) {
            QVERIFY2(step.run(), qPrintable(QString("%1: %2").arg(step.name, messages.texts().join('/'))));
            QCOMPARE(snapshot(db), QString(step.stored));
        }
        // The second receipt holds what the new work brought in, on the account then chosen; the
        // discount stays the one granted at first.
        QSqlQuery q = db.run("select yhzh, je, xszr from ywhz where djlx = '26' and pjh = :dh order by id", {{"dh", kOrder}});
        QStringList receipts;
        while (q.next())
            receipts << QString("%1 %2 %3").arg(q.value(0).toString()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
        // Both settlements were called with 20, yet only the first receipt carries it in xszr; the
        // second has 0, so the discount is not counted twice.
        QCOMPARE(receipts, QStringList({"现金 200 20", "工商银行 50 0"}));
        // received counts the money of both receipts, 200 + 50, without the discount of 20.
        QCOMPARE(ProposeRepairSettlement(db, kOrder).received, 250.0);
    }
};

LC_TEST(RepairLifeTest)
#include "RepairLifeTest.moc"

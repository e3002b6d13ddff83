#include "DocumentRules.h"
#include "GlobalState.h"
#include "OtherSeat.h"
#include "Query.h"
#include "RepairOrders.h"
#include "RepairRequisitions.h"
#include "RepairSettlement.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <QtMath>
#include <functional>
#include <mutex>
#include <thread>

LC_BOTH_BACKENDS

// Settlements of work orders while requisitions of their materials are saved and deleted on other
// workstations: a settled order always equals its receipts and its lines, and nothing changes it
// after the settlement.
namespace {

const QString kOrder = QStringLiteral("QX2026120001");

QString requisitionOf(const QString& order)
{
    return QStringLiteral("LL") + order.mid(2);
}

// A finished order with labour of 350 and a material line of 100 that its requisition (not
// audited) issued: 450.
void addIssuedOrder(Database& db, const QString& order)
{
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je) values (:dh, '99', '2026-11-20', '已完工', 0, "
            "'2026-11-21', 0)",
            {{"dh", order}});
    db.exec("insert into wxxmmx (dh, bh, gs, dj, je, wgrq) values (:dh, 'XM01', 1, 350, 350, '2026-11-21')", {{"dh", order}});
    db.exec("insert into ywhz (dh, djlx, rq, ckid, ck, zdrid, zdr, sh, xz, je) values (:dh, '24', '2026-11-20', 'C1', "
            "'一号库', :maker, :name, 0, 0, 100)",
            {{"dh", requisitionOf(order)}, {"maker", G.LoginUserId}, {"name", G.LoginUserName}});
    StoreRecord(db, "spda", "bh", {{"bh", "A1"}, {"spmc", "机油"}});
    db.exec("insert into ywmx (dh, djlx, djlxmc, wxdjlx, wxdh, bh, mc, sl, dj, zk, spsl, je) values (:dh, '24', '领料单', "
            "'99', :order, 'A1', '机油', 1, 100, 100, 0, 100)",
            {{"dh", requisitionOf(order)}, {"order", order}});
    RecomputeRepairOrderAmount(db, order);
}

// The requisition of the order deleted as its window and list delete it.
bool deleteRequisition(Database& db, const QString& order)
{
    Query header(&db);
    header.open("select * from ywhz where djlx = '24' and dh = :dh", {{"dh", requisitionOf(order)}});
    if (header.isEmpty())
        return false;
    return DocumentRuleChecks::deleteDocument(RequisitionRules(), header, Requisition::kind(), true,
                                              QStringLiteral("单据已审核，不能删除！"));
}

// The requisition of the order changed to two of its goods (200) and saved as its window saves it.
bool changeRequisition(Database& db, const QString& order)
{
    Query header(&db), lines(&db);
    header.open("select * from ywhz where djlx = '24' and dh = :dh", {{"dh", requisitionOf(order)}});
    if (header.isEmpty())
        return false;
    lines.open("select * from ywmx where djlx = '24' and dh = :dh order by id", {{"dh", requisitionOf(order)}});
    if (lines.isEmpty())
        return false;
    lines.setValue("sl", 2);
    lines.setValue("je", 200);
    lines.post();
    header.setValue("je", 200);
    return SaveRequisition(header, lines, requisitionOf(order), order);
}

bool settle(Database& db, const QString& order)
{
    return SettleRepairOrder(db, order, QStringLiteral("现金"), QStringLiteral("0"));
}

// The settlement as another workstation's program writes it, on that workstation's connection: the
// order moved first (which holds it), then its stored lines summed into the receipt.
bool settleOnOtherSeat(Database& db, const QString& order)
{
    if (db.exec("update wxhz set zt = :settled, jsrq = '2026-12-15 10:00' where dh = :dh and zt = :finished",
                {{"dh", order}, {"settled", RepairState::settled()}, {"finished", RepairState::finished()}})
        == 0)
        return false;
    const double lines = db.scalar("select coalesce((select sum(je) from wxxmmx where dh = :dh), 0) + "
                                   "coalesce((select sum(je) from ywmx where wxdjlx = '99' and wxdh = :dh), 0) + "
                                   "coalesce((select sum(je) from wxfymx where dh = :dh), 0)",
                                   {{"dh", order}})
                             .toDouble();
    db.exec("insert into ywhz (dh, djlx, rq, pjh, yhzhid, yhzh, je, xszr, xz, sh) values (:dh, '26', '2026-12-15', "
            ":order, '01', '现金', :je, 0, 0, 0)",
            {{"dh", QStringLiteral("QS") + order.mid(2)}, {"order", order}, {"je", lines}});
    return true;
}

double sumOf(Database& db, const QString& sql, const QString& order)
{
    return db.scalar(sql, {{"dh", order}}).toDouble();
}

// What does not hold of the orders: an amount that is not the sum of the order's lines, or a
// settled order whose receipts are not its amount.
QStringList faults(Database& db)
{
    QStringList found;
    QSqlQuery q = db.run("select dh, zt, je from wxhz order by dh");
    QList<std::tuple<QString, QString, double>> orders;
    while (q.next())
        orders << std::make_tuple(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toDouble());
    q.finish();
    for (const auto& [order, state, amount] : orders) {
        const double lines = sumOf(db, "select coalesce((select sum(je) from wxxmmx where dh = :dh), 0) + "
                                       "coalesce((select sum(je) from ywmx where wxdjlx = '99' and wxdh = :dh), 0) + "
                                       "coalesce((select sum(je) from wxfymx where dh = :dh), 0)",
                                   order);
        const double received = sumOf(db, "select coalesce(sum(je), 0) from ywhz where djlx = '26' and pjh = :dh", order);
        if (qAbs(amount - lines) >= 0.005)
            found << QStringLiteral("%1 amount %2, lines %3").arg(order).arg(amount).arg(lines);
        if (state == RepairState::settled() && qAbs(received - amount) >= 0.005)
            found << QStringLiteral("%1 received %2, amount %3").arg(order).arg(received).arg(amount);
    }
    return found;
}

QString receipts(Database& db)
{
    QStringList list;
    QSqlQuery q = db.run("select je from ywhz where djlx = '26' order by id");
    while (q.next())
        list << QString::number(q.value(0).toDouble());
    return list.join(',');
}

using Action = std::function<bool(Database&, const QString&)>;

} // namespace

class SettlementRaceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Another workstation is in the middle of one action on the order (its transaction open);
    // this one acts meanwhile, and waits for it where both touch the order. Whichever comes
    // second works on what the first stored.
    void oneWhileAnotherActs_data()
    {
        QTest::addColumn<QString>("other");  // what the other workstation is doing
        QTest::addColumn<QString>("mine");   // what this one does meanwhile
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("received");  // the receipts, in their order
        QTest::newRow("requisition deleted while the order is settled")
            << "settle" << "delete" << false << "单据已被结算，不能删除！" << "450";
        QTest::newRow("requisition changed while the order is settled")
            << "settle" << "change" << false << "单据已被结算，不能修改！" << "450";
        QTest::newRow("order settled while its requisition is deleted") << "delete" << "settle" << true << "" << "350";
        QTest::newRow("order settled while its requisition is changed") << "change" << "settle" << true << "" << "550";
    }
    void oneWhileAnotherActs()
    {
        QFETCH(QString, other);
        QFETCH(QString, mine);
        const QMap<QString, Action> actions{{"settle", settle}, {"delete", deleteRequisition}, {"change", changeRequisition}};
        const QMap<QString, Action> otherActions{
            {"settle", settleOnOtherSeat}, {"delete", deleteRequisition}, {"change", changeRequisition}};
        TestAccountSet set;
        Database& db = set.db();
        G.AllowNegativeStock = true;  // the requisitions here are about the orders, not the stock
        db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
        addIssuedOrder(db, kOrder);
        MessageRecorder messages;
        bool otherDone = false;
        OtherSeat seat(set, [&](Database& o) { otherDone = otherActions.value(other)(o, kOrder); });
        QVERIFY(otherDone);
        seat.letGoWhenThisSeatBegins(300);
        QTEST(actions.value(mine)(db, kOrder), "done");
        QCOMPARE(seat.finish(), QString());
        QTEST(messages.texts().join('/'), "message");
        QCOMPARE(faults(db), QStringList());
        QTEST(receipts(db), "received");
        QCOMPARE(db.scalar("select zt from wxhz").toString(), RepairState::settled());
    }

    // Three workstations at once over many orders: this one settles every order while one deletes
    // the requisitions and one changes them, each in its own order of the orders. Every order ends
    // settled, equal to its receipt and its lines.
    void manyWritersAtOnce()
    {
        TestAccountSet set;
        Database& db = set.db();
        G.AllowNegativeStock = true;  // the requisitions here are about the orders, not the stock
        db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
        QStringList orders;
        for (int i = 1; i <= 24; ++i) {
            orders << QStringLiteral("QX202612%1").arg(i, 4, 10, QLatin1Char('0'));
            addIssuedOrder(db, orders.last());
        }
        std::mutex told;
        QStringList messages;
        const Messages::Responder previous = Messages::setResponder([&](const Messages::Box& box) {
            std::lock_guard<std::mutex> lock(told);
            messages << box.text;
            return box.defaultAnswer;
        });
        const auto writer = [&](Action action, QStringList mine, QString* error) {
            try {
                Database seat;
                seat.open(set.connectionText());
                for (const QString& order : mine)
                    action(seat, order);
            } catch (const DbError& e) {
                *error = e.message();
            }
        };
        QStringList backwards(orders.rbegin(), orders.rend());
        QStringList fromTheMiddle = orders.mid(12) + orders.mid(0, 12);
        QString errors[2];
        std::thread deleter(writer, Action(deleteRequisition), backwards, &errors[0]);
        std::thread changer(writer, Action(changeRequisition), fromTheMiddle, &errors[1]);
        for (const QString& order : std::as_const(orders))
            settle(db, order);
        deleter.join();
        changer.join();
        Messages::setResponder(previous);
        for (const QString& error : errors)
            QCOMPARE(error, QString());
        for (const QString& message : std::as_const(messages))
            QVERIFY2(!message.contains(QStringLiteral("失败")), qPrintable(message));
        QCOMPARE(faults(db), QStringList());
        QCOMPARE(db.scalar("select count(*) from wxhz where zt = :zt", {{"zt", RepairState::settled()}}).toInt(),
                 orders.size());
        QCOMPARE(db.scalar("select count(*) from ywhz where djlx = '26'").toInt(), orders.size());
    }
};

LC_TEST(SettlementRaceTest)
#include "SettlementRaceTest.moc"

#include "DocumentStore.h"
#include "RepairFixture.h"
#include "Query.h"
#include "RepairOrders.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>

LC_BOTH_BACKENDS

// A work order is written only as it was read: every save raises its version (also one that
// changed only lines), a copy read before is refused, the copy that saved goes on, and a new order
// takes over nothing that a deleted one left under its number.
using RepairFixture::rows;
using RepairFixture::state;

namespace {

const QString kOrder = QStringLiteral("QX2026120001");

// Every row of the line sets and checklists, as "table:number:code".
QStringList orderRows(Database& db)
{
    return rows(db, "select 'wxgzmx:' || dh || ':' || bh from wxgzmx "
                    "union all select 'wxxmmx:' || dh || ':' || bh from wxxmmx "
                    "union all select 'ywmx:' || wxdh || ':' || bh from ywmx where wxdjlx = '99' "
                    "union all select 'wxfymx:' || dh || ':' || bh from wxfymx "
                    "union all select 'qczk:' || dh || ':' from qczk order by 1");
}

void newOrder(RepairOrderSets& sets)
{
    // The catalogue entries the lines name are stored.
    StoreRecord(*sets.header.database(), "wxgz", "bh", {{"bh", "GZ01"}});
    StoreRecord(*sets.header.database(), "wxxm", "bh", {{"bh", "XM01"}});
    sets.header.open("select * from wxhz where 1 = 0");
    LoadRepairOrderLines(sets, {});
    sets.header.append();
    for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"dh", kOrder}, {"djlx", "99"}, {"rq", "2026-12-13"}, {"wgrq", "2026-12-14"}, {"zt", "待修"}, {"fx", 0},
             {"sxr", "王师傅"}, {"cph", "粤A12345"}})
        sets.header.setValue(f, v);
    sets.faults.append();
    sets.faults.setValue("bh", "GZ01");
    sets.labour.append();
    sets.labour.setValue("bh", "XM01");
    sets.labour.setValue("je", 80);
}

void loadOrder(RepairOrderSets& sets)
{
    sets.header.open("select * from wxhz where dh = :dh", {{"dh", kOrder}});
    LoadRepairOrderLines(sets, kOrder);
}

void addFee(RepairOrderSets& sets, const char* code, double amount)
{
    StoreRecord(*sets.fees.database(), "qtfy", "bh", {{"bh", code}});
    sets.fees.append();
    sets.fees.setValue("bh", code);
    sets.fees.setValue("je", amount);
}

} // namespace

class WorkOrderVersionsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // Lines and a checklist that an order deleted long ago left under the number are not the new
    // order's: they go, and its amount is its own lines'.
    void newOrderTakesOverNoStrayLines()
    {
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into wxgzmx (dh, bh) values (:dh, 'GZ99')", {{"dh", kOrder}});
        db.exec("insert into wxxmmx (dh, bh, je) values (:dh, 'XM99', 500)", {{"dh", kOrder}});
        db.exec("insert into ywmx (wxdjlx, wxdh, bh, sl, je) values ('99', :dh, 'SP99', 1, 70)", {{"dh", kOrder}});
        db.exec("insert into wxfymx (dh, bh, je) values (:dh, 'FY99', 30)", {{"dh", kOrder}});
        db.exec("insert into qczk (dh) values (:dh)", {{"dh", kOrder}});
        RepairOrderSets sets(&db);
        newOrder(sets);
        QVERIFY(SaveRepairOrder(sets, {}, "待修"));
        QCOMPARE(orderRows(db), QStringList({"wxgzmx:QX2026120001:GZ01", "wxxmmx:QX2026120001:XM01"}));
        QCOMPARE(rows(db, "select je from wxhz"), QStringList{"80"});
    }

    // Two copies of one order (two windows): the one that saves, also when it saved only a line,
    // goes on saving; the other is refused, writes nothing and keeps its input; read again, it
    // saves.
    void copyReadBeforeASaveIsRefused_data()
    {
        QTest::addColumn<bool>("otherSeat");
        QTest::newRow("two windows of one workstation") << false;
        QTest::newRow("two workstations") << true;
    }
    void copyReadBeforeASaveIsRefused()
    {
        QFETCH(bool, otherSeat);
        TestAccountSet set;
        Database& db = set.db();
        auto second = set.openSecondConnection();
        RepairOrderSets first(&db), other(otherSeat ? second.get() : &db);
        newOrder(first);
        QVERIFY(SaveRepairOrder(first, {}, "待修"));
        loadOrder(first);
        loadOrder(other);
        MessageRecorder messages;
        addFee(first, "FY01", 20);
        QVERIFY(SaveRepairOrder(first, kOrder, "待修"));
        first.fees.setValue("je", 25);
        QVERIFY(SaveRepairOrder(first, kOrder, "待修"));

        addFee(other, "FY02", 100);
        QVERIFY(!SaveRepairOrder(other, kOrder, "待修"));
        QCOMPARE(messages.texts(), QStringList{DocumentStateChangedMessage()});
        QVERIFY(other.fees.hasPendingChanges());
        QCOMPARE(rows(db, "select bh, je from wxfymx"), QStringList{"FY01|25"});
        QCOMPARE(rows(db, "select je from wxhz"), QStringList{"105"});

        loadOrder(other);
        addFee(other, "FY02", 100);
        QVERIFY(SaveRepairOrder(other, kOrder, "待修"));
        QCOMPARE(rows(db, "select je from wxhz"), QStringList{"205"});
        QCOMPARE(first.header.field("je").asFloat(), 105.0);
    }

    // A delete from a copy read before another seat's save is refused; the copy then shows the
    // order as stored, and deletes it once read so.
    void deleteOfAStaleCopyIsRefused()
    {
        TestAccountSet set;
        Database& db = set.db();
        auto second = set.openSecondConnection();
        RepairOrderSets mine(&db), other(second.get());
        newOrder(mine);
        QVERIFY(SaveRepairOrder(mine, {}, "待修"));
        loadOrder(mine);
        loadOrder(other);
        addFee(other, "FY01", 20);
        QVERIFY(SaveRepairOrder(other, kOrder, "待修"));
        MessageRecorder messages;
        QVERIFY(!DeleteRepairOrder(mine.header, "待修"));
        QCOMPARE(messages.texts(), QStringList{DocumentStateChangedMessage()});
        QCOMPARE(mine.header.field("je").asFloat(), 100.0);
        QCOMPARE(rows(db, "select count(*) from wxfymx"), QStringList{"1"});
        QVERIFY(DeleteRepairOrder(mine.header, "待修"));
        QCOMPARE(orderRows(db), QStringList());
        QCOMPARE(rows(db, "select count(*) from wxhz"), QStringList{"0"});
    }
};

LC_TEST(WorkOrderVersionsTest)
#include "WorkOrderVersionsTest.moc"

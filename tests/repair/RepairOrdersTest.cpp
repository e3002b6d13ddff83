/*
 * Drives the repair order routines for moving, saving and deleting against a fresh TestAccountSet
 * in each case, then reads the tables back as text and compares. Orders get there by two paths:
 * addOrder inserts a bare header by SQL for the state tests, while newOrder fills a
 * RepairOrderSets in memory that SaveRepairOrder must store. A second connection plays another
 * workstation wherever a test needs stored data to change behind the caller. Refusals are checked
 * twice over: MessageRecorder holds the text shown, and the stored rows must equal what they were
 * before.
 */
#include "GlobalState.h"
#include "RepairOrders.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QSqlQuery>

LC_BOTH_BACKENDS

namespace {

// The header goes in by plain SQL, so a test can start from any state without passing through the
// moves before it. An empty settledAt is stored as NULL, which header() later shows as "-". fx
// starts at 0, so a 1 read back after a move was written by that move.
void addOrder(Database& db, const QString& number, const QString& state, const QString& settledAt = {})
{
    db.exec("insert into wxhz (dh, djlx, rq, zt, fx, jsrq, wgrq, je) values (:dh, '99', '2026-12-10', :zt, 0, :jsrq, "
            "'2026-12-12', 0)",
            {{"dh", number}, {"zt", state}, {"jsrq", settledAt.isEmpty() ? QVariant() : QVariant(settledAt)}});
}

// Flattens a result to one string per row with the cells joined by '|', so that a whole table
// state fits in one QCOMPARE. The rows keep the order the query gives them; a statement that can
// return several rows needs its own order by to compare reliably.
QStringList rows(Database& db, const QString& sql, const QVariantMap& params = {})
{
    QStringList list;
    QSqlQuery q = db.run(sql, params);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << Query::valueToString(q.value(i));
        list << cells.join('|');
    }
    return list;
}

// Every row of the order's four line sets and its checklist, as "table:number:code".
QStringList orderRows(Database& db)
{
    // Sorting on the finished text puts the tables in alphabetical order, qczk first and ywmx
    // last, and expected lists must be written that way. Material lines are found by wxdh and
    // wxdjlx because their dh belongs to the requisition that issued them. A checklist row has no
    // code, so its text ends in a colon.
    return rows(db, "select 'wxgzmx:' || dh || ':' || bh from wxgzmx "
                    "union all select 'wxxmmx:' || dh || ':' || bh from wxxmmx "
                    "union all select 'ywmx:' || wxdh || ':' || bh from ywmx where wxdjlx = '99' "
                    "union all select 'wxfymx:' || dh || ':' || bh from wxfymx "
                    "union all select 'qczk:' || dh || ':' from qczk order by 1");
}

// QStringList::value(0) gives an empty string when the order is not stored, so a missing header
// shows up as a failed comparison and not as an index out of range.
QString header(Database& db, const QString& number)
{
    const QStringList r = rows(db, "select zt, fx, coalesce(jsrq, '-') from wxhz where dh = :dh", {{"dh", number}});
    return r.value(0);
}

// A new order in memory: a header with the proposed number and one line in each set, the lines
// filled before the number was overtyped (they carry the old number, or none).
void newOrder(RepairOrderSets& sets, const QString& number)
{
    // The catalogue entries and goods the lines name are stored.
    Database& db = *sets.header.database();
    // deleteOrder calls newOrder twice on one database, so these same codes are stored a second
    // time there and StoreRecord has to accept that.
    for (const char* fault : {"GZ01", "GZ02"})
        StoreRecord(db, "wxgz", "bh", {{"bh", fault}});
    StoreRecord(db, "wxxm", "bh", {{"bh", "XM01"}});
    for (const char* goods : {"SP01", "SP02"})
        StoreRecord(db, "spda", "bh", {{"bh", goods}, {"spmc", ""}});
    for (const char* fee : {"FY01", "FY02"})
        StoreRecord(db, "qtfy", "bh", {{"bh", fee}});
    // A condition that is never true gives an empty set that still has the table's columns, which
    // append and setValue below need. The line sets are loaded with an empty number for the same
    // purpose.
    sets.header.open("select * from wxhz where 1 = 0");
    LoadRepairOrderLines(sets, {});
    sets.header.append();
    sets.header.setValue("dh", number);
    sets.header.setValue("djlx", "99");
    sets.header.setValue("rq", "2026-12-13");
    sets.header.setValue("wgrq", "2026-12-14");
    sets.header.setValue("zt", "待修");
    sets.header.setValue("fx", 0);
    sets.header.setValue("sxr", "王师傅");
    sets.header.setValue("cph", "粤A12345");
    sets.faults.append();
    sets.faults.setValue("dh", "QX2026120001");
    sets.faults.setValue("bh", "GZ01");
    sets.labour.append();
    sets.labour.setValue("dh", "QX2026120001");
    sets.labour.setValue("bh", "XM01");
    // The amounts are worked out by hand, as nothing here computes them: 1.5 hours at 45 is 67.5,
    // 3 pieces at 12.5 are 37.5, and the fee is 20. Together they make 125, which the save tests
    // expect in the header's je although it is not set here.
    sets.labour.setValue("gs", 1.5);
    sets.labour.setValue("dj", 45);
    sets.labour.setValue("je", 67.5);
    sets.materials.append();
    sets.materials.setValue("bh", "SP01");
    sets.materials.setValue("sl", 3);
    sets.materials.setValue("dj", 12.5);
    sets.materials.setValue("je", 37.5);
    sets.fees.append();
    sets.fees.setValue("bh", "FY01");
    sets.fees.setValue("je", 20);
}

// Takes a snapshot of the stored order, header and lines under the same number. What another
// connection stores afterwards is not in these sets, and the tests of concurrent changes depend on
// that.
void loadOrder(RepairOrderSets& sets, const QString& number)
{
    sets.header.open("select * from wxhz where dh = :dh", {{"dh", number}});
    LoadRepairOrderLines(sets, number);
}

} // namespace

class RepairOrdersTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each data row as well as before each plain test, so the backend is
    // required again for every case.
    void init() { LC_REQUIRE_BACKEND(); }

    // From each state, each move: moved (zt|fx|jsrq written) or refused with its message and
    // nothing written. Orders stored settled or gone carry a settlement time.
    void stateMoves_data()
    {
        QTest::addColumn<QString>("from");
        // The move travels as an int and is cast back to RepairMove in the test, which saves
        // registering the enum as a metatype for the data table.
        QTest::addColumn<int>("move");
        QTest::addColumn<QString>("after");  // zt|fx|jsrq, "now" for the working date at the time of the move
        QTest::addColumn<QString>("message");
        const QString changed = RepairStateChangedMessage();
        const QString settledAt = "2026-12-01 10:00";
        // Fixes the column order in one place; the values streamed here must follow the addColumn
        // calls above in order and type. An empty message stands for a move that succeeds.
        const auto row = [&](const char* name, const QString& from, RepairMove move, const QString& after,
                             const QString& message) {
            QTest::newRow(name) << from << int(move) << after << message;
        };
        using M = RepairMove;
        // Five states times five moves make 25 rows, and one move succeeds from each state: 待修 to
        // 在修, 在修 to 已完工, 已完工 to 已结算, 已结算 to 已出厂, and 已出厂 back to 在修. A new state or move needs its
        // rows added here, since nothing checks that the table is complete.
        row("待修 转入车间", "待修", M::ToWorkshop, "在修|0|-", {});
        row("待修 转出车间", "待修", M::OutOfWorkshop, "待修|0|-", changed);
        row("待修 结算", "待修", M::Settle, "待修|0|-", changed);
        // Leaving the yard has its own refusal text in place of the general state message. It
        // applies from the four states other than 已结算, including 已出厂, where the order has already
        // left.
        row("待修 出厂", "待修", M::Exit, "待修|0|-", "单据未结算不能出厂！");
        row("待修 返修", "待修", M::Rework, "待修|0|-", changed);
        row("在修 转入车间", "在修", M::ToWorkshop, "在修|0|-", changed);
        row("在修 转出车间", "在修", M::OutOfWorkshop, "已完工|0|-", {});
        row("在修 结算", "在修", M::Settle, "在修|0|-", changed);
        row("在修 出厂", "在修", M::Exit, "在修|0|-", "单据未结算不能出厂！");
        row("在修 返修", "在修", M::Rework, "在修|0|-", changed);
        row("已完工 转入车间", "已完工", M::ToWorkshop, "已完工|0|-", changed);
        row("已完工 转出车间", "已完工", M::OutOfWorkshop, "已完工|0|-", changed);
        row("已完工 结算", "已完工", M::Settle, "已结算|0|now", {});
        row("已完工 出厂", "已完工", M::Exit, "已完工|0|-", "单据未结算不能出厂！");
        row("已完工 返修", "已完工", M::Rework, "已完工|0|-", changed);
        row("已结算 转入车间", "已结算", M::ToWorkshop, "已结算|0|" + settledAt, changed);
        row("已结算 转出车间", "已结算", M::OutOfWorkshop, "已结算|0|" + settledAt, changed);
        // Settling twice is told apart from settling in a wrong state: this row expects its own
        // text, while 待修, 在修 and 已出厂 expect the general message.
        row("已结算 结算", "已结算", M::Settle, "已结算|0|" + settledAt, "已结算！");
        // Leaving changes the state alone; the settlement time must come through untouched.
        row("已结算 出厂", "已结算", M::Exit, "已出厂|0|" + settledAt, {});
        row("已结算 返修", "已结算", M::Rework, "已结算|0|" + settledAt, changed);
        row("已出厂 转入车间", "已出厂", M::ToWorkshop, "已出厂|0|" + settledAt, changed);
        row("已出厂 转出车间", "已出厂", M::OutOfWorkshop, "已出厂|0|" + settledAt, changed);
        row("已出厂 结算", "已出厂", M::Settle, "已出厂|0|" + settledAt, changed);
        row("已出厂 出厂", "已出厂", M::Exit, "已出厂|0|" + settledAt, "单据未结算不能出厂！");
        // Rework is the one move that writes three things: the state goes back to 在修, fx becomes 1
        // and the settlement time is cleared, so 2026-12-01 10:00 turns into "-".
        row("已出厂 返修", "已出厂", M::Rework, "在修|1|-", {});
    }
    void stateMoves()
    {
        QFETCH(QString, from);
        QFETCH(int, move);
        QFETCH(QString, after);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        // The two states that follow settlement are stored with a time, so that a refused move can
        // be seen to keep it and rework can be seen to clear it.
        const bool settled = from == "已结算" || from == "已出厂";
        addOrder(db, "QX2026120001", from, settled ? "2026-12-01 10:00" : QString());
        MessageRecorder messages;
        // Lower bound for the settlement time, taken before the move. It joins the working date to
        // the clock's time because that is the form the move is expected to store, to the minute.
        const QString before = G.WorkDate + QTime::currentTime().toString(" hh:mm");
        const bool moved = MoveRepairOrder(db, "QX2026120001", RepairMove(move));
        QString stored = header(db, "QX2026120001");
        if (after.endsWith("|now")) {
            // The stored time must lie between the bound taken before the move and one taken now,
            // which allows for the minute turning in between: a move begun at 10:04 may store
            // 10:05. Comparing as text works because date and time run from the largest unit to
            // the smallest at fixed width.
            const QString at = stored.section('|', 2);
            QVERIFY2(at >= before && at <= G.WorkDate + QTime::currentTime().toString(" hh:mm"), qPrintable(at));
            // Once the time has passed its check it is replaced by the word "now", so the row can
            // be compared with the table like the others: 已结算|0|2026-12-13 10:05 becomes
            // 已结算|0|now.
            stored = stored.section('|', 0, 1) + "|now";
        }
        QCOMPARE(stored, after);
        QCOMPARE(moved, message.isEmpty());
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // 转出车间 waits for every labour line's completion date; an order without labour moves.
    void outOfWorkshopNeedsFinishedLabour_data()
    {
        QTest::addColumn<QStringList>("completions");
        QTest::addColumn<QString>("after");
        QTest::newRow("no labour") << QStringList{} << "已完工";
        QTest::newRow("all finished") << QStringList{"2026-12-11", "2026-12-12"} << "已完工";
        // One missing date is enough to hold the order back, even beside a finished line.
        QTest::newRow("one without a date") << QStringList{"2026-12-11", ""} << "在修";
    }
    void outOfWorkshopNeedsFinishedLabour()
    {
        QFETCH(QStringList, completions);
        QFETCH(QString, after);
        TestAccountSet set;
        Database& db = set.db();
        addOrder(db, "QX2026120001", "在修");
        // An empty string in the data stands for a line not finished yet and is stored as NULL,
        // not as empty text.
        for (const QString& date : completions)
            db.exec("insert into wxxmmx (dh, bh, wgrq) values ('QX2026120001', 'XM01', :d)",
                    {{"d", date.isEmpty() ? QVariant() : QVariant(date)}});
        MessageRecorder messages;
        // The last argument is the text for this refusal. The order is in the right state for the
        // move, so it is the unfinished line that stops it, and the caller's text is expected in
        // place of the state message.
        MoveRepairOrder(db, "QX2026120001", RepairMove::OutOfWorkshop, "还有未完工项目，不能转出车间！");
        QCOMPARE(header(db, "QX2026120001").section('|', 0, 0), after);
        QCOMPARE(messages.texts(), after == "在修" ? QStringList{"还有未完工项目，不能转出车间！"} : QStringList());
    }

    // Two workstations show the same order in the same state; the second move finds the stored
    // state changed by the first and writes nothing.
    void moveAfterAnotherWorkstationMovedFirst_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("move");
        QTest::addColumn<QString>("after");
        QTest::newRow("转入车间 twice") << "待修" << int(RepairMove::ToWorkshop) << "在修|0|-";
        // The order starts with a settlement time, so "在修|1|-" shows that the first rework cleared
        // it and that the refused second one changed nothing more.
        QTest::newRow("返修 twice") << "已出厂" << int(RepairMove::Rework) << "在修|1|-";
    }
    void moveAfterAnotherWorkstationMovedFirst()
    {
        QFETCH(QString, from);
        QFETCH(int, move);
        QFETCH(QString, after);
        TestAccountSet set;
        auto other = set.openSecondConnection();
        addOrder(set.db(), "QX2026120001", from, from == "已出厂" ? "2026-12-01 10:00" : QString());
        MessageRecorder messages;
        // The move goes through the other connection first and must succeed; otherwise the refusal
        // below would prove nothing.
        QVERIFY(MoveRepairOrder(*other, "QX2026120001", RepairMove(move)));
        // A line the workshop adds in between shows that the refused move leaves everything as it is.
        other->exec("insert into wxxmmx (dh, bh) values ('QX2026120001', 'XM09')");
        QVERIFY(!MoveRepairOrder(set.db(), "QX2026120001", RepairMove(move)));
        QCOMPARE(messages.texts(), QStringList{RepairStateChangedMessage()});
        QCOMPARE(header(set.db(), "QX2026120001"), after);
        QCOMPARE(orderRows(set.db()), QStringList{"wxxmmx:QX2026120001:XM09"});
    }

    // A new order whose lines were filled under another number: the save stamps the header's
    // number on every line of the four sets and takes the amount from the lines.
    void newOrderWithFourSets()
    {
        TestAccountSet set;
        Database& db = set.db();
        RepairOrderSets sets(&db);
        newOrder(sets, "QX2026120007");
        // An empty previous number marks an order that is not stored yet; the last argument is the
        // state the order is expected to be in.
        QVERIFY(SaveRepairOrder(sets, "", "待修"));
        QCOMPARE(orderRows(db), QStringList({"wxfymx:QX2026120007:FY01", "wxgzmx:QX2026120007:GZ01",
                                             "wxxmmx:QX2026120007:XM01", "ywmx:QX2026120007:SP01"}));
        QCOMPARE(rows(db, "select zt, je from wxhz"), QStringList{"待修|125"});
        // A material line that no requisition has issued must have blank dh and djlx, since those
        // two columns name the requisition; the order's number went to wxdh. Two blank cells
        // joined by '|' give the expected "|".
        QCOMPARE(rows(db, "select coalesce(dh, ''), coalesce(djlx, '') from ywmx"), QStringList{"|"});
        // After a successful save neither the header nor the lines may still count as changed, or
        // a later save would write them again.
        QVERIFY(!sets.header.hasPendingChanges());
        for (Query* lines : sets.lineSets())
            QVERIFY(!lines->hasPendingChanges());
    }

    // Changing a saved order: a line changed, one removed, one added, and the number overtyped.
    // The new number reaches every stored line, the checklist, the material lines (also one a
    // requisition issued) and the settlement receipt.
    void changedOrderCarriesItsNumber()
    {
        TestAccountSet set;
        Database& db = set.db();
        RepairOrderSets sets(&db);
        newOrder(sets, "QX2026120001");
        QVERIFY(SaveRepairOrder(sets, "", "待修"));
        db.exec("insert into qczk (dh, \"1011\") values ('QX2026120001', 1)");
        // Stands for a line added by a requisition: dh and djlx name the requisition, wxdh and
        // wxdjlx the order. It has no je, so it adds nothing to the order's amount.
        db.exec("insert into ywmx (dh, djlx, djlxmc, wxdjlx, wxdh, bh, sl) "
                "values ('LL2026120001', '24', '领料单', '99', 'QX2026120001', 'SP02', 1)");
        // The receipt holds the order's number twice, alone in pjh and inside the remark in bz,
        // and renumbering has to reach both.
        db.exec("insert into ywhz (dh, djlx, rq, pjh, bz) values ('QS2026120001', '26', '2026-12-13', "
                "'QX2026120001', '维修结算单(QX2026120001)')");

        // The sets are read again because the requisition's line was inserted after the first
        // save. The count of 2 proves that loading finds issued lines as well as the order's own
        // SP01.
        loadOrder(sets, "QX2026120001");
        QCOMPARE(sets.materials.recordCount(), 2);
        // 2 hours at the unchanged price of 45 make 90. With the materials at 37.5 and the only
        // fee removed below, the header should end at 127.5.
        sets.labour.setValue("gs", 2);
        sets.labour.setValue("je", 90);
        sets.fees.remove();
        sets.faults.append();
        sets.faults.setValue("bh", "GZ02");
        sets.header.setValue("dh", "QX2026120009");
        // The old number is passed separately because the header in memory already carries the new
        // one; the stored rows still have to be found under the old.
        QVERIFY(SaveRepairOrder(sets, "QX2026120001", "待修"));

        QCOMPARE(orderRows(db),
                 QStringList({"qczk:QX2026120009:", "wxgzmx:QX2026120009:GZ01", "wxgzmx:QX2026120009:GZ02",
                              "wxxmmx:QX2026120009:XM01", "ywmx:QX2026120009:SP01", "ywmx:QX2026120009:SP02"}));
        QCOMPARE(rows(db, "select dh, je from wxhz"), QStringList{"QX2026120009|127.5"});
        QCOMPARE(rows(db, "select pjh, bz from ywhz where djlx = '26'"),
                 QStringList{"QX2026120009|维修结算单(QX2026120009)"});
        // Renumbering the order must leave the requisition's own number and type on the line it
        // issued.
        QCOMPARE(rows(db, "select dh, djlx from ywmx where bh = 'SP02'"), QStringList{"LL2026120001|24"});
    }

    void saveRefusals_data()
    {
        // The trailing underscore is there because case is a C++ keyword.
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        QTest::newRow("new number taken meanwhile") << "taken" << "单号已存在，请重新输入！";
        QTest::newRow("changed to another order's number") << "renumbered" << "单号已存在，请重新输入！";
        QTest::newRow("moved on by another workstation") << "moved" << RepairStateChangedMessage();
    }
    void saveRefusals()
    {
        QFETCH(QString, case_);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        auto other = set.openSecondConnection();
        RepairOrderSets sets(&db);
        addOrder(db, "QX2026120005", "待修");
        QString previous;
        if (case_ == "taken") {
            newOrder(sets, "QX2026120001");
            // The other seat takes the number after this order was filled in but before it is
            // saved, so the clash can only be noticed at saving time.
            addOrder(*other, "QX2026120001", "待修");
        } else {
            newOrder(sets, "QX2026120001");
            QVERIFY(SaveRepairOrder(sets, "", "待修"));
            loadOrder(sets, "QX2026120001");
            previous = "QX2026120001";
            // Leaves a change waiting in the labour set, so the last check can tell that a refused
            // save did not throw the input away.
            sets.labour.setValue("je", 10);
            if (case_ == "renumbered")
                sets.header.setValue("dh", "QX2026120005");
            else
                QVERIFY(MoveRepairOrder(*other, "QX2026120001", RepairMove::ToWorkshop));
        }
        // Taken after the other seat has done its part, because its header or move belongs to the
        // state that must survive the refusal. The amounts are included, so a labour line written
        // with je 10 would show up even though its code stays the same.
        const QStringList before = orderRows(db) + rows(db, "select dh, zt, je from wxhz order by dh")
                                   + rows(db, "select bh, je from wxxmmx");
        MessageRecorder messages;
        QVERIFY(!SaveRepairOrder(sets, previous, "待修"));
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(orderRows(db) + rows(db, "select dh, zt, je from wxhz order by dh")
                     + rows(db, "select bh, je from wxxmmx"),
                 before);
        QVERIFY(sets.labour.hasPendingChanges());
    }

    // Two seats have read one waiting order (125) and each adds a fee of 100. The first save
    // stands; the second is refused and writes nothing, so no fee is doubled. A line another seat
    // stored without moving the amount is counted all the same: the amount is always the sum of
    // the stored lines.
    void twoSeatsChangeOneOrder_data()
    {
        QTest::addColumn<QString>("meanwhile");  // what the other seat stores after both have read
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("fees");  // code|amount of the stored fee lines
        QTest::addColumn<double>("amount");
        // 125 as read plus the one fee of 100 makes 225; a second fee let through would make 325.
        QTest::newRow("its fee, saved first") << "save" << false << "FY01|20,FY02|100" << 225.0;
        // Here the stored amount must be 230, that is 125 plus the new fee of 100 plus the 5 of a
        // line the saving seat has not loaded. The total therefore has to come from the stored
        // lines and not from the sets in memory.
        QTest::newRow("a line beside the amount") << "line" << true << "FY01|20,FY02|100,FY09|5" << 230.0;
    }
    void twoSeatsChangeOneOrder()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, saved);
        QFETCH(QString, fees);
        QFETCH(double, amount);
        TestAccountSet set;
        Database& db = set.db();
        auto other = set.openSecondConnection();
        // Each seat works on its own connection, so neither sees the other's unsaved changes.
        RepairOrderSets first(&db), second(other.get());
        newOrder(first, "QX2026120001");
        QVERIFY(SaveRepairOrder(first, "", "待修"));
        loadOrder(first, "QX2026120001");
        loadOrder(second, "QX2026120001");
        const auto addFee = [](RepairOrderSets& sets) {
            sets.fees.append();
            sets.fees.setValue("bh", "FY02");
            sets.fees.setValue("je", 100);
        };
        addFee(first);
        MessageRecorder messages;
        if (meanwhile == "save") {
            addFee(second);
            QVERIFY(SaveRepairOrder(second, "QX2026120001", "待修"));
        } else {
            other->exec("insert into wxfymx (dh, bh, je) values ('QX2026120001', 'FY09', 5)");
        }
        // The order is still 待修 in both cases, so the state cannot tell them apart. What differs
        // is the header's amount: the other seat's save has moved it from the 125 read here to
        // 225, while the bare insert left it at 125.
        QCOMPARE(SaveRepairOrder(first, "QX2026120001", "待修"), saved);
        QCOMPARE(messages.texts(), saved ? QStringList() : QStringList{RepairStateChangedMessage()});
        QCOMPARE(rows(db, "select bh, je from wxfymx order by bh").join(','), fees);
        // The sums need no order number because one order is stored. Each table holds at least one
        // line here; an empty one would give NULL and make the whole sum NULL.
        const double lines = db.scalar("select (select sum(je) from wxxmmx) + (select sum(je) from ywmx) "
                                       "+ (select sum(je) from wxfymx)")
                                 .toDouble();
        QCOMPARE(lines, amount);
        QCOMPARE(db.scalar("select je from wxhz where dh = 'QX2026120001'").toDouble(), amount);
        QCOMPARE(first.fees.hasPendingChanges(), !saved);
        // The header in memory must follow too, or the screen would go on showing an amount
        // without the other seat's line.
        if (saved)
            QCOMPARE(first.header.field("je").asFloat(), amount);
    }

    // The last set cannot be written: nothing of the order is stored and the input stays.
    void failureOnTheLastSetLeavesNothing()
    {
        TestAccountSet set;
        Database& db = set.db();
        RepairOrderSets sets(&db);
        newOrder(sets, "QX2026120001");
        // Pointing the fees at a table that does not exist makes their write fail after the other
        // sets have been written, so empty tables afterwards mean that the earlier writes were
        // rolled back.
        sets.fees.setTableName("wxfymx_gone");
        MessageRecorder messages;
        QVERIFY(!SaveRepairOrder(sets, "", "待修"));
        QVERIFY(messages.last().startsWith("保存失败："));
        QCOMPARE(orderRows(db), QStringList());
        QCOMPARE(rows(db, "select dh from wxhz"), QStringList());
        sets.fees.setTableName("wxfymx");
        // The same sets are saved again without being refilled. The four rows, one per set, show
        // that the failed attempt left the input pending and the number free.
        QVERIFY(SaveRepairOrder(sets, "", "待修"));
        QCOMPARE(orderRows(db).size(), 4);
    }

    void deleteOrder_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        QTest::newRow("with its four sets and checklist") << "plain" << QString();
        QTest::newRow("material issued by a requisition") << "issued" << "该单已有材料领料出库，不能删除！";
        QTest::newRow("settlement receipt") << "receipt" << "该单已有结算收款单，不能删除！";
        QTest::newRow("moved on by another workstation") << "moved" << RepairStateChangedMessage();
    }
    void deleteOrder()
    {
        QFETCH(QString, case_);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        RepairOrderSets sets(&db);
        newOrder(sets, "QX2026120001");
        QVERIFY(SaveRepairOrder(sets, "", "待修"));
        // A second order with the same codes, there to show that deleting the first removes rows
        // by order number and leaves its neighbour whole.
        newOrder(sets, "QX2026120002");
        QVERIFY(SaveRepairOrder(sets, "", "待修"));
        db.exec("insert into qczk (dh) values ('QX2026120001')");
        // Turns the order's own material line into an issued one by giving it a requisition's
        // number and type; the link to the order in wxdh stays.
        if (case_ == "issued")
            db.exec("update ywmx set dh = 'LL2026120001', djlx = '24' where wxdh = 'QX2026120001'");
        if (case_ == "receipt")
            db.exec("insert into ywhz (dh, djlx, rq, pjh) values ('QS2026120001', '26', '2026-12-13', 'QX2026120001')");
        // The connection is a temporary that lives to the end of the statement, long enough for
        // the update. The caller below still passes 待修, the state it last saw.
        if (case_ == "moved")
            set.openSecondConnection()->exec("update wxhz set zt = '在修' where dh = 'QX2026120001'");
        const QStringList before = orderRows(db) + rows(db, "select dh from wxhz order by dh");
        MessageRecorder messages;
        const bool deleted = DeleteRepairOrder(db, "QX2026120001", "待修");
        QCOMPARE(deleted, message.isEmpty());
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // After the deletion just the second order's four lines and its header remain, so the
        // checklist row of the first must have gone as well.
        if (deleted)
            QCOMPARE(orderRows(db) + rows(db, "select dh from wxhz order by dh"),
                     QStringList({"wxfymx:QX2026120002:FY01", "wxgzmx:QX2026120002:GZ01", "wxxmmx:QX2026120002:XM01",
                                  "ywmx:QX2026120002:SP01", "QX2026120002"}));
        else
            QCOMPARE(orderRows(db) + rows(db, "select dh from wxhz order by dh"), before);
    }
};

LC_TEST(RepairOrdersTest)
#include "RepairOrdersTest.moc"

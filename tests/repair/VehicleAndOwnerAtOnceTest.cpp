#include "Database.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Query.h"
#include "SeatProcess.h"
#include "SimpleMasterList.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_clda.h"
#include "Tfrm_clzl.h"
#include "Tfrm_wldwzl.h"
#include "Tfrm_wlzl.h"
#include "WindowRegistry.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QThread>
#include <functional>

LC_BOTH_BACKENDS

// Two workstations, each a program of its own on its own connection: one saves a new telephone in
// the vehicle file (车辆档案), the other renames the vehicle's owner in the partner file at the same
// moment. Each save carries its change onto the rows that copy it: the telephone onto the
// vehicle's open work orders, the name onto the vehicle and the orders. Both are stored, round
// after round, neither clerk is told anything, and the server finds no deadlock: the two saves
// lock the vehicle and its orders in one order. (The owner's rename once carried its name onto
// the orders before the vehicle, while the vehicle's save writes the vehicle before its orders:
// the two waited for each other, the server broke the deadlock, and the rename was refused.)
namespace {

constexpr int kRounds = 20;

// Each seat's save waits a moment once it has written its own record, so that the other seat's
// save runs meanwhile: the vehicle is held longer than the owner, whose carrying reaches the
// vehicle and its orders while the vehicle's save still holds the vehicle.
constexpr int kVehicleHoldMs = 150;
constexpr int kOwnerHoldMs = 40;

void addRecords(Database& db)
{
    db.exec("insert into wlfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '客户')");
    db.exec("insert into wldw (bh, mc, sx, lxbm, lxmc) values ('P1', '车主0', '客户', '01', '客户')");
    db.exec("insert into clda (bh, cph, lc, wlid, wldw, dh) values "
            "('C1', '沪A10001', 12000, 'P1', '车主0', '电话0'), ('C2', '沪A10002', 8000, 'P1', '车主0', '电话0')");
    for (int i = 1; i <= 3; ++i)
        db.exec("insert into wxhz (dh, rq, zt, bh, cph, wlid, wldw, tel) values "
                "(:dh, '2026-12-01', '待修', 'C1', '沪A10001', 'P1', '车主0', '电话0')",
                {{"dh", QStringLiteral("WX202612000%1").arg(i)}});
    db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw) values ('XS2026120001', '12', '2026-12-01', 'P1', '车主0')");
}

// Lets the save of this seat wait `ms` once the statement that writes `table` has its answer.
void holdAfterWriting(const QString& table, int ms)
{
    const QString write = QStringLiteral("UPDATE %1 ").arg(table);
    Database::setFaultHook([write, ms](Database&, const QString& sql, bool answered) {
        if (answered && sql.startsWith(write))
            QThread::msleep(ms);
    });
}

// 修改 opens the record's editor, `type` types into it and 保存 is pressed; an editor the save left
// open is closed, its question answered 是. Answers whether the save left it open.
template <class Editor>
bool saveEdited(const std::function<void()>& change, const std::function<void(Editor*)>& type, MessageRecorder& told)
{
    bool leftOpen = false;
    ModalDriver driver([&](QDialog* d) {
        auto* e = qobject_cast<Editor*>(d);
        type(e);
        e->BitBtn1Click();
        if (e->isVisible()) {
            leftOpen = true;
            told.queue(Messages::Answer::Yes);
            e->close();
        }
        return 0;
    });
    change();
    return leftOpen;
}

// In a seat: "phone <text>" saves the vehicle C1 with that telephone through 车辆档案资料; "rename
// <text>" saves the partner P1 under that name through 往来单位资料. Answers what the clerk was
// told, and "left open" when the editor did not close.
QString seatCommand(const QString& command)
{
    const QString what = command.section(QLatin1Char(' '), 0, 0);
    const QString value = command.section(QLatin1Char(' '), 1);
    MessageRecorder told;
    bool leftOpen = false;
    if (what == QLatin1String("phone")) {
        G.PartnerKind = 3;
        auto* list = WindowRegistry::instance<Tfrm_clda>();
        list->show();
        if (!list->dataSet->locate("bh", "C1"))
            return QStringLiteral("no vehicle");
        holdAfterWriting("clda", kVehicleHoldMs);
        leftOpen = saveEdited<Tfrm_clzl>([list] { list->ToolButton3Click(); },
                                         [&value](Tfrm_clzl* e) { e->dhEdit->setText(value); }, told);
    } else if (what == QLatin1String("rename")) {
        G.PartnerKind = 2;
        auto* list = WindowRegistry::instance<Tfrm_wldwzl>();
        list->selectPage(list->TabSheet2);
        list->show();
        if (!list->ado_wldw->locate("bh", "P1"))
            return QStringLiteral("no partner");
        holdAfterWriting("wldw", kOwnerHoldMs);
        leftOpen = saveEdited<Tfrm_wlzl>([list] { list->ToolButton3Click(); },
                                         [&value](Tfrm_wlzl* e) { e->mcEdit->setText(value); }, told);
    } else {
        return QStringLiteral("unknown command: ") + command;
    }
    Database::setFaultHook({});
    QStringList said = told.texts();
    said.removeAll(QStringLiteral("保存成功！"));
    if (leftOpen)
        said << QStringLiteral("left open");
    return said.join(QLatin1Char('|'));
}

// Deadlocks the server has found in this account set's database so far (PostgreSQL).
qint64 deadlocks(Database& db)
{
    return db.scalar("select deadlocks from pg_stat_database where datname = current_database()").toLongLong();
}

} // namespace

class VehicleAndOwnerAtOnceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&seatCommand); }
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void phoneAndOwnerSavedAtOnce()
    {
        TestAccountSet set;
        Database& db = set.db();
        addRecords(db);
        const bool pg = TestAccountSet::onPostgres();
        const qint64 before = pg ? deadlocks(db) : 0;
        {
            SeatProcess vehicleSeat("VehicleAndOwnerAtOnceTest", "phoneAndOwnerSavedAtOnce");
            SeatProcess ownerSeat("VehicleAndOwnerAtOnceTest", "phoneAndOwnerSavedAtOnce");
            QVERIFY(vehicleSeat.ready() && ownerSeat.ready());
            for (int round = 1; round <= kRounds; ++round) {
                const QString phone = QStringLiteral("电话%1").arg(round);
                const QString owner = QStringLiteral("车主%1").arg(round);
                vehicleSeat.send("phone " + phone);
                ownerSeat.send("rename " + owner);
                const QString vehicleTold = vehicleSeat.answer();
                const QString ownerTold = ownerSeat.answer();
                const QString where = QStringLiteral("round %1").arg(round);
                QVERIFY2(vehicleTold.isEmpty(), qPrintable(where + ", vehicle: " + vehicleTold));
                QVERIFY2(ownerTold.isEmpty(), qPrintable(where + ", owner: " + ownerTold));
                // Both stored, each carried onto its copies.
                QCOMPARE(db.scalar("select mc from wldw where bh = 'P1'").toString(), owner);
                QCOMPARE(db.scalar("select dh || '/' || wldw from clda where bh = 'C1'").toString(), phone + '/' + owner);
                QCOMPARE(db.scalar("select wldw from clda where bh = 'C2'").toString(), owner);
                QCOMPARE(db.scalar("select count(*) from wxhz where bh = 'C1' and tel = :tel and wldw = :owner",
                                   {{"tel", phone}, {"owner", owner}})
                             .toInt(),
                         3);
                QCOMPARE(db.scalar("select wldw from ywhz where dh = 'XS2026120001'").toString(), owner);
            }
        }
        if (!pg)
            return;
        // The seats' server processes have ended and reported what they counted.
        QDeadlineTimer counted(3000);
        while (deadlocks(db) == before && !counted.hasExpired())
            QTest::qWait(200);
        QCOMPARE(deadlocks(db), before);
    }
};

LC_TEST(VehicleAndOwnerAtOnceTest)
#include "VehicleAndOwnerAtOnceTest.moc"

#include "AccountSetData.h"
#include "CheckTree.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Query.h"
#include "StoredMasters.h"
#include "SeatProcess.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_qxfp.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

// 权限分配 on two workstations: this one shows an operator's rights and changes them; the other
// changes the same operator's rights in its own rights window (a process of its own), or deletes
// or renames the operator, or changes another operator. A save over rights or an operator that
// changed since they were shown is refused and writes nothing; anything else goes through.

namespace {
const QString kSaved = QStringLiteral("保存成功！");
const QString kRightsChanged = QStringLiteral("用户“张会计”的权限已被其他工作站修改，请刷新后重试！");
const QString kUserDeleted = QStringLiteral("用户“张会计”已被其他工作站删除，请刷新后重试！");

QTreeWidgetItem* node(Tfrm_qxfp* w, const QString& code)
{
    const auto nodes = w->RzCheckTree1->nodesWithCode(code);
    return nodes.isEmpty() ? nullptr : nodes.first();
}

Qt::CheckState stateOf(Tfrm_qxfp* w, const QString& code)
{
    return w->RzCheckTree1->state(node(w, code));
}

// The rights window with an operator chosen in its grid, as a click shows them.
Tfrm_qxfp* rightsOf(const QString& user)
{
    auto* w = WindowRegistry::instance<Tfrm_qxfp>();
    w->show();
    if (!dm->ado_qxfp->locate("bm", user))
        return nullptr;
    w->DBGridEh1CellClick();
    return w;
}

// The other seat's rights window. "toggle <user> <code>" shows the operator's rights, toggles the
// node of the code ("-": none) and saves; the answer is what the window said.
QString seatCommand(const QString& command)
{
    const QStringList words = command.split(QLatin1Char(' '));
    if (words.size() != 3 || words.at(0) != QLatin1String("toggle"))
        return QStringLiteral("unknown command");
    MessageRecorder messages;
    Tfrm_qxfp* w = rightsOf(words.at(1));
    if (!w)
        return QStringLiteral("no such operator");
    if (words.at(2) != QLatin1String("-"))
        w->RzCheckTree1->toggle(node(w, words.at(2)));
    w->BitBtn1Click();
    return messages.texts().join(QLatin1Char('|'));
}

// Operators 002 and 003 with every right.
void seed(Database& db)
{
    db.exec("insert into users (bm, name) values ('002', '张会计'), ('003', '李出纳')");
    db.exec("insert into qxfp (id, xmid, qxmx, xz) select bm, '002', qxmc, 1 from qxmx");
    db.exec("insert into qxfp (id, xmid, qxmx, xz) select bm, '003', qxmc, 1 from qxmx");
}

// The rights of an operator below a top-level code that are granted.
int granted(Database& db, const QString& user, const QString& top)
{
    return db.scalar("select count(*) from qxfp where xmid = :u and id like :p and xz = 1", {{"u", user}, {"p", top + "%"}})
        .toInt();
}

int rightsBelow(Database& db, const QString& top)
{
    return db.scalar("select count(*) from qxmx where bm like :p", {{"p", top + "%"}}).toInt();
}

enum Other { WithdrawsRetail, DeletesOperator, WithdrawsRetailOfAnother, SavesUnchanged, RenamesOperator, RenamesRight };

void act(int other, SeatProcess& seat, Database& db)
{
    switch (other) {
    case WithdrawsRetail:
        QCOMPARE(seat.ask("toggle 002 03"), kSaved);
        break;
    case WithdrawsRetailOfAnother:
        QCOMPARE(seat.ask("toggle 003 03"), kSaved);
        break;
    case SavesUnchanged:
        QCOMPARE(seat.ask("toggle 002 -"), kSaved);
        break;
    case DeletesOperator:
        db.exec("delete from qxfp where xmid = '002'");
        db.exec("delete from users where bm = '002'");
        break;
    case RenamesOperator:
        db.exec("update users set name = '张主管', password = 'x' where bm = '002'");
        break;
    case RenamesRight: {
        // The catalogue's name of a right, carried onto the rights rows that copy it.
        const QVariant before = db.scalar("select qxmc from qxmx where bm = '0101'");
        Transaction transaction(db);
        db.exec("update qxmx set qxmc = '采购订单(新)' where bm = '0101'");
        CascadeRename(db, "qxmx", "0101", "qxmc", before, QStringLiteral("采购订单(新)"));
        transaction.commit();
        break;
    }
    }
}
} // namespace

class RightsHeldTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&seatCommand); }
    void init() { LC_REQUIRE_BACKEND(); }

    // This seat shows 002's rights and withdraws 采购管理; the other seat changed them meanwhile,
    // or deleted the operator: the save is refused, nothing of it is written, and the window shows
    // what is stored. Withdrawn again from there, the save goes through and both changes stand.
    void saveOverChangedRightsRefused_data()
    {
        QTest::addColumn<int>("other");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("other seat withdrew 零售管理") << int(WithdrawsRetail) << kRightsChanged;
        QTest::newRow("other seat deleted the operator") << int(DeletesOperator) << kUserDeleted;
    }
    void saveOverChangedRightsRefused()
    {
        QFETCH(int, other);
        QFETCH(QString, refusal);
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        auto otherConnection = set.openSecondConnection();
        SeatProcess seat("RightsHeldTest", QTest::currentTestFunction());
        QVERIFY(seat.ready());
        MessageRecorder messages;

        Tfrm_qxfp* w = rightsOf("002");
        QVERIFY(w);
        QCOMPARE(stateOf(w, "03"), Qt::Checked);
        w->RzCheckTree1->toggle(node(w, "01"));
        QCOMPARE(stateOf(w, "01"), Qt::Unchecked);
        act(other, seat, *otherConnection);
        w->BitBtn1Click();

        QCOMPARE(messages.texts(), QStringList{refusal});
        if (other == DeletesOperator) {
            // Nothing written for an operator that is gone; the grid lists the operators stored.
            QCOMPARE(db.scalar("select count(*) from qxfp where xmid = '002'").toInt(), 0);
            QCOMPARE(db.scalar("select count(*) from users where bm = '002'").toInt(), 0);
            QVERIFY(!dm->ado_qxfp->locate("bm", "002"));
            QCOMPARE(granted(db, "003", "01"), rightsBelow(db, "01"));
            return;
        }
        // 采购管理 stays granted and 零售管理 withdrawn, as the other seat left them; the tree
        // shows just that.
        QCOMPARE(granted(db, "002", "01"), rightsBelow(db, "01"));
        QCOMPARE(granted(db, "002", "03"), 0);
        QCOMPARE(stateOf(w, "01"), Qt::Checked);
        QCOMPARE(stateOf(w, "03"), Qt::Unchecked);

        // From what is stored, the change goes through, and the other seat's change stands.
        messages.clear();
        w->RzCheckTree1->toggle(node(w, "01"));
        w->BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{kSaved});
        QCOMPARE(granted(db, "002", "01"), 0);
        QCOMPARE(granted(db, "002", "03"), 0);
        QCOMPARE(granted(db, "002", "02"), rightsBelow(db, "02"));
    }

    // What the other seat did leaves the rights that this seat shows as they were: the save goes
    // through, and whatever the other seat changed stands.
    void otherChangesAccepted_data()
    {
        QTest::addColumn<int>("other");
        QTest::newRow("other seat withdrew 零售管理 of another operator") << int(WithdrawsRetailOfAnother);
        QTest::newRow("other seat saved the same rights unchanged") << int(SavesUnchanged);
        QTest::newRow("other seat renamed the operator and set a password") << int(RenamesOperator);
        QTest::newRow("other seat renamed a right the operator holds") << int(RenamesRight);
    }
    void otherChangesAccepted()
    {
        QFETCH(int, other);
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        auto otherConnection = set.openSecondConnection();
        SeatProcess seat("RightsHeldTest", QTest::currentTestFunction());
        QVERIFY(seat.ready());
        const QVariant versions = db.scalar("select sum(rowver) from qxfp where xmid = '002'");
        MessageRecorder messages;

        Tfrm_qxfp* w = rightsOf("002");
        QVERIFY(w);
        w->RzCheckTree1->toggle(node(w, "01"));
        act(other, seat, *otherConnection);
        if (other == SavesUnchanged)  // a save that changes nothing writes nothing
            QCOMPARE(db.scalar("select sum(rowver) from qxfp where xmid = '002'"), versions);
        w->BitBtn1Click();

        QCOMPARE(messages.texts(), QStringList{kSaved});
        QCOMPARE(granted(db, "002", "01"), 0);
        QCOMPARE(granted(db, "002", "03"), rightsBelow(db, "03"));
        QCOMPARE(granted(db, "003", "03"), other == WithdrawsRetailOfAnother ? 0 : rightsBelow(db, "03"));
        if (other == RenamesOperator)
            QCOMPARE(db.scalar("select name from users where bm = '002'").toString(), QString("张主管"));
        if (other == RenamesRight)
            QCOMPARE(db.scalar("select qxmx from qxfp where xmid = '002' and id = '0101'").toString(), QString("采购订单(新)"));

        // The next save starts from what this one stored.
        messages.clear();
        w->RzCheckTree1->toggle(node(w, "02"));
        w->BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{kSaved});
        QCOMPARE(granted(db, "002", "02"), 0);
    }

    // An account set made before the rights carried versions gets them when it is opened, and its
    // rights are then held as any other set's.
    void olderSetGetsRightsVersions()
    {
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        db.exec(QStringLiteral("drop trigger qxfp_rowver%1").arg(TestAccountSet::onPostgres() ? " on qxfp" : ""));
        db.exec("alter table qxfp drop column rowver");
        db.forgetColumns();
        QVERIFY(!db.columnsOf("qxfp").contains("rowver"));
        AccountSetData::upgradeSchema(db);
        QVERIFY(db.columnsOf("qxfp").contains("rowver"));
        QCOMPARE(db.scalar("select max(rowver) from qxfp where xmid = '002'").toInt(), 0);
        db.exec("update qxfp set xz = 0 where xmid = '002' and id = '0101'");
        QCOMPARE(db.scalar("select rowver from qxfp where xmid = '002' and id = '0101'").toInt(), 1);

        auto otherConnection = set.openSecondConnection();
        MessageRecorder messages;
        Tfrm_qxfp* w = rightsOf("002");
        QVERIFY(w);
        w->RzCheckTree1->toggle(node(w, "02"));
        otherConnection->exec("update qxfp set xz = 0 where xmid = '002' and id like '03%'");
        w->BitBtn1Click();
        QCOMPARE(messages.texts(), QStringList{kRightsChanged});
        QCOMPARE(granted(db, "002", "02"), rightsBelow(db, "02"));
    }
};

LC_TEST(RightsHeldTest)
#include "RightsHeldTest.moc"

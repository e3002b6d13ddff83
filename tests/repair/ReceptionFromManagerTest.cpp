#include "Database.h"
#include "GlobalState.h"
#include "Lookup.h"
#include "Messages.h"
#include "Query.h"
#include "RepairFixture.h"
#include "RepairOrderLines.h"
#include "RepairOrders.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_gdgl.h"
#include "Tfrm_jcd.h"
#include "WindowRegistry.h"
#include "WorkOrderFilter.h"

#include <QToolButton>

LC_BOTH_BACKENDS

namespace {
void prepare(Database& db)
{
    RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
    db.exec("insert into clda (bh, cph, wlid, wldw, lxr, dh, qcmc) values ('CL001', '沪A12345', 'KH001',"
            " '上海顺达物流有限公司', '王先生', '13800000000', '帕萨特')");
    db.exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响')");
    db.exec("insert into wxxm (bh, mc, gs, gsdj) values ('XM01', '更换机油', 1.5, 80)");
}

// `count` orders waiting for the workshop, QX2026100001 on, registered over three days of June
// 2026, and as many gone out of the workshop; made by one statement each.
void addOrders(Database& db, int count)
{
    for (const char* state : {"待修", "已出厂"}) {
        const int first = QString::fromUtf8(state) == RepairState::waiting() ? 100000 : 500000;
        db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < :count) "
                "insert into wxhz (dh, djlx, rq, zt, fx, je, cph) "
                "select 'QX2026' || (:first + i), '99', case i % 3 when 0 then '2026-06-01' when 1 then '2026-06-02'"
                " else '2026-06-03' end, :zt, 0, 0, 'P' || i from n",
                {{"count", count}, {"first", first}, {"zt", QString::fromUtf8(state)}});
    }
}

// The waiting orders in the order the window walks them: date, then creation.
QStringList waiting(Database& db)
{
    return RepairFixture::rows(db, "select dh from wxhz where zt = :zt order by rq, id", {{"zt", RepairState::waiting()}});
}

// The statements run on the account set while `work` runs.
QStringList statementsOf(const std::function<void()>& work)
{
    QStringList seen;
    Database::setFaultHook([&seen](Database&, const QString& sql, bool answered) {
        if (answered)
            seen << sql.simplified();
    });
    work();
    Database::setFaultHook({});
    return seen;
}

// The manager on every order of 2026 (or on those of `state`), standing on `current`.
Tfrm_gdgl* openManager(const QString& state = {}, const QString& current = {})
{
    auto* m = WindowRegistry::instance<Tfrm_gdgl>();
    m->WorkOrderFilterSql = WorkOrderFilter{QDate(2026, 1, 1), QDate(2026, 12, 31)};
    m->WorkOrderFilterSql.state = state;
    m->reload();
    if (!current.isEmpty())
        m->ado_gdgl->locate("dh", current);
    return m;
}

QStringList listed(Query* q)
{
    QStringList numbers;
    for (int r = 0; r < q->recordCount(); ++r)
        numbers << Query::valueToString(q->valueAt(r, q->fieldIndex("dh"))).trimmed();
    return numbers;
}

// The new order filled as the clerk fills it (sender, vehicle, a fault and a labour line) and saved.
void fillAndSave(Tfrm_jcd* w)
{
    w->config().header->setValue("sxr", "张三");
    w->takeVehicle("CL001");
    for (const auto& [list, code] : {std::pair{RepairLineList::Faults, "GZ01"}, std::pair{RepairLineList::Labour, "XM01"}}) {
        w->appendLineSetLine(int(list));
        QVERIFY(QuickLookup(RepairLineCatalogueOf(list).lookupKind, code, code));
        FillRepairLine(list, *w->config().lineSets.at(int(list)).lines, *dm->ado_xmcx, w->config().header->str("dh"));
    }
    w->ToolButton4Click();
}

void click(QWidget* window, const char* button)
{
    window->findChild<QToolButton*>(button)->click();
}
} // namespace

// 接车 of 汽修工单管理 starts the reception's new order in the time of that order, however many
// orders wait: the window stands on the first waiting order, read alone, and reads the others one
// at a time when the clerk pages to them; back on the list, only what the reception wrote is read.
class ReceptionFromManagerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // The same statements with three waiting orders and with three thousand; the reception holds
    // the new order and the first waiting order, and the list is not read again when the new order
    // is given up.
    void newOrderReadsNoWaitingOrders()
    {
        QList<QStringList> statements;
        for (const int count : {3, 3000}) {
            TestAccountSet set;
            Database& db = set.db();
            prepare(db);
            addOrders(db, count);
            MessageRecorder messages;
            messages.queue(Messages::Answer::Yes);  // "是否中止新增并退出！"
            auto* m = openManager({}, "QX2026100002");
            const int rows = m->ado_gdgl->recordCount();
            QStringList held;
            ModalDriver modal([&](QDialog* d) {
                auto* w = qobject_cast<Tfrm_jcd*>(d);
                Query* h = w->config().header;
                for (int r = 0; r < h->recordCount(); ++r)
                    held << Query::valueToString(h->valueAt(r, h->fieldIndex("dh"))).trimmed();
                held << RepairFixture::state(w);
                d->close();
                return 0;
            });
            statements << statementsOf([m] { m->ToolButton1Click(); });
            QCOMPARE(held, QStringList({waiting(db).first(), "QX2026120001", "new"}));
            QCOMPARE(messages.texts(), QStringList{"是否中止新增并退出！"});
            QCOMPARE(m->ado_gdgl->recordCount(), rows);
            QCOMPARE(m->ado_gdgl->str("dh").trimmed(), QString("QX2026100002"));
            QCOMPARE(db.scalar("select count(*) from wxhz").toInt(), 2 * count);
        }
        QCOMPARE(statements.at(1), statements.at(0));
    }

    // The new order saved shows in the list, read alone, where the list's filter takes it; the list
    // stays on the order it stood on. An order dated before the last listed has the list read again,
    // in its order.
    void savedOrderJoinsTheList_data()
    {
        QTest::addColumn<QString>("state");       // the list's 状态 filter
        QTest::addColumn<QString>("date");        // 登记日期 of the new order
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("readAgain");      // the list read again in full
        QTest::newRow("every state") << "" << "2026-12-15" << true << false;
        QTest::newRow("waiting orders") << "待修" << "2026-12-15" << true << false;
        QTest::newRow("orders in the workshop") << "在修" << "2026-12-15" << false << false;
        QTest::newRow("dated among the listed") << "" << "2026-06-02" << true << true;
    }

    void savedOrderJoinsTheList()
    {
        QFETCH(QString, state);
        QFETCH(QString, date);
        QFETCH(bool, listed);
        QFETCH(bool, readAgain);
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        addOrders(db, 30);
        MessageRecorder messages;
        auto* m = openManager(state);
        const QString current = m->ado_gdgl->isEmpty() ? QString() : m->ado_gdgl->str("dh").trimmed();
        const QStringList before = ::listed(m->ado_gdgl);
        ModalDriver modal([&](QDialog* d) {
            auto* w = qobject_cast<Tfrm_jcd*>(d);
            w->config().header->setValue("rq", date);
            w->config().header->setValue("wgrq", date);
            fillAndSave(w);
            d->close();
            return 0;
        });
        const QStringList seen = statementsOf([m] { m->ToolButton1Click(); });
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(db.scalar("select zt from wxhz where dh = 'QX2026120001'").toString(), RepairState::waiting());
        // The list as reading it again would show it.
        Query expected(&db);
        const FilterSql sql = WorkOrderStateSql(m->WorkOrderFilterSql);
        expected.open(sql.sql(), sql.params());
        QCOMPARE(::listed(m->ado_gdgl), ::listed(&expected));
        QCOMPARE(::listed(m->ado_gdgl).contains("QX2026120001"), listed);
        QCOMPARE(::listed(m->ado_gdgl).size(), before.size() + (listed ? 1 : 0));
        QVERIFY(!m->ado_gdgl->hasPendingChanges());
        QCOMPARE(m->ado_gdgl->isEmpty() ? QString() : m->ado_gdgl->str("dh").trimmed(), current);
        bool listRead = false;
        for (const QString& s : seen)
            listRead = listRead || s.contains("order by rq, id") && s.contains("rq >= :from");
        QCOMPARE(listRead, readAgain);
        if (listed) {
            QVERIFY(m->ado_gdgl->locate("dh", "QX2026120001"));
            QCOMPARE(m->ado_gdgl->str("cph"), QString("沪A12345"));
            QCOMPARE(m->ado_gdgl->rowStatus(m->ado_gdgl->row()), Query::RowStatus::Unchanged);
        }
    }

    // 前单 and 后单 from the new order: given up (answered Yes), the window shows the first waiting
    // order without a move; then each reads the order before or after the one shown, alone. The
    // saved new order is the last of them; 转入车间 of a waiting order shows the first again and
    // the list follows the moved order.
    void pagingThroughTheWaitingOrders()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        addOrders(db, 300);
        const QStringList orders = waiting(db);
        MessageRecorder messages;
        auto* m = openManager({}, "QX2026100005");
        QStringList shown;
        QList<int> sizes;
        ModalDriver modal([&](QDialog* d) {
            auto* w = qobject_cast<Tfrm_jcd*>(d);
            Query* h = w->config().header;
            const auto note = [&] {
                shown << h->str("dh").trimmed() + ' ' + RepairFixture::state(w);
                sizes << h->recordCount();
            };
            messages.queue(Messages::Answer::Yes);
            click(w, "ToolButton7");  // 后单, the new order given up
            note();
            click(w, "ToolButton7");
            note();
            click(w, "ToolButton7");
            note();
            click(w, "ToolButton6");  // 前单
            note();
            click(w, "ToolButton6");
            click(w, "ToolButton6");  // before the first: stays
            note();

            w->ToolButton1Click();  // 新增, saved: the last of the waiting orders
            fillAndSave(w);
            note();
            click(w, "ToolButton6");
            note();
            click(w, "ToolButton7");
            note();
            click(w, "ToolButton7");  // after the last: stays
            note();

            click(w, "ToolButton6");
            messages.queue(Messages::Answer::Yes);
            w->ToolButton10Click();  // 转入车间 of the order before the new one
            note();
            d->close();
            return 0;
        });
        const QStringList seen = statementsOf([m] { m->ToolButton1Click(); });
        QCOMPARE(shown, QStringList({orders.at(0) + " browse", orders.at(1) + " browse", orders.at(2) + " browse",
                                     orders.at(1) + " browse", orders.at(0) + " browse", "QX2026120001 browse",
                                     orders.last() + " browse", "QX2026120001 browse", "QX2026120001 browse",
                                     orders.at(0) + " browse"}));
        for (const int size : sizes)
            QVERIFY(size <= 2);
        QCOMPARE(messages.texts(), QStringList({"是否中止当前操作并下移一张！", "存盘完成！", "是否确认转入车间！"}));
        QCOMPARE(db.scalar("select zt from wxhz where dh = :dh", {{"dh", orders.last()}}).toString(), RepairState::inWorkshop());
        // No statement reads the waiting orders but one at a time.
        for (const QString& s : seen)
            QVERIFY2(!s.contains("zt = :zt order by rq, id") || s.contains("limit 1"), qPrintable(s));
        // The list shows the saved order and the moved one as stored, and stays where it was.
        QCOMPARE(m->ado_gdgl->str("dh").trimmed(), QString("QX2026100005"));
        QVERIFY(m->ado_gdgl->locate("dh", orders.last()));
        QCOMPARE(m->ado_gdgl->str("zt"), RepairState::inWorkshop());
        QVERIFY(m->ado_gdgl->locate("dh", "QX2026120001"));
        QCOMPARE(m->ado_gdgl->str("zt"), RepairState::waiting());
    }

    // An order deleted in the reception leaves the window for the order after it, and the list.
    void deletedOrderLeaves()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        addOrders(db, 30);
        const QStringList orders = waiting(db);
        MessageRecorder messages;
        auto* m = openManager();
        QString after;
        ModalDriver modal([&](QDialog* d) {
            auto* w = qobject_cast<Tfrm_jcd*>(d);
            messages.queue(Messages::Answer::Yes);
            click(w, "ToolButton7");  // the new order given up: the first waiting order
            click(w, "ToolButton7");
            messages.queue(Messages::Answer::Yes);
            w->ToolButton2Click();  // 删除
            after = w->config().header->str("dh").trimmed() + ' ' + QString::number(w->config().header->recordCount());
            d->close();
            return 0;
        });
        m->ToolButton1Click();
        QCOMPARE(after, orders.at(2) + " 1");
        QCOMPARE(db.scalar("select count(*) from wxhz where dh = :dh", {{"dh", orders.at(1)}}).toInt(), 0);
        QVERIFY(!m->ado_gdgl->locate("dh", orders.at(1)));
        QCOMPARE(m->ado_gdgl->recordCount(), 59);
    }
};

LC_TEST(ReceptionFromManagerTest)
#include "ReceptionFromManagerTest.moc"

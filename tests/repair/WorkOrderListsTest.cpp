#include "GlobalState.h"
#include "Query.h"
#include "Rights.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "KeyScript.h"
#include "TestSupport.h"
#include "Tfrm_ccdjdlb.h"
#include "Tfrm_cjwxdlbcx.h"
#include "Tfrm_cjwxlb.h"
#include "Tfrm_gdgl.h"
#include "Tfrm_gdglcx.h"
#include "Tfrm_jcd.h"
#include "Tfrm_wgjsdlb.h"
#include "Tfrm_wgjsdlbcx.h"
#include "WindowRegistry.h"
#include "WorkOrderFilter.h"
#include "WorkOrderRoutes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

LC_BOTH_BACKENDS

Q_DECLARE_METATYPE(WorkOrderFilter)

namespace {

// Stands in for an order window of another part of the workshop: records each opener called on
// it and has the order shown.
class FakeOrderWindow : public Form {
    Q_OBJECT
public:
    explicit FakeOrderWindow(QString name) : m_name(std::move(name)) {}
    static QStringList& calls()
    {
        static QStringList list;
        return list;
    }
    Q_INVOKABLE bool openOrder(const QString& dh) { return record(QStringLiteral("openOrder"), dh); }
    Q_INVOKABLE bool editOrder(const QString& dh) { return record(QStringLiteral("editOrder"), dh); }
    Q_INVOKABLE bool openForOrder(const QString& dh) { return record(QStringLiteral("openForOrder"), dh); }
    Q_INVOKABLE bool openOrder(const QString& dh, bool editable)
    {
        return record(editable ? QStringLiteral("openOrder editable") : QStringLiteral("openOrder"), dh);
    }

private:
    bool record(const QString& method, const QString& dh)
    {
        calls() << QStringLiteral("%1.%2 %3").arg(m_name, method, dh);
        return true;
    }
    QString m_name;
};

void registerFakeWindows()
{
    for (const char* name : {"Tfrm_cjwx", "Tfrm_pgd", "Tfrm_lld", "Tfrm_wgjsd", "Tfrm_ccdjd"})
        WindowRegistry::registerWindow(QString::fromLatin1(name),
                                       [n = QString::fromLatin1(name)] { return new FakeOrderWindow(n); });
    FakeOrderWindow::calls().clear();
}

// Orders of every state (and one registered before the opening date 2026-01-01).
void addOrders(Database& db)
{
    const QList<QStringList> orders{
        {"QX2026120001", "2026-12-01", "待修", "O'Neil车行", "沪A10001", "FD100", "DP100", "维修部", "张三", "管理员", ""},
        {"QX2026120002", "2026-12-02", "在修", "50%折扣车行", "沪B20002", "FD200", "DP200", "售后部", "李四", "王五", ""},
        {"QX2026120003", "2026-12-03", "已完工", "顺达物流", "沪C30003", "fd300", "DP300", "维修部", "李四", "管理员", ""},
        {"QX2026120004", "2026-12-04", "已结算", "顺达物流", "沪C40004", "FD400", "DP400", "维修部", "张三", "管理员",
         "2026-12-06 10:00"},
        {"QX2026120005", "2026-12-05", "已出厂", "东方汽运", "沪D50005", "FD500", "DP500", "售后部", "张三", "王五",
         "2026-12-07 09:30"},
        {"QX2025120006", "2025-12-20", "已出厂", "东方汽运", "沪D50005", "FD500", "DP500", "售后部", "张三", "王五",
         "2025-12-21 09:30"}};
    for (const QStringList& o : orders)
        db.exec("insert into wxhz (dh, rq, zt, djlx, wldw, cph, fdjh, dph, bm, jbr, zdr, jsrq, fx, je) values (:dh, :rq, "
                ":zt, '99', :wldw, :cph, :fdjh, :dph, :bm, :jbr, :zdr, :jsrq, 0, 0)",
                {{"dh", o[0]}, {"rq", o[1]}, {"zt", o[2]}, {"wldw", o[3]}, {"cph", o[4]}, {"fdjh", o[5]}, {"dph", o[6]},
                 {"bm", o[7]}, {"jbr", o[8]}, {"zdr", o[9]}, {"jsrq", o[10].isEmpty() ? QVariant() : QVariant(o[10])}});
}

// The last four digits of the listed orders' numbers, in list order.
QString listed(Query& q)
{
    QStringList numbers;
    for (int r = 0; r < q.recordCount(); ++r)
        numbers << q.valueAt(r, q.fieldIndex("dh")).toString().right(4);
    return numbers.join(' ');
}

QString numbers(const FilterSql& sql)
{
    Query q(dm->ADOConnection1);
    q.open(sql.sql(), sql.params());
    return listed(q);
}

QString stateOf(Database& db, const QString& dh)
{
    return db.scalar("select zt || ':' || fx || ':' || coalesce(jsrq, '') from wxhz where dh = :dh", {{"dh", dh}})
        .toString();
}

// The enabled order buttons of the manager, "1" or "0" for 接车, 车间维修, 完工结算, 出厂, 返修, 查看.
QString enabledButtons(Tfrm_gdgl* m)
{
    QString s;
    for (QToolButton* b : {m->ToolButton1, m->ToolButton2, m->ToolButton3, m->ToolButton4, m->ToolButton5, m->ToolButton6})
        s += b->isEnabled() ? '1' : '0';
    return s;
}

Tfrm_gdgl* openManager()
{
    auto* m = WindowRegistry::instance<Tfrm_gdgl>();
    m->WorkOrderFilterSql = WorkOrderFilter{QDate(2025, 1, 1), QDate(2026, 12, 31)};
    m->reload();
    m->ado_gdgl->locate("dh", "QX2026120001");
    return m;
}

} // namespace

class WorkOrderListsTest : public QObject {
    Q_OBJECT
private slots:
    // The filter of the manager and the lists: every text matched anywhere in either case, bound,
    // the from-date never before the opening date.
    void filter_data()
    {
        QTest::addColumn<WorkOrderFilter>("filter");
        QTest::addColumn<QString>("orders");
        const QDate from(2025, 1, 1);
        const QDate to(2026, 12, 31);
        const auto f = [&](std::function<void(WorkOrderFilter&)> set) {
            WorkOrderFilter w{from, to};
            set(w);
            return w;
        };
        QTest::newRow("period from before the opening date") << f([](auto&) {}) << "0001 0002 0003 0004 0005";
        QTest::newRow("to-date") << f([](auto& w) { w.to = QDate(2026, 12, 3); }) << "0001 0002 0003";
        QTest::newRow("part of a number") << f([](auto& w) { w.number = " 120003 "; }) << "0003";
        QTest::newRow("quote in a partner") << f([](auto& w) { w.partner = "O'Neil"; }) << "0001";
        QTest::newRow("partner in other case") << f([](auto& w) { w.partner = "o'neil"; }) << "0001";
        QTest::newRow("percent sign") << f([](auto& w) { w.partner = "50%"; }) << "0002";
        QTest::newRow("已 matches three states") << f([](auto& w) { w.state = "已"; }) << "0003 0004 0005";
        QTest::newRow("department and handler") << f([](auto& w) {
            w.department = "维修";
            w.handler = "李四";
        }) << "0003";
        QTest::newRow("maker, plate") << f([](auto& w) {
            w.maker = "王五";
            w.plate = "沪d";
        }) << "0005";
        QTest::newRow("engine in other case, chassis") << f([](auto& w) {
            w.engine = "FD3";
            w.chassis = "dp3";
        }) << "0003";
        QTest::newRow("nothing matches") << f([](auto& w) { w.number = "Z9"; }) << "";
    }
    void filter()
    {
        QFETCH(WorkOrderFilter, filter);
        QFETCH(QString, orders);
        TestAccountSet set;
        addOrders(set.db());
        QCOMPARE(numbers(WorkOrderStateSql(filter)), orders);
        QCOMPARE(numbers(WorkOrderSelect(filter)).split(' ', Qt::SkipEmptyParts).size(),
                 orders.split(' ', Qt::SkipEmptyParts).size());
        // The states of a list narrow the same filter further.
        QStringList settled;
        for (const QString& n : orders.split(' ', Qt::SkipEmptyParts))
            if (n == "0003" || n == "0004")
                settled << n;
        QCOMPARE(numbers(WorkOrderStateSql(filter, {"已完工", "已结算"})), settled.join(' '));
    }

    // The manager's buttons follow the current order's state, and a right withheld keeps its
    // button off whatever the state.
    void managerButtons()
    {
        TestAccountSet set;
        addOrders(set.db());
        registerFakeWindows();
        auto* m = openManager();
        const QStringList expected{"100001", "110001", "101001", "100101", "100011"};
        for (int row = 0; row < expected.size(); ++row) {
            m->ado_gdgl->setRow(row);
            QCOMPARE(m->ado_gdgl->str("zt") + ' ' + enabledButtons(m),
                     m->ado_gdgl->str("zt") + ' ' + expected.at(row));
        }
        // An empty list leaves the buttons as they stood.
        m->WorkOrderFilterSql.number = "none";
        m->reload();
        QVERIFY(m->ado_gdgl->isEmpty());
        QCOMPARE(enabledButtons(m), QString("100011"));

        set.db().exec("insert into qxfp (id, xmid, qxmx, xz) values ('040302', :user, '车间维修', 0)",
                      {{"user", G.LoginUserId}});
        ApplyUserRights(G.LoginUserId);
        m = openManager();
        m->ado_gdgl->locate("dh", "QX2026120002");
        QCOMPARE(enabledButtons(m), QString("100001"));
        ModalDriver modal(nullptr);
        m->ToolButton2Click();
        QVERIFY(FakeOrderWindow::calls().isEmpty());
    }

    // Each button calls the opener of its state's window with the current order; a button on an
    // order of another state calls nothing.
    void managerRoutes_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("call");
        QTest::newRow("车间维修 在修") << "QX2026120002" << int(WorkOrderButton::Workshop) << "Tfrm_cjwx.editOrder";
        QTest::newRow("完工结算 已完工") << "QX2026120003" << int(WorkOrderButton::Settle) << "Tfrm_wgjsd.openOrder";
        QTest::newRow("出厂 已结算") << "QX2026120004" << int(WorkOrderButton::Exit) << "Tfrm_wgjsd.openOrder";
        QTest::newRow("查看 在修") << "QX2026120002" << int(WorkOrderButton::View) << "Tfrm_cjwx.openOrder";
        QTest::newRow("查看 已完工") << "QX2026120003" << int(WorkOrderButton::View) << "Tfrm_wgjsd.openOrder";
        QTest::newRow("查看 已结算") << "QX2026120004" << int(WorkOrderButton::View) << "Tfrm_wgjsd.openOrder";
        QTest::newRow("查看 已出厂") << "QX2026120005" << int(WorkOrderButton::View) << "Tfrm_ccdjd.openOrder";
        QTest::newRow("车间维修 待修") << "QX2026120001" << int(WorkOrderButton::Workshop) << "";
        QTest::newRow("完工结算 已结算") << "QX2026120004" << int(WorkOrderButton::Settle) << "";
        QTest::newRow("出厂 已完工") << "QX2026120003" << int(WorkOrderButton::Exit) << "";
    }
    void managerRoutes()
    {
        QFETCH(QString, order);
        QFETCH(int, button);
        QFETCH(QString, call);
        TestAccountSet set;
        addOrders(set.db());
        registerFakeWindows();
        auto* m = openManager();
        QVERIFY(m->ado_gdgl->locate("dh", order));
        ModalDriver modal(nullptr);
        const QList<void (Tfrm_gdgl::*)()> handlers{nullptr, &Tfrm_gdgl::ToolButton2Click, &Tfrm_gdgl::ToolButton3Click,
                                                    &Tfrm_gdgl::ToolButton4Click, nullptr, &Tfrm_gdgl::ToolButton6Click};
        (m->*handlers.at(button))();
        QCOMPARE(FakeOrderWindow::calls().join(','), call.isEmpty() ? QString() : call + ' ' + order);
        QCOMPARE(modal.shown().size(), call.isEmpty() ? 0 : 1);
        // The list is reloaded and stays on the order.
        QCOMPARE(m->ado_gdgl->str("dh"), order);
    }

    // 查看 of a waiting order and 接车 lead into the reception window.
    void managerReception()
    {
        const WorkOrderOpener view = WorkOrderButtonOpener(WorkOrderButton::View, "待修");
        QCOMPARE(view, (WorkOrderOpener{"Tfrm_jcd", "openOrder"}));
        QCOMPARE(WorkOrderButtonOpener(WorkOrderButton::Receive, "已出厂"), (WorkOrderOpener{"Tfrm_jcd", "startNewOrder"}));
        TestAccountSet set;
        addOrders(set.db());
        auto* m = openManager();
        m->ado_gdgl->locate("dh", "QX2026120005");
        QString number;
        ModalDriver modal([&](QDialog*) {
            number = WindowRegistry::instance<Tfrm_jcd>()->config().header->str("dh");
            return 0;
        });
        m->ToolButton1Click();
        QCOMPARE(modal.shown(), QStringList{"Tfrm_jcd"});
        QCOMPARE(number, QString("QX2026120006"));  // the first free number of the month
        // Nothing is stored until the reception window saves; the list stays where it was.
        QCOMPARE(set.db().scalar("select count(*) from wxhz").toInt(), 6);
        QCOMPARE(m->ado_gdgl->str("dh"), QString("QX2026120005"));
    }

    // 返修 of the manager asks first; No changes nothing; Yes sends the order back into the
    // workshop; an order moved on meanwhile by another workstation is refused.
    void managerRework()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrders(db);
        MessageRecorder messages;
        auto* m = openManager();
        m->ado_gdgl->locate("dh", "QX2026120005");
        messages.queue(Messages::Answer::No);
        m->ToolButton5Click();
        QCOMPARE(stateOf(db, "QX2026120005"), QString("已出厂:0:2026-12-07 09:30"));
        QCOMPARE(messages.boxes().size(), 1);
        QCOMPARE(messages.boxes().at(0).caption, QString("警告"));
        QCOMPARE(messages.boxes().at(0).defaultAnswer, Messages::Answer::No);

        messages.queue(Messages::Answer::Yes);
        m->ToolButton5Click();
        QCOMPARE(stateOf(db, "QX2026120005"), QString("在修:1:"));
        QCOMPARE(messages.last(), QString("返修成功，请进入车间进行维修作业！"));
        QCOMPARE(m->ado_gdgl->str("dh"), QString("QX2026120005"));
        QCOMPARE(m->ado_gdgl->str("zt"), QString("在修"));
        QCOMPARE(enabledButtons(m), QString("110001"));

        // A stale list: the order was reworked and settled again elsewhere.
        db.exec("update wxhz set zt = '已出厂' where dh = 'QX2026120005'");
        m->reload();
        db.exec("update wxhz set zt = '已结算', fx = 1, jsrq = '2026-12-09 08:00' where dh = 'QX2026120005'");
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        m->ToolButton5Click();
        QCOMPARE(stateOf(db, "QX2026120005"), QString("已结算:1:2026-12-09 08:00"));
        QCOMPARE(messages.last(), RepairStateChangedMessage());
        QCOMPARE(m->ado_gdgl->str("zt"), QString("已结算"));
    }

    // The manager's query: the state box takes part of a state, the from-date rises to the opening
    // date; the filter stays for the buttons' reloads.
    void managerQuery()
    {
        TestAccountSet set;
        addOrders(set.db());
        auto* m = openManager();
        auto* q = WindowRegistry::instance<Tfrm_gdglcx>();
        ModalDriver modal([&](QDialog*) {
            q->DBDateTimeEditEh1->setDate(QDate(2025, 6, 1));
            q->stateBox->setEditText("已");
            q->BitBtn1Click();
            return 1;
        });
        m->ToolButton7Click();
        QCOMPARE(q->DBDateTimeEditEh1->date(), QDate(2026, 1, 1));
        QCOMPARE(listed(*m->ado_gdgl), QString("0003 0004 0005"));
        m->reload();
        QCOMPARE(listed(*m->ado_gdgl), QString("0003 0004 0005"));
    }

    // 状态 typed by a clerk's keys stays as typed: "已" lists every order whose state holds it.
    void managerStateTakesWhatIsTyped()
    {
        TestAccountSet set;
        addOrders(set.db());
        auto* m = openManager();
        auto* q = WindowRegistry::instance<Tfrm_gdglcx>();
        QString typed;
        ModalDriver modal([&](QDialog*) {
            q->DBDateTimeEditEh1->setDate(QDate(2025, 6, 1));
            KeyScript::activate(q);
            q->stateBox->setFocus();
            KeyScript::type("已");
            typed = q->stateBox->currentText();
            q->findChild<QPushButton*>("BitBtn1")->click();
            return 1;
        });
        m->ToolButton7Click();
        QCOMPARE(typed, QString("已"));
        QCOMPARE(listed(*m->ado_gdgl), QString("0003 0004 0005"));
    }

    // The workshop list: its orders, its openers, and 转出车间 that looks for unfinished labour
    // before it asks.
    void workshopList()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrders(db);
        db.exec("update wxhz set zt = '在修' where dh = 'QX2026120001'");
        db.exec("insert into wxxmmx (dh, bh, mc, wgrq) values ('QX2026120002', 'XM01', '更换机油', null), "
                "('QX2026120002', 'XM02', '洗车', '2026-12-03')");
        registerFakeWindows();
        MessageRecorder messages;
        ModalDriver modal(nullptr);
        auto* list = WindowRegistry::instance<Tfrm_cjwxlb>();
        Query* h = list->config().header;
        QCOMPARE(h, dm->query("ado_cjwx"));
        list->reload();
        QCOMPARE(listed(*h), QString("0001 0002"));
        h->locate("dh", "QX2026120002");
        list->workshopClick();
        list->dispatchClick();
        list->requisitionClick();
        QCOMPARE(FakeOrderWindow::calls(),
                 QStringList({"Tfrm_cjwx.editOrder QX2026120002", "Tfrm_pgd.openOrder editable QX2026120002",
                              "Tfrm_lld.openForOrder QX2026120002"}));

        list->moveOutClick();
        QCOMPARE(messages.texts(), QStringList{"还有未完工项目，不能转出车间！"});
        QCOMPARE(stateOf(db, "QX2026120002"), QString("在修:0:"));

        db.exec("update wxxmmx set wgrq = '2026-12-04' where dh = 'QX2026120002'");
        messages.clear();
        messages.queue(Messages::Answer::No);
        list->moveOutClick();
        QCOMPARE(stateOf(db, "QX2026120002"), QString("在修:0:"));
        messages.queue(Messages::Answer::Yes);
        list->moveOutClick();
        QCOMPARE(messages.texts(), QStringList({"是否确认转出车间！", "是否确认转出车间！"}));
        QCOMPARE(messages.boxes().at(0).caption, QString("信息"));
        QCOMPARE(stateOf(db, "QX2026120002"), QString("已完工:0:"));
        QCOMPARE(listed(*h), QString("0001"));

        // The query dialog lists the filter's orders in the workshop only.
        auto* q = WindowRegistry::instance<Tfrm_cjwxdlbcx>();
        q->DBDateTimeEditEh1->setDate(QDate(2026, 12, 1));
        q->DBDateTimeEditEh2->setDate(QDate(2026, 12, 31));
        q->findChild<QLineEdit*>("Edit5")->setText("o'neil");
        q->BitBtn1Click();
        QCOMPARE(listed(*h), QString("0001"));
    }

    // The settlement list shows completed and settled orders; 出厂 asks first and then refuses an
    // order that is not settled; after an exit it lists the completed orders.
    void settlementList()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrders(db);
        registerFakeWindows();
        MessageRecorder messages;
        ModalDriver modal(nullptr);
        auto* list = WindowRegistry::instance<Tfrm_wgjsdlb>();
        Query* h = list->config().header;
        QCOMPARE(h, dm->query("ado_wgjsd"));
        list->reload();
        QCOMPARE(listed(*h), QString("0003 0004"));
        list->settleClick();
        QCOMPARE(FakeOrderWindow::calls(), QStringList{"Tfrm_wgjsd.openOrder QX2026120003"});

        messages.queue(Messages::Answer::Yes);
        list->exitClick();
        QCOMPARE(messages.texts(), QStringList({"是否确认出厂！", "单据未结算不能出厂！"}));
        QCOMPARE(stateOf(db, "QX2026120003"), QString("已完工:0:"));

        h->locate("dh", "QX2026120004");
        messages.queue(Messages::Answer::Yes);
        list->exitClick();
        QCOMPARE(stateOf(db, "QX2026120004"), QString("已出厂:0:2026-12-06 10:00"));
        QCOMPARE(listed(*h), QString("0003"));

        // Its query dialog lists completed orders only.
        db.exec("update wxhz set zt = '已结算' where dh = 'QX2026120004'");
        auto* q = WindowRegistry::instance<Tfrm_wgjsdlbcx>();
        q->DBDateTimeEditEh1->setDate(QDate(2026, 12, 1));
        q->DBDateTimeEditEh2->setDate(QDate(2026, 12, 31));
        q->BitBtn1Click();
        QCOMPARE(listed(*h), QString("0003"));
        list->reload();
        QCOMPARE(listed(*h), QString("0003 0004"));
    }

    // The exit list: 单据查看 opens the exit window; 返修 asks, sends the order back into the
    // workshop and lists what has left.
    void exitList()
    {
        TestAccountSet set;
        Database& db = set.db();
        addOrders(db);
        registerFakeWindows();
        MessageRecorder messages;
        ModalDriver modal(nullptr);
        auto* list = WindowRegistry::instance<Tfrm_ccdjdlb>();
        Query* h = list->config().header;
        QCOMPARE(h, dm->query("ado_ccdjd"));
        list->reload();
        QCOMPARE(listed(*h), QString("0006 0005"));
        h->locate("dh", "QX2026120005");
        list->viewClick();
        QCOMPARE(FakeOrderWindow::calls(), QStringList{"Tfrm_ccdjd.openOrder QX2026120005"});

        messages.queue(Messages::Answer::No);
        list->reworkClick();
        QCOMPARE(stateOf(db, "QX2026120005"), QString("已出厂:0:2026-12-07 09:30"));
        messages.queue(Messages::Answer::Yes);
        list->reworkClick();
        QCOMPARE(stateOf(db, "QX2026120005"), QString("在修:1:"));
        QCOMPARE(messages.last(), QString("返修成功，请进入车间进行维修作业！"));
        QCOMPARE(listed(*h), QString("0006"));

        // A right withheld: the button is off and does nothing when called.
        db.exec("insert into qxfp (id, xmid, qxmx, xz) values ('040702', :user, '返修', 0)", {{"user", G.LoginUserId}});
        ApplyUserRights(G.LoginUserId);
        messages.clear();
        QVERIFY(!list->findChild<QToolButton*>("reworkButton")->isEnabled());
        list->reworkClick();
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(stateOf(db, "QX2025120006"), QString("已出厂:0:2025-12-21 09:30"));
    }
};

LC_TEST(WorkOrderListsTest)
#include "WorkOrderListsTest.moc"

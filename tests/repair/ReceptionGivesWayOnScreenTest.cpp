#include "DBControls.h"
#include "DocumentStore.h"
#include "KeyScript.h"
#include "Query.h"
#include "RepairFixture.h"
#include "RepairOrders.h"
#include "SeatProcess.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_gdgl.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_qczk.h"
#include "WindowRegistry.h"
#include "WorkOrderFilter.h"

#include <QToolButton>

LC_BOTH_BACKENDS

using namespace KeyScript;
using RepairFixture::rows;
using RepairFixture::state;

// The reception that 汽修工单管理's 接车 opens walks the waiting orders one read at a time. When
// another workstation (a process of its own, deleting through its reception list) deletes the
// order it shows, 删除, 保存 of a change and 修改 are refused as deleted, and the window gives way
// to the order after it (before it, for the last), as the reception opened from its list does:
// 前单 and 后单 go on from there, and the manager's list no longer shows the deleted order. The
// checklist of 车况登记 refused so shows nothing of the order, and the reception then gives way.
namespace {

// Four orders waiting for the workshop, registered a day apart, each with a fault and a labour line.
QStringList addWaitingOrders(Database& db)
{
    QStringList numbers;
    for (int i = 1; i <= 4; ++i) {
        const QString dh = QStringLiteral("QX202611000%1").arg(i);
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, sxr, cph, bz) values (:dh, '99', :rq, :zt, 0, "
                "'2026-11-20', 80, '张三', :cph, '')",
                {{"dh", dh}, {"rq", QStringLiteral("2026-11-0%1").arg(i)}, {"zt", RepairState::waiting()},
                 {"cph", QStringLiteral("沪A1234%1").arg(i)}});
        db.exec("insert into wxgzmx (dh, bh, mc) values (:dh, 'GZ01', '发动机异响')", {{"dh", dh}});
        db.exec("insert into wxxmmx (dh, bh, mc, gs, dj, je) values (:dh, 'XM01', '更换机油', 1, 80, 80)", {{"dh", dh}});
        numbers << dh;
    }
    return numbers;
}

// The other workstation: "delete <number>" deletes the order through its own reception list, as a
// clerk does there, answering its question Yes; the answer is what the list said.
QString otherSeat(const QString& command)
{
    const QStringList words = command.split(QLatin1Char(' '));
    if (words.size() != 2 || words.at(0) != QLatin1String("delete"))
        return QStringLiteral("unknown command");
    MessageRecorder messages;
    messages.queue(Messages::Answer::Yes);
    auto* list = WindowRegistry::instance<Tfrm_jcdlb>();
    list->reload();
    if (!list->config().header->locate(QStringLiteral("dh"), words.at(1)))
        return QStringLiteral("not listed");
    list->ToolButton2Click();  // 删除
    const bool gone = list->config().header->database()->scalar(QStringLiteral("select count(*) from wxhz where dh = :dh"),
                                               {{QStringLiteral("dh"), words.at(1)}})
                          .toInt()
        == 0;
    return messages.texts().join(QLatin1Char('|')) + (gone ? QStringLiteral(" deleted") : QStringLiteral(" kept"));
}

void enterOn(QWidget* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QToolButton* toolButton(QWidget* w, const char* name)
{
    return w->findChild<QToolButton*>(QLatin1String(name));
}

// What the reception shows: its order (or "-"), its state and how many orders it holds.
QString shown(Tfrm_jcd* w)
{
    Query& h = w->sets().header;
    const QString number = h.isActive() && !h.isEmpty() ? h.str("dh").trimmed() : QStringLiteral("-");
    return number + ' ' + state(w) + ' ' + QString::number(h.recordCount());
}

// The manager on every order of 2026, shown and active.
Tfrm_gdgl* openManager()
{
    auto* m = WindowRegistry::instance<Tfrm_gdgl>();
    m->show();
    m->WorkOrderFilterSql = WorkOrderFilter{QDate(2026, 1, 1), QDate(2026, 12, 31)};
    m->reload();
    return activate(m) ? m : nullptr;
}

QStringList listed(Query* q)
{
    QStringList numbers;
    for (int r = 0; r < q->recordCount(); ++r)
        numbers << Query::valueToString(q->valueAt(r, q->fieldIndex("dh"))).trimmed();
    return numbers;
}
} // namespace

class ReceptionGivesWayOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&otherSeat); }
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    // 删除, 保存 of a change begun before, and 修改, of the order that the other seat deleted: refused
    // as deleted, the reception shows the order after it (before it, for the last), and 后单 or 前单
    // goes on from there.
    void refusedAsDeletedGivesWay_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("at");          // the order shown when the other seat deletes it (0-based)
        QTest::addColumn<QString>("move");    // the move made after the refusal
        QTest::addColumn<int>("given");       // the order shown after the refusal
        QTest::addColumn<int>("movedTo");     // the order shown after the move
        QTest::addColumn<QStringList>("told");
        const QString abandon = QStringLiteral("是否中止当前操作并下移一张！");
        const QString deleted = DocumentDeletedMessage();
        QTest::newRow("删除") << "删除" << 1 << "后单" << 2 << 3 << QStringList{abandon, "是否确认删除！", deleted};
        QTest::newRow("保存 of a change") << "保存" << 1 << "后单" << 2 << 3 << QStringList{abandon, deleted};
        QTest::newRow("修改") << "修改" << 1 << "后单" << 2 << 3 << QStringList{abandon, deleted};
        QTest::newRow("删除 of the last order") << "删除" << 3 << "前单" << 2 << 1
                                               << QStringList{abandon, "是否确认删除！", deleted};
    }
    void refusedAsDeletedGivesWay()
    {
        QFETCH(QString, action);
        QFETCH(int, at);
        QFETCH(QString, move);
        QFETCH(int, given);
        QFETCH(int, movedTo);
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
        const QStringList orders = addWaitingOrders(db);
        SeatProcess other("ReceptionGivesWayOnScreenTest", QTest::currentTestFunction());
        QVERIFY(other.ready());
        Tfrm_gdgl* m = openManager();
        QVERIFY(m);
        MessageRecorder messages;
        QStringList seen;
        QString otherSaid;
        ModalDriver driver([&](QDialog* d) {
            auto* w = qobject_cast<Tfrm_jcd*>(d);
            if (!w || !activate(w))
                return 0;
            messages.queue(Messages::Answer::Yes);  // the new order given up
            for (int i = 0; i <= at; ++i)
                enterOn(toolButton(w, "ToolButton7"));  // 后单
            seen << shown(w);
            if (action == "保存") {
                enterOn(toolButton(w, "ToolButton3"));  // 修改
                w->findChild<QWidget*>("DBEditEh21")->setFocus();
                type("换机油");
                press(Qt::Key_Return);
            }
            otherSaid = other.ask("delete " + orders.at(at));
            if (action == "删除") {
                messages.queue(Messages::Answer::Yes);
                enterOn(toolButton(w, "ToolButton2"));
            } else {
                enterOn(toolButton(w, action == "保存" ? "ToolButton4" : "ToolButton3"));
            }
            seen << shown(w);
            enterOn(toolButton(w, move == "后单" ? "ToolButton7" : "ToolButton6"));
            seen << shown(w);
            enterOn(toolButton(w, "ToolButton13"));  // 退出
            return 0;
        });
        enterOn(m->findChild<QToolButton*>("ToolButton1"));  // 接车
        QCOMPARE(otherSaid, QString("是否确认删除！ deleted"));
        QCOMPARE(seen, QStringList({orders.at(at) + " browse 1", orders.at(given) + " browse 1",
                                    orders.at(movedTo) + " browse 1"}));
        QTEST(messages.texts(), "told");
        // Nothing of the refused action is stored; the manager's list follows the deleted order.
        QStringList left = orders;
        left.removeAt(at);
        QCOMPARE(rows(db, "select dh || ':' || coalesce(bz, '') from wxhz order by dh"),
                 QStringList({left.at(0) + ":", left.at(1) + ":", left.at(2) + ":"}));
        QCOMPARE(listed(m->ado_gdgl), left);
        m->hide();
    }

    // 车况登记 of the order shown, which the other seat deletes before it opens or while it is
    // open: refused as deleted, the checklist shows none of the order's ticks or entries and takes
    // none, and the reception gives way to the next order.
    void checklistRefusedAsDeleted_data()
    {
        QTest::addColumn<bool>("open");  // deleted while the checklist is open
        QTest::newRow("deleted before 车况登记") << false;
        QTest::newRow("deleted while the checklist is open") << true;
    }
    void checklistRefusedAsDeleted()
    {
        QFETCH(bool, open);
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
        const QStringList orders = addWaitingOrders(db);
        db.exec("insert into qczk (dh, \"1011\", \"1\") values (:dh, 1, '35600')", {{"dh", orders.at(1)}});
        SeatProcess other("ReceptionGivesWayOnScreenTest", QTest::currentTestFunction());
        QVERIFY(other.ready());
        Tfrm_gdgl* m = openManager();
        QVERIFY(m);
        MessageRecorder messages;
        QStringList seen;
        ModalDriver driver([&](QDialog* d) {
            if (auto* checklist = qobject_cast<Tfrm_qczk*>(d)) {
                if (!activate(checklist))
                    return 0;
                const auto look = [&] {
                    seen << QString("1011 %1, 里程表数 '%2', save %3, tick %4")
                                .arg(checklist->tickBox("1011")->isChecked())
                                .arg(checklist->textEdit(1)->text())
                                .arg(checklist->ToolButton4->isEnabled())
                                .arg(checklist->tickBox("1011")->isEnabled());
                };
                look();
                checklist->tickBox("2011")->setFocus();
                press(Qt::Key_Space);
                [&] { QCOMPARE(other.ask("delete " + orders.at(1)), QString("是否确认删除！ deleted")); }();
                enterOn(checklist->ToolButton4);  // 保存
                look();
                enterOn(checklist->ToolButton7);  // 退出
                return 0;
            }
            auto* w = qobject_cast<Tfrm_jcd*>(d);
            if (!w || !activate(w))
                return 0;
            messages.queue(Messages::Answer::Yes);  // the new order given up
            enterOn(toolButton(w, "ToolButton7"));
            enterOn(toolButton(w, "ToolButton7"));  // 后单: the second order
            seen << shown(w);
            if (!open)
                [&] { QCOMPARE(other.ask("delete " + orders.at(1)), QString("是否确认删除！ deleted")); }();
            enterOn(toolButton(w, "ToolButton9"));  // 车况登记
            seen << shown(w);
            enterOn(toolButton(w, "ToolButton7"));  // 后单
            seen << shown(w);
            enterOn(toolButton(w, "ToolButton13"));
            return 0;
        });
        enterOn(m->findChild<QToolButton*>("ToolButton1"));  // 接车
        QStringList expected{orders.at(1) + " browse 1"};
        if (open)
            expected << "1011 1, 里程表数 '35600', save 1, tick 1"
                     << "1011 0, 里程表数 '', save 0, tick 0";
        expected << orders.at(2) + " browse 1" << orders.at(3) + " browse 1";
        QCOMPARE(seen, expected);
        QCOMPARE(messages.texts(), QStringList({"是否中止当前操作并下移一张！",
                                                open ? RepairOrderGoneMessage(orders.at(1)) : DocumentDeletedMessage()}));
        QCOMPARE(db.scalar("select count(*) from qczk").toInt(), 0);
        QVERIFY(!listed(m->ado_gdgl).contains(orders.at(1)));
        m->hide();
    }
};

LC_TEST(ReceptionGivesWayOnScreenTest)
#include "ReceptionGivesWayOnScreenTest.moc"

/*
 * Drives the settlement, exit and rework buttons of the repair order windows against a small
 * stored set of orders and checks the messages, the dialog's figures and the rows left in the
 * database. Each test creates its own account set, fills it with prepare, and takes its window
 * from WindowRegistry. MessageRecorder answers and records the message boxes, while ModalDriver
 * acts inside the modal dialogs, so both must exist before a button is pressed. The results are
 * then read back with state, receipts and rows, independently of what the window shows.
 */
#include "GlobalState.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Rights.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_ccdjd.h"
#include "Tfrm_wgjsd.h"
#include "Tfrm_wxjs.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

LC_BOTH_BACKENDS

namespace {
// Each result row becomes one string with its cells joined by '|', so a whole query can be
// compared with a literal list.
QStringList rows(Database& db, const QString& sql)
{
    QStringList list;
    QSqlQuery q = db.run(sql);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << Query::valueToString(q.value(i));
        list << cells.join('|');
    }
    return list;
}

// Orders 1 (finished, 300 in labour, materials and fees; its material never issued), 2 (settled,
// reworked before), 3 (gone) and 4 (waiting), and two accounts.
void prepare(Database& db)
{
    LoadSystemSettings();
    db.exec("insert into yhzh (bh, mc) values ('01', '现金'), ('07', '工商银行')");
    StoreRecord(db, "wldw", "bh", {{"bh", "K01"}, {"mc", "顺达物流"}});
    // The date given serves both as the order's date and as its finishing date. The amount starts
    // at 0 and is set from the lines by the recomputation at the end.
    const auto order = [&](const char* dh, const char* zt, int fx, const char* rq) {
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, wlid, wldw, cph, sxr) values "
                "(:dh, '99', :rq, :zt, :fx, :rq, 0, 'K01', '顺达物流', '沪A12345', '王师傅')",
                {{"dh", dh}, {"zt", zt}, {"fx", fx}, {"rq", rq}});
    };
    order("QX2026120001", "已完工", 0, "2026-12-01");
    order("QX2026120002", "已结算", 1, "2026-12-02");
    order("QX2026120003", "已出厂", 0, "2026-12-03");
    order("QX2026120004", "待修", 0, "2026-12-04");
    db.exec("insert into wxgzmx (dh, bh, mc) values ('QX2026120001', 'GZ01', '发动机异响')");
    db.exec("insert into wxxmmx (dh, bh, mc, gs, dj, je, wgrq) values ('QX2026120001', 'XM01', '更换机油', 1, 100, 100, "
            "'2026-12-01')");
    // This line has no dh, so no requisition has issued it. That is what makes 结算 on order 1 ask
    // its question first.
    db.exec("insert into ywmx (wxdjlx, wxdh, bh, mc, sl, dj, je) values ('99', 'QX2026120001', 'SP01', '机油', 1, 150, 150)");
    db.exec("insert into wxfymx (dh, bh, mc, je) values ('QX2026120001', 'FY01', '拖车费', 50)");
    // The earlier receipt of order 2, 80 received and 20 discount. It has the lowest id, so it
    // comes first in every list that receipts returns.
    db.exec("insert into ywhz (dh, djlx, rq, pjh, yhzhid, yhzh, je, xszr) values "
            "('QS2026120001', '26', '2026-12-02', 'QX2026120002', '01', '现金', 80, 20)");
    // Must follow the inserts of the lines: order 1 comes to 100 + 150 + 50 = 300. The waiting
    // order has no lines and keeps its 0.
    for (const char* dh : {"QX2026120001", "QX2026120002", "QX2026120003"})
        RecomputeRepairOrderAmount(db, QString::fromLatin1(dh));
}

// State and rework flag as one string: a finished order that was never reworked reads 已完工|0.
QString state(Database& db, const QString& dh)
{
    return db.scalar("select zt || '|' || fx from wxhz where dh = :dh", {{"dh", dh}}).toString();
}

QStringList receipts(Database& db)
{
    return rows(db, "select pjh, yhzhid, je, xszr from ywhz where djlx = '26' order by id");
}

// The dialog's figures in the order labour, materials, fees, discount, receivable, received. They
// are compared as text, so the formatting counts too: a stored discount shows as 50.00, a typed
// one as 50.
QString shownAmounts(Tfrm_wxjs* d)
{
    QStringList texts;
    for (QLineEdit* e : {d->Edit1, d->Edit2, d->Edit3, d->Edit4, d->Edit5, d->Edit6})
        texts << e->text();
    return texts.join('|');
}
} // namespace

// The tests call a button's click handler directly where the right is not in question, and click
// the real button where it is.
class SettlementWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    // Windows are shared through the registry and outlive the test body, so they are destroyed
    // after each test. Otherwise the next test could be given a window still tied to the previous
    // account set.
    void cleanup() { WindowRegistry::destroyAll(); }

    // The settlement window browses the finished and settled orders, the exit window the gone
    // ones; an order of another state is not theirs to show.
    void openersBrowseTheirStates_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("opened");
        QTest::newRow("finished in 完工结算单") << "Tfrm_wgjsd" << "QX2026120001" << true;
        QTest::newRow("settled in 完工结算单") << "Tfrm_wgjsd" << "QX2026120002" << true;
        QTest::newRow("gone in 完工结算单") << "Tfrm_wgjsd" << "QX2026120003" << false;
        QTest::newRow("gone in 出厂登记单") << "Tfrm_ccdjd" << "QX2026120003" << true;
        QTest::newRow("waiting in 出厂登记单") << "Tfrm_ccdjd" << "QX2026120004" << false;
    }
    void openersBrowseTheirStates()
    {
        QFETCH(QString, window);
        QFETCH(QString, order);
        QFETCH(bool, opened);
        TestAccountSet set;
        prepare(set.db());
        QWidget* w = WindowRegistry::window(window);
        bool ok = false;
        // The window is known only by its class name here, so openOrder is called by name. The
        // value of invokeMethod tells only whether the call could be made; whether the order was
        // opened arrives in ok.
        QVERIFY(QMetaObject::invokeMethod(w, "openOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QString, order)));
        QCOMPARE(ok, opened);
        if (opened) {
            auto* view = static_cast<RepairOrderWindow*>(w);
            QCOMPARE(view->sets().header.str("dh"), order);
            QCOMPARE(view->editState(), DocumentWindow::EditState::Browse);
            // Only the settlement window has this box. It follows the rework flag, which is 1 for
            // order 2 and 0 for order 1.
            if (auto* wgjsd = qobject_cast<Tfrm_wgjsd*>(w))
                QCOMPARE(wgjsd->DBCheckBoxEh1->isChecked(), order == "QX2026120002");
        }
    }

    // 结算 on the finished order: first the question about the material never issued, then the
    // dialog with the order's amounts; a letter in the discount is refused, 50 off gives 250.
    void settleFromTheWindow()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        auto* w = WindowRegistry::instance<Tfrm_wgjsd>();
        QVERIFY(w->openOrder("QX2026120001"));
        MessageRecorder messages;
        QStringList seen;
        // The same driver serves both openings of the dialog in this test: the first while the
        // order is unsettled and the fields take input, the second after the settlement, when they
        // are disabled and only 确定 is pressed.
        ModalDriver driver([&](QDialog* dialog) {
            auto* d = qobject_cast<Tfrm_wxjs*>(dialog);
            if (!d)
                return 0;
            seen << QStringList{d->ComboBox1->itemText(0), d->ComboBox1->itemData(0).toString(), d->ComboBox1->itemText(1),
                                d->ComboBox1->itemData(1).toString()}
                        .join(',');
            seen << shownAmounts(d);
            seen << QString::number(d->ComboBox1->isEnabled()) + QString::number(d->Edit4->isEnabled());
            if (!d->ComboBox1->isEnabled())
                d->BitBtn1Click();
            else {
                // The second account in the list is the one with code 07, so the receipt shows
                // whether the code behind the entry is stored and not its position.
                d->ComboBox1->setCurrentIndex(1);
                d->Edit4->setFocus();
                // The letter brings 请输入数字！ and leaves the discount empty, with the received amount
                // back at the full 300.00. The 50 typed next therefore starts from an empty field
                // and gives 300 - 50 = 250.
                QTest::keyClicks(d->Edit4, "5x");
                seen << d->Edit4->text() + "|" + d->Edit6->text();
                QTest::keyClicks(d->Edit4, "50");
                seen << d->Edit6->text();
                d->BitBtn1Click();
            }
            return d->result();
        });
        // Answering No ends the settlement before the dialog opens, which is why seen stays empty.
        messages.queue(Messages::Answer::No);
        w->ToolButton7Click();
        QCOMPARE(seen, QStringList());
        QCOMPARE(messages.texts(), QStringList{"该单有材料尚未领料出库，是否继续结算？"});
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        w->ToolButton7Click();
        QCOMPARE(seen, QStringList({"现金,01,工商银行,07", "100.00|150.00|50.00|0.00|300.00|300.00", "11", "|300.00",
                                    "250.00"}));
        QCOMPARE(messages.texts(),
                 QStringList({"该单有材料尚未领料出库，是否继续结算？", "请输入数字！", "结算完成！"}));
        QCOMPARE(state(db, "QX2026120001"), QString("已结算|0"));
        QCOMPARE(w->sets().header.str("zt"), QString("已结算"));
        QCOMPARE(receipts(db), QStringList({"QX2026120002|01|80|20", "QX2026120001|07|250|50"}));

        // Settled: the dialog shows what was received, takes nothing, and 确定 refuses.
        seen.clear();
        // No answer is queued because the question about unissued materials does not come up again
        // for a settled order, although its material is still not issued. The refusal is the only
        // message.
        messages.clear();
        w->ToolButton7Click();
        QCOMPARE(seen, QStringList({"现金,01,工商银行,07", "100.00|150.00|50.00|50.00|300.00|250.00", "00"}));
        QCOMPARE(messages.texts(), QStringList{"已结算！"});
        QCOMPARE(receipts(db).size(), 2);
    }

    // Another seat adds a material of 30 while the dialog shows 300 with 50 off: 确定 is refused,
    // the dialog shows the new figures with the discount kept, and 确定 then books 280.
    void settlementShowsWhatAnotherSeatSaved()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        auto other = set.openSecondConnection();
        auto* w = WindowRegistry::instance<Tfrm_wgjsd>();
        QVERIFY(w->openOrder("QX2026120001"));
        MessageRecorder messages;
        QStringList seen;
        ModalDriver driver([&](QDialog* dialog) {
            auto* d = qobject_cast<Tfrm_wxjs*>(dialog);
            if (!d)
                return 0;
            d->Edit4->setFocus();
            d->Edit4->selectAll();
            QTest::keyClicks(d->Edit4, "50");
            seen << shownAmounts(d);
            // The other connection writes between the moment the figures are shown and the moment
            // they are confirmed. Materials become 150 + 30 = 180 and the order 330, so the 300 on
            // screen no longer matches what is stored.
            other->exec("insert into ywmx (wxdjlx, wxdh, bh, mc, sl, dj, je) "
                        "values ('99', 'QX2026120001', 'SP02', '滤芯', 1, 30, 30)");
            RecomputeRepairOrderAmount(*other, "QX2026120001");
            d->BitBtn1->click();
            seen << shownAmounts(d);
            // The refusal leaves the dialog open, so the second click confirms the refreshed
            // figures: 330 - 50 = 280.
            d->BitBtn1->click();
            return d->result();
        });
        messages.queue(Messages::Answer::Yes);
        w->ToolButton7Click();
        QCOMPARE(seen, QStringList({"100.00|150.00|50.00|50|300.00|250.00", "100.00|180.00|50.00|50|330.00|280.00"}));
        QCOMPARE(messages.texts(), QStringList({"该单有材料尚未领料出库，是否继续结算？", RepairStateChangedMessage(),
                                                "结算完成！"}));
        // The account was not touched in the dialog, so the receipt is on 01, the first in the
        // list.
        QCOMPARE(receipts(db), QStringList({"QX2026120002|01|80|20", "QX2026120001|01|280|50"}));
        QCOMPARE(db.scalar("select je from wxhz where dh = 'QX2026120001'").toDouble(), 330.0);
    }

    // 出厂 asks first; an order not settled is refused, a settled one leaves and the window then
    // shows the finished orders.
    void exitFromTheWindow()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        auto* w = WindowRegistry::instance<Tfrm_wgjsd>();
        QVERIFY(w->openOrder("QX2026120001"));
        MessageRecorder messages;
        // With no answer queued the question counts as confirmed, so the refusal that follows
        // comes from the order's state.
        w->ToolButton8Click();
        QCOMPARE(messages.texts(), QStringList({"是否确认出厂！", "单据未结算不能出厂！"}));
        QCOMPARE(state(db, "QX2026120001"), QString("已完工|0"));

        QVERIFY(w->openOrder("QX2026120002"));
        messages.clear();
        messages.queue(Messages::Answer::No);
        w->ToolButton8Click();
        QCOMPARE(state(db, "QX2026120002"), QString("已结算|1"));
        w->ToolButton8Click();
        QCOMPARE(messages.texts(), QStringList({"是否确认出厂！", "是否确认出厂！"}));
        QCOMPARE(state(db, "QX2026120002"), QString("已出厂|1"));
        // After the exit the window holds the finished orders, and order 1 is the only one of the
        // four in that state.
        QCOMPARE(w->sets().header.recordCount(), 1);
        QCOMPARE(w->sets().header.str("dh"), QString("QX2026120001"));

        // Settled from the set of finished orders, the order stays on screen in its new state.
        ModalDriver driver([](QDialog* d) {
            if (auto* js = qobject_cast<Tfrm_wxjs*>(d))
                js->BitBtn1Click();
            return d->result();
        });
        messages.queue(Messages::Answer::Yes);
        w->ToolButton7Click();
        // The order no longer fits the set of finished orders it was opened from, yet it must
        // remain the current one.
        QCOMPARE(w->sets().header.str("dh"), QString("QX2026120001"));
        QCOMPARE(w->sets().header.str("zt"), QString("已结算"));
    }

    // 返修 asks with No preselected; Yes sends the only gone order back to the workshop with its
    // receipt left as it is, and leaves the window without orders to step through.
    void reworkFromTheExitWindow()
    {
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        auto* w = WindowRegistry::instance<Tfrm_ccdjd>();
        QVERIFY(w->openOrder("QX2026120003"));
        MessageRecorder messages;
        // Nothing is queued here, so the box gets its preselected No and the order stays gone.
        w->ToolButton7Click();
        QCOMPARE(state(db, "QX2026120003"), QString("已出厂|0"));
        QCOMPARE(messages.boxes().value(0).caption, QString("警告"));
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        w->ToolButton7Click();
        QCOMPARE(messages.texts(), QStringList({"确认进行返修？", "返修成功，请进入车间进行维修作业！"}));
        QCOMPARE(rows(db, "select zt, fx, coalesce(jsrq, '-') from wxhz where dh = 'QX2026120003'"),
                 QStringList{"在修|1|-"});
        QVERIFY(w->sets().header.isEmpty());
        // The set is now empty, so these clicks check that the buttons cope without a current
        // order and leave the set empty.
        w->ToolButton6Click();
        w->ToolButton7Click();
        QVERIFY(w->sets().header.isEmpty());
        QCOMPARE(receipts(db), QStringList{"QX2026120002|01|80|20"});
    }

    // Without the right the buttons do nothing and say nothing.
    void movesNeedTheirRights_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("right");
        // Each case takes an order in the state from which its move would otherwise be allowed, so
        // a missing right is the only thing that can stop it.
        QTest::newRow("结算") << "Tfrm_wgjsd" << "QX2026120001" << "ToolButton7" << "040601";
        QTest::newRow("出厂") << "Tfrm_wgjsd" << "QX2026120002" << "ToolButton8" << "040602";
        QTest::newRow("返修") << "Tfrm_ccdjd" << "QX2026120003" << "ToolButton7" << "040702";
    }
    void movesNeedTheirRights()
    {
        QFETCH(QString, window);
        QFETCH(QString, order);
        QFETCH(QString, button);
        QFETCH(QString, right);
        TestAccountSet set;
        Database& db = set.db();
        prepare(db);
        // The user must hold the right beforehand, or deleting it would prove nothing. The
        // deletion comes before the window is created, so the result does not depend on when the
        // window reads the right.
        QVERIFY(HasRight(right, G.LoginUserId));
        db.exec("delete from qxfp where xmid = :user and id = :right", {{"user", G.LoginUserId}, {"right", right}});
        auto* w = static_cast<RepairOrderWindow*>(WindowRegistry::window(window));
        bool ok = false;
        QVERIFY(QMetaObject::invokeMethod(w, "openOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, ok), Q_ARG(QString, order)));
        QVERIFY(ok);
        const QString before = state(db, order);
        QStringList shown;
        // Records the class of any dialog that opens and closes it with 0, so an unexpected dialog
        // fails the comparison below instead of blocking the test.
        ModalDriver driver([&](QDialog* d) {
            shown << d->metaObject()->className();
            return 0;
        });
        MessageRecorder messages;
        // A Yes is ready in case a question appears: the move would then go ahead and show up in
        // the state as well as in the messages.
        messages.queue(Messages::Answer::Yes);
        auto* b = w->findChild<QToolButton*>(button);
        QVERIFY(b);
        // Clicking the button itself covers both ways of withholding the action, since click does
        // nothing on a disabled button and otherwise runs the connected handler.
        b->click();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(shown, QStringList());
        QCOMPARE(state(db, order), before);
    }
};

LC_TEST(SettlementWindowTest)
#include "SettlementWindowTest.moc"

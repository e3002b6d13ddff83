#include "Form.h"
#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_gdgl.h"
#include "Tfrm_main.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>

using namespace KeyScript;

// The work-order manager by keys alone: opened from the main menu's "汽修工单管理", the orders
// walked through with the arrow keys while the order buttons follow each order's state, an exited
// order sent back into the workshop by "返修", then "退出". Runs offscreen with the tests; when
// LANCHUAN_SCREENSHOTS names a folder it leaves a picture of the manager there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair WorkOrderManagerOnScreenTest
namespace {
void enterOn(QWidget* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// "1" or "0" for 接车, 车间维修, 完工结算, 出厂, 返修, 查看.
QString enabledButtons(Tfrm_gdgl* m)
{
    QString s;
    for (QToolButton* b : {m->ToolButton1, m->ToolButton2, m->ToolButton3, m->ToolButton4, m->ToolButton5, m->ToolButton6})
        s += b->isEnabled() ? '1' : '0';
    return s;
}
} // namespace

class WorkOrderManagerOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void ordersWalkedAndReworked()
    {
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        TestAccountSet set;
        Database& db = set.db();
        const QStringList orders{"QX2026120001 2026-12-01 待修 沪A10001 上海顺达物流有限公司",
                                 "QX2026120002 2026-12-02 在修 沪B20002 东方汽运",
                                 "QX2026120003 2026-12-03 已完工 沪C30003 华联车队",
                                 "QX2026120004 2026-12-04 已结算 沪C40004 华联车队",
                                 "QX2026120005 2026-12-05 已出厂 沪D50005 O'Neil车行"};
        for (const QString& order : orders) {
            const QStringList v = order.split(' ');
            db.exec("insert into wxhz (dh, rq, zt, cph, wldw, djlx, fx, je, zdr, bm, jsrq) values (:dh, :rq, :zt, :cph, "
                    ":wldw, '99', 0, 0, '系统管理员', '维修部', :jsrq)",
                    {{"dh", v[0]}, {"rq", v[1]}, {"zt", v[2]}, {"cph", v[3]}, {"wldw", v[4]},
                     {"jsrq", v[2].startsWith("已") && v[2] != "已完工" ? QVariant(v[1] + " 16:00") : QVariant()}});
        }
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        QStringList flow;
        QStringList walk;
        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            auto* m = qobject_cast<Tfrm_gdgl*>(d);
            if (!m)
                return;
            QVERIFY(activate(m));
            if (!pictures.isEmpty())
                QVERIFY(QTest::qWaitForWindowExposed(m));
            m->DBGridEh1->setFocus();
            walk << m->ado_gdgl->str("zt") + ' ' + enabledButtons(m);
            for (int i = 0; i < 4; ++i) {
                press(Qt::Key_Down);
                walk << m->ado_gdgl->str("zt") + ' ' + enabledButtons(m);
            }
            enterOn(m->ToolButton5);  // 返修
            walk << m->ado_gdgl->str("dh") + ' ' + m->ado_gdgl->str("zt") + ' ' + enabledButtons(m);
            m->DBGridEh1->setFocus();
            press(Qt::Key_Up);
            walk << m->ado_gdgl->str("zt") + ' ' + enabledButtons(m);
            press(Qt::Key_Down);
            if (!pictures.isEmpty()) {
                QTest::qWait(50);
                QVERIFY(m->grab().save(QDir(pictures).filePath("work-order-manager.png")));
            }
            enterOn(m->ToolButton9);  // 退出
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        auto* main = WindowRegistry::instance<Tfrm_main>();
        main->show();
        QVERIFY(activate(main));
        QAction* repair = main->item("N103");
        main->menuBar()->setActiveAction(repair);
        QMenu* menu = repair->menu();
        QVERIFY(menu && menu->isVisible());
        for (int i = 0; i < 20 && (!menu->activeAction() || menu->activeAction()->text() != "汽修工单管理"); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction()->text(), QString("汽修工单管理"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(flow.size() >= 1, true);
        main->hide();

        QCOMPARE(flow, QStringList{"Tfrm_gdgl"});
        QCOMPARE(walk, QStringList({"待修 100001", "在修 110001", "已完工 101001", "已结算 100101", "已出厂 100011",
                                    "QX2026120005 在修 110001", "已结算 100101"}));
        QCOMPARE(messages.texts(), QStringList({"确认进行返修？", "返修成功，请进入车间进行维修作业！"}));
        QCOMPARE(db.scalar("select zt || ':' || fx || ':' || coalesce(jsrq, '') from wxhz where dh = 'QX2026120005'")
                     .toString(),
                 QString("在修:1:"));
        QCOMPARE(db.scalar("select count(*) from sjlog where title = '进入汽修工单管理'").toInt(), 1);
    }

    // The manager deleted while it is shown, as the program's end deletes every window: its list
    // is released as it goes, and the buttons, gone by then, are left alone.
    void deletedWhileShown()
    {
        TestAccountSet set;
        set.db().exec("insert into wxhz (dh, rq, zt, djlx, fx, je) values ('QX2026120001', :rq, '在修', '99', 0, 0)",
                      {{"rq", G.WorkDate.left(10)}});
        auto* m = WindowRegistry::instance<Tfrm_gdgl>();
        m->show();
        QVERIFY(activate(m));
        QVERIFY(m->ado_gdgl->isActive());
        const QPointer<Tfrm_gdgl> shown(m);
        WindowRegistry::destroyAll();
        QVERIFY(shown.isNull());
    }
};

LC_TEST(WorkOrderManagerOnScreenTest)
#include "WorkOrderManagerOnScreenTest.moc"

#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "Query.h"
#include "RepairFixture.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cjwx.h"
#include "Tfrm_pg.h"
#include "Tfrm_pgd.h"
#include "Tfrm_wg.h"
#include "WindowRegistry.h"

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace KeyScript;

// An order in the workshop worked by keys alone: the workshop window's "派工" opens the dispatch
// sheet, whose "派工" dispatches the labour line (mechanic, team and inspector typed and looked up,
// the dates taken as they stand), "完工" completes it, "保存" stores both; back in the workshop
// window the order shows its labour and goes on by "转出车间". Runs offscreen with the tests; when
// LANCHUAN_SCREENSHOTS names a folder it leaves pictures of the dispatch sheet and the workshop window there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair WorkshopOnScreenTest
namespace {
void settle(QWidget* w)
{
    if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS"))
        (void)QTest::qWaitForWindowExposed(w);
    QTest::qWait(50);
}

void enterOn(QWidget* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCoreApplication::processEvents();
}
} // namespace

class WorkshopOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void dispatchedCompletedAndHandedOn()
    {
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, RepairFixture::WithSettings);
        const QString dh = "QX2026120001";
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, sxr, cph, wldw, qcmc, qclx, wlid) "
                "values (:dh, '99', '2026-12-01', '在修', 0, '2026-12-20', 120, '张三', '沪A12345', "
                "'上海顺达物流有限公司', '帕萨特', '大众帕萨特', 'KH001')",
                {{"dh", dh}});
        db.exec("insert into wxgzmx (dh, bh, mc) values (:dh, 'GZ01', '发动机异响')", {{"dh", dh}});
        db.exec("insert into wxxmmx (dh, bh, mc, wxgymc, xz, gs, dj, je) "
                "values (:dh, 'XM01', '更换机油', '机修', '维修', 1.5, 80, 120)",
                {{"dh", dh}});

        MessageRecorder messages;
        QStringList flow;
        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            settle(d);
            if (auto* w = qobject_cast<Tfrm_cjwx*>(d)) {
                QVERIFY(activate(w));
                enterOn(w->findChild<QToolButton*>("ToolButton8"));  // 派工
                QVERIFY(activate(w));
                w->lineSetPages()->setCurrentIndex(0);
                settle(w);
                if (!pictures.isEmpty())
                    QVERIFY(w->grab().save(QDir(pictures).filePath("workshop.png")));
                enterOn(w->findChild<QToolButton*>("ToolButton11"));  // 转出车间
                enterOn(w->ToolButton13);                             // 退出
            } else if (auto* sheet = qobject_cast<Tfrm_pgd*>(d)) {
                QVERIFY(activate(sheet));
                QCOMPARE(focused(), static_cast<QWidget*>(sheet->DBGridEh1));
                enterOn(sheet->ToolButton1);  // 派工
                QVERIFY(activate(sheet));
                enterOn(sheet->ToolButton3);  // 完工
                QVERIFY(activate(sheet));
                enterOn(sheet->ToolButton2);  // 保存
                settle(sheet);
                if (!pictures.isEmpty())
                    QVERIFY(sheet->grab().save(QDir(pictures).filePath("dispatch.png")));
                enterOn(sheet->ToolButton6);  // 退出
            } else if (auto* pg = qobject_cast<Tfrm_pg*>(d)) {
                QVERIFY(activate(pg));
                QCOMPARE(focusName(), QString("Edit1"));
                run({"刘强", "⏎", "@Edit3", "车间", "⏎", "@Edit5", "张伟", "⏎", "@DateTimePicker1", "⏎",
                     "@DateTimePicker2", "⏎", "@BitBtn4"});
                press(Qt::Key_Return);  // 确定
            } else if (auto* wg = qobject_cast<Tfrm_wg*>(d)) {
                QVERIFY(activate(wg));
                QCOMPARE(wg->windowTitle(), QString("完工登记"));
                run({"@DateTimePicker1", "⏎", "@BitBtn1"});
                press(Qt::Key_Return);  // 完工
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        auto* w = WindowRegistry::instance<Tfrm_cjwx>();
        QVERIFY(w->openOrder(dh));
        WindowRegistry::open("Tfrm_cjwx");

        QCOMPARE(flow, QStringList({"Tfrm_cjwx", "Tfrm_pgd", "Tfrm_pg", "Tfrm_wg"}));
        QCOMPARE(messages.texts(), QStringList({"保存成功！", "是否确认转出车间！"}));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(db.scalar("select wxrid || wxr || '|' || bmid || bm || '|' || jyyid || jyy || '|' || pgrq || '|' "
                           "|| yjwgrq || '|' || wgrq from wxxmmx where dh = :dh",
                           {{"dh", dh}})
                     .toString(),
                 QString("004刘强|03维修车间|003张伟|%1|%1|%1").arg(today));
        QCOMPARE(db.scalar("select zt from wxhz where dh = :dh", {{"dh", dh}}).toString(), QString("已完工"));
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", dh}}).toDouble(), 120.0);
    }
};

LC_TEST(WorkshopOnScreenTest)
#include "WorkshopOnScreenTest.moc"

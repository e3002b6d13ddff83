/*
 * Drives the settlement windows through their real key handling and then checks what reached the
 * database. The test stores one order with its lines and opens the order window, and a single
 * driver callback handles both that window and the dialog it raises, so the callback runs nested:
 * the dialog's turn happens inside the window's. Checks on screen are made during those turns, and
 * checks on the stored rows once the window has closed.
 */
#include "KeyScript.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_wgjsd.h"
#include "Tfrm_wxjs.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace KeyScript;

// A finished order settled and let out by keys alone from 完工结算单: 结算, the account chosen
// in 维修结算, the discount typed, 确定, then 出厂. Runs offscreen with the tests; when
// LANCHUAN_SCREENSHOTS names a folder it leaves a picture of the filled dialog over the window:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair SettlementOnScreenTest
namespace {
void settle(QWidget* w)
{
    // Only a run that takes pictures waits for real exposure; otherwise the short wait below is
    // enough.
    if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS"))
        QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::qWait(50);
}

void enterOn(QWidget* button)
{
    // Focus comes first, so that the window sees the key as it would from a clerk who had tabbed
    // to the button.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCoreApplication::processEvents();
}
} // namespace

class SettlementOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this even when a check returned early, so no window is left over for a later
    // test.
    void cleanup() { WindowRegistry::destroyAll(); }

    void settledAndLetOutByKeys()
    {
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        TestAccountSet set;
        Database& db = set.db();
        LoadSystemSettings();
        db.exec("insert into yhzh (bh, mc) values ('01', '现金'), ('07', '工商银行')");
        StoreRecord(db, "wldw", "bh", {{"bh", "K01"}, {"mc", "上海顺达物流有限公司"}});
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, wlid, wldw, lxr, tel, cph, qcmc, sxr, jbr, wxlx, bm, gcs) "
                "values ('QX2026120001', '99', '2026-12-10', '已完工', 0, '2026-12-11', 0, 'K01', '上海顺达物流有限公司', "
                "'王先生', '13800000000', '沪A12345', '帕萨特', '张三', '周杰', '常规保养', '前台接待部', '张伟')");
        db.exec("insert into wxgzmx (dh, bh, mc) values ('QX2026120001', 'GZ01', '发动机异响')");
        db.exec("insert into wxxmmx (dh, bh, mc, wxgymc, xz, gs, dj, je, wgrq) values "
                "('QX2026120001', 'XM01', '更换机油', '机修', '维修', 1.5, 80, 120, '2026-12-11')");
        // The line has its own document number in dh; wxdjlx and wxdh tie it to the order.
        db.exec("insert into ywmx (dh, djlx, djlxmc, wxdjlx, wxdh, bh, mc, xz1, sl, dj, je) values "
                "('LL2026120001', '24', '领料单', '99', 'QX2026120001', 'JY001', '机油', '维修', 2, 65, 130)");
        db.exec("insert into wxfymx (dh, bh, mc, je) values ('QX2026120001', 'FY01', '拖车费', 50)");
        // The order was inserted with je 0; its lines bring it to 120 + 130 + 50 = 300.
        RecomputeRepairOrderAmount(db, "QX2026120001");

        MessageRecorder messages;
        QStringList flow;
        // QVERIFY and QCOMPARE leave by a bare return, so this lambda returns nothing and the
        // driver's callback below supplies the result.
        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            settle(d);
            if (auto* w = qobject_cast<Tfrm_wgjsd*>(d)) {
                QVERIFY(activate(w));
                enterOn(w->findChild<QToolButton*>("ToolButton7"));  // 结算
                // The settlement dialog took the activation, so the window needs it back before
                // the next key.
                QVERIFY(activate(w));
                QCOMPARE(w->sets().header.str("zt"), QString("已结算"));
                enterOn(w->findChild<QToolButton*>("ToolButton8"));  // 出厂
                enterOn(w->ToolButton13);                            // 退出
            } else if (auto* js = qobject_cast<Tfrm_wxjs*>(d)) {
                QVERIFY(activate(js));
                QCOMPARE(focusName(), QString("ComboBox1"));
                // The script ends with focus on BitBtn1, where the Return further down lands.
                // Typing 50 as the discount turns 300 into 250.00.
                run({"↓", "⏎", "@Edit4", "50", "⏎", "@BitBtn1"});
                QCOMPARE(js->ComboBox1->currentText(), QString("工商银行"));
                QCOMPARE(js->Edit6->text(), QString("250.00"));
                if (!pictures.isEmpty()) {
                    auto* window = WindowRegistry::instance<Tfrm_wgjsd>();
                    // grab() renders this window alone, so the dialog has to be painted over it.
                    QPixmap screen = window->grab();
                    QPainter painter(&screen);
                    // The dialog under a title bar of its caption, in the middle of the window.
                    const QPixmap dialog = js->grab();
                    const int bar = 26;
                    // One pixel of border on each side plus the bar: a 400x300 dialog in a
                    // 1000x700 window gets a 402x328 frame at (299, 186) and is drawn at (300,
                    // 213).
                    const QRect frame((screen.width() - dialog.width()) / 2 - 1,
                                      (screen.height() - dialog.height() - bar) / 2 - 1, dialog.width() + 2,
                                      dialog.height() + bar + 2);
                    painter.fillRect(frame, QColor(0x3a, 0x6e, 0xa5));
                    painter.setPen(Qt::white);
                    painter.drawText(frame.adjusted(8, 0, 0, 0).topLeft() + QPoint(0, bar - 8), js->windowTitle());
                    painter.drawPixmap(frame.left() + 1, frame.top() + bar + 1, dialog);
                    painter.end();
                    QVERIFY(screen.save(QDir(pictures).filePath("settlement.png")));
                }
                // Comes last because it confirms the dialog, whose fields are read and pictured
                // before.
                press(Qt::Key_Return);  // 确定
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return d->result();
        });
        auto* w = WindowRegistry::instance<Tfrm_wgjsd>();
        QVERIFY(w->openOrder("QX2026120001"));
        WindowRegistry::open("Tfrm_wgjsd");

        // Each dialog is noted before it is driven, so the outer window stands first.
        QCOMPARE(flow, QStringList({"Tfrm_wgjsd", "Tfrm_wxjs"}));
        QCOMPARE(messages.texts(), QStringList({"结算完成！", "是否确认出厂！"}));
        QCOMPARE(db.scalar("select zt from wxhz where dh = 'QX2026120001'").toString(), QString("已出厂"));
        QCOMPARE(db.scalar("select yhzhid from ywhz where djlx = '26' and pjh = 'QX2026120001'").toString(), QString("07"));
        QCOMPARE(db.scalar("select sum(je) from ywhz where djlx = '26' and pjh = 'QX2026120001'").toDouble(), 250.0);
    }
};

LC_TEST(SettlementOnScreenTest)
#include "SettlementOnScreenTest.moc"

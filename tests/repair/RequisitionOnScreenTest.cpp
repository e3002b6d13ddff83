/*
 * Takes a requisition window through one whole document with simulated keys and then checks what
 * was stored. The order, its labour line and the stock are put into the account set first; the
 * window is opened for the order through openForOrder, the key script fills header and grid, and
 * Enter on the save button stores it. The checks then read lines, header, order amount and stock
 * back from the database.
 */
#include "../stock/StockFixture.h"
#include "GlobalState.h"
#include "KeyScript.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QDir>
#include <QToolButton>

using namespace KeyScript;

// A requisition of two goods for a repair order, typed by keys alone from the workshop's 领料 to
// 保存. Runs offscreen with the tests; when LANCHUAN_SCREENSHOTS names a folder it leaves a
// picture of the saved requisition there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair RequisitionOnScreenTest
class RequisitionOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void requisitionTypedForAnOrder()
    {
        TestAccountSet set;
        Database& db = set.db();
        StockFixture::addMasters(db);
        StockFixture::addStock(db, "C1", "A1", 10, 25);
        StockFixture::addStock(db, "C1", "A2", 10, 8);
        db.exec("insert into wxhz (dh, djlx, rq, zt, fx, wgrq, je, cph) values ('QX2026120001', '99', '2026-12-10', '在修', 0, "
                "'2026-12-12', 100, '沪A12345')");
        db.exec("insert into wxxmmx (dh, bh, mc, je) values ('QX2026120001', 'XM01', '保养', 100)");
        MessageRecorder messages;

        auto* w = StockFixture::window("Tfrm_lld");
        bool ok = false;
        // Called by name through the meta-object; ok starts as false, so a call that finds no such
        // method fails the check below as well.
        QMetaObject::invokeMethod(w, "openForOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                                  Q_ARG(QString, QStringLiteral("QX2026120001")));
        QVERIFY(ok);
        w->show();
        QVERIFY(activate(w));
        // Only the beginnings 一号, 仓储 and 王 are typed; the header check further down expects the
        // full names 一号库, 仓储部 and 王库管.
        run({"@DBEditEh2", "一号", "⏎", "@DBEditEh3", "仓储", "⏎", "@DBEditEh4", "王", "⏎", "A1", "⏎", "@grid:sl", "2",
             "⏎", "@grid:dj", "30", "⏎", "⏎⏎line", "A2", "⏎", "@grid:sl", "3", "⏎", "@grid:dj", "12", "⏎"});
        // A failed check inside run returns from that helper only, so the test has to stop itself
        // here.
        if (QTest::currentTestFailed()) {
            w->hide();
            return;
        }
        w->ToolButton4->setFocus();
        press(Qt::Key_Return);  // 保存
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (!pictures.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(w->grab().save(QDir(pictures).filePath("requisition.png")));
        }
        const QString number = w->config().header->str("dh");
        w->hide();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(storedLines(number, "24"), QString("A1:2:30|A2:3:12"));
        QCOMPARE(db.scalar("select count(*) from ywmx where djlx = '24' and wxdjlx = '99' and wxdh = 'QX2026120001'").toInt(), 2);
        QCOMPARE(db.scalar("select ck || '/' || bm || '/' || jbr from ywhz where djlx = '24'").toString(),
                 QString("一号库/仓储部/王库管"));
        // The labour of 100 plus the goods, 2 × 30 + 3 × 12 = 96, gives 196.
        QCOMPARE(db.scalar("select je from wxhz where dh = 'QX2026120001'").toDouble(), 196.0);
        QCOMPARE(StockFixture::stock("A1", "C1"), 8);
        QCOMPARE(StockFixture::stock("A2", "C1"), 7);
    }
};

LC_TEST(RequisitionOnScreenTest)
#include "RequisitionOnScreenTest.moc"

#include "AllocationLines.h"
#include "DBControls.h"
#include "GlobalState.h"
#include "Grid.h"
#include "MasterDemoData.h"
#include "PurchaseFixture.h"
#include "PurchasingDemoData.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdlb.h"
#include "Tfrm_cgdxz.h"
#include "Tfrm_cgfkd.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QScreen>
#include <QScrollBar>

// The purchase receipt as it opens on the screen, filled with two lines: the whole line grid with
// its tax-inclusive total is in view, the cursor's cell is marked, and so is the account combo when
// it has the cursor. Runs offscreen with the tests; with LANCHUAN_SCREENSHOTS naming a folder it
// runs on a display of its own and leaves the pictures there:
//   xvfb-run -a -s "-screen 0 1366x768x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_purchasing WindowLookTest

using namespace PurchaseFixture;

class WindowLookTest : public QObject {
    Q_OBJECT
private slots:
    void receiptWindowAsItOpens()
    {
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        TestAccountSet set;
        MasterDemoData::fill(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        auto* w = WindowRegistry::instance<Tfrm_cgd>();
        w->ToolButton1Click();
        typeHeader(*w, "上海博世汽车配件销售有限公司", "配件总库");
        typeLine(*w, "JY001", 24, 298);
        typeLine(*w, "JL002", 100, 22);
        Grid* grid = w->DBGridEh1;
        const auto look = [&](QDialog* d) {
            QTest::qWaitForWindowExposed(d);
            d->activateWindow();
            QTest::qWaitForWindowActive(d);
            QTest::qWait(50);
            const QRect screen = d->screen()->availableGeometry();
            // The columns and their totals are in view wherever the screen is wide enough.
            if (grid->sizeHint().width() < screen.width() - 8)
                QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
            const int total = grid->columnIndex("hsje");
            QVERIFY(total >= 0);
            QCOMPARE(grid->shownFooterValue(total), grid->footerValue(total));
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(1, grid->columnIndex("sl")));
            QTRY_VERIFY(grid->hasFocus());
            QTest::qWait(50);
            if (!pictures.isEmpty())
                QVERIFY(d->grab().save(QDir(pictures).filePath("receipt-window.png")));
            auto* account = d->findChild<DBLookupCombo*>("DBLookupComboboxEh1");
            QVERIFY(account);
            account->setFocus();
            QTRY_VERIFY(account->hasFocus());
            QTest::qWait(50);
            if (!pictures.isEmpty())
                QVERIFY(d->grab().save(QDir(pictures).filePath("receipt-account-focus.png")));
        };
        ModalDriver driver([&](QDialog* d) {
            look(d);
            return 0;
        });
        w->showModal();
        QCOMPARE(driver.shown(), QStringList{"Tfrm_cgd"});
    }

    // The receipt list of the demo set as it opens: every column and the footer's totals in view.
    void receiptListAsItOpens()
    {
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        TestAccountSet set;
        Database& db = set.db();
        db.close();
        db.openSqliteFile(set.home() + "/data/quarn_qxqp");
        LoadSystemSettings();
        auto* w = WindowRegistry::instance<Tfrm_cgdlb>();
        const auto look = [&](QDialog* d) {
            QTest::qWaitForWindowExposed(d);
            QTest::qWait(50);
            Grid* grid = w->DBGridEh1;
            QVERIFY(grid->model()->rowCount() > 0);
            if (grid->sizeHint().width() < d->screen()->availableGeometry().width() - 8)
                QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
            const int total = grid->columnIndex("je");
            QCOMPARE(grid->shownFooterValue(total), grid->footerValue(total));
            if (!pictures.isEmpty())
                QVERIFY(d->grab().save(QDir(pictures).filePath("receipt-list.png")));
        };
        ModalDriver driver([&](QDialog* d) {
            look(d);
            return 0;
        });
        w->showModal();
        QCOMPARE(driver.shown(), QStringList{"Tfrm_cgdlb"});
    }

    // A payment of the demo set's oil supplier: its pick lists the receipts still open, and the
    // payment shows the picked receipts with the amounts 自动分配 gave them, its balances and totals.
    void paymentWithItsPick()
    {
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        TestAccountSet set;
        MasterDemoData::fill(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        PurchasingDemoData::fill(set.db());
        QCOMPARE(messages.texts().filter("失败"), QStringList());
        auto* w = WindowRegistry::instance<Tfrm_cgfkd>();
        w->config().header->open("select * from ywhz where djlx = '08' order by rq, id");
        w->ToolButton1Click();
        typeHeader(*w, "上海美孚润滑油总代理");
        w->commitField("bm", "配件部");
        w->commitField("jbr", "赵敏");
        w->config().header->setValue("yhzhid", "02");
        w->config().header->setValue("yhzh", "工商银行基本户");
        w->commitField("fkje", "5000");
        w->RefreshPartnerBalance();
        auto* pick = WindowRegistry::instance<Tfrm_cgdxz>();
        QString shownTotal, total;  // the footer of 本次付款 as shown and as summed
        const auto shoot = [&](QDialog* d, const char* name) {
            QTest::qWaitForWindowExposed(d);
            d->activateWindow();
            QTest::qWaitForWindowActive(d);
            QTest::qWait(50);
            if (!pictures.isEmpty())
                QVERIFY(d->grab().save(QDir(pictures).filePath(QLatin1String(name))));
        };
        ModalDriver driver([&](QDialog* d) {
            if (d == pick) {
                pick->DBDateTimeEditEh1->setDate(QDate::fromString(G.OpeningDate, Qt::ISODate));
                pick->BitBtn1Click();
                // The oil supplier's second delivery is open, its first in part.
                if (pick->ado_pick->recordCount() < 1)
                    QTest::qFail("nothing to pick", __FILE__, __LINE__);
                pick->BitBtn2Click();
                shoot(d, "payment-pick.png");
                pick->BitBtn4Click();
                return 1;
            }
            w->BitBtn15Click();
            Grid* grid = w->DBGridEh1;
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, grid->columnIndex("fkje")));
            shoot(d, "payment-window.png");
            shownTotal = grid->shownFooterValue(grid->columnIndex("fkje"));
            total = grid->footerValue(grid->columnIndex("fkje"));
            return 0;
        });
        w->ToolButton8Click();
        QVERIFY(w->config().lines->recordCount() >= 1);
        w->showModal();
        QCOMPARE(driver.shown(), (QStringList{"Tfrm_cgdxz", "Tfrm_cgfkd"}));
        QCOMPARE(shownTotal, total);
        QCOMPARE(w->config().header->field("je").asFloat(), 5000.0);
        QCOMPARE(w->allocations()->total(), 5000.0);
    }
};

LC_TEST(WindowLookTest)
#include "WindowLookTest.moc"

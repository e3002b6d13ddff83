#include "DBControls.h"
#include "GlobalState.h"
#include "Grid.h"
#include "MasterDemoData.h"
#include "PurchaseFixture.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdlb.h"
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
};

LC_TEST(WindowLookTest)
#include "WindowLookTest.moc"

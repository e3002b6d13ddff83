/*
 * Clicks the print button of seven master windows and checks what was handed over, without
 * printing anything. The driver ends each dialog at once with 0, and the global print key and the
 * first print data set are read after the click returns.
 */
#include "GlobalState.h"
#include "MasterFixture.h"
#include "PrintService.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QTabWidget>
#include <QToolButton>

using namespace MasterFixture;

// 打印 of every master window hands its list to the printing window under the window's print key,
// and a new account set carries the standard template of that key.
class MasterPrintTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void printHandsOverTheList_data()
    {
        QTest::addColumn<QString>("window");
        // The tab to switch to before printing, or -1 for a window that is used as it opens.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dataSet");
        QTest::newRow("goods") << "Tfrm_spda" << 1 << "ToolButton6" << "spda" << "ado_spda";
        QTest::newRow("partners") << "Tfrm_wldwzl" << 1 << "ToolButton6" << "wldw" << "ado_wldw";
        QTest::newRow("regions") << "Tfrm_dxsz" << -1 << "ToolButton5" << "dxsz" << "ado_dxsz";
        QTest::newRow("warehouses") << "Tfrm_ckda" << -1 << "ToolButton5" << "ckda" << "ado_ckda";
        QTest::newRow("departments") << "Tfrm_bmda" << -1 << "ToolButton5" << "bmda" << "ado_bmda";
        QTest::newRow("employees") << "Tfrm_zyda" << -1 << "ToolButton5" << "zyda" << "ado_zyda";
        QTest::newRow("accounts") << "Tfrm_yhzh" << -1 << "ToolButton5" << "yhzh" << "ado_yhzh";
    }
    void printHandsOverTheList()
    {
        QFETCH(QString, window);
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(QString, dataSet);
        TestAccountSet set;
        // Checked before any window opens, so the template must come with the new account set and
        // cannot be a result of printing.
        QVERIFY(set.db().scalar("select count(*) from report where form = :key", {{"key", key}}).toInt() >= 1);
        MessageRecorder messages;
        ModalDriver driver([](QDialog*) { return 0; });
        QWidget* w = WindowRegistry::window(window);
        if (page >= 0) {
            auto* tabs = w->findChild<QTabWidget*>();
            // Keeps the window's tab handlers from running on the switch.
            const QSignalBlocker blocker(tabs);
            tabs->setCurrentIndex(page);
        }
        w->show();
        w->findChild<QToolButton*>(button)->click();
        QCOMPARE(driver.shown(), QStringList{"Tfrm_printform"});
        QCOMPARE(G.PrintReportKey, key);
        // The printing side must get the query that dm finds under the row's name, so it prints
        // the list the window works on.
        QCOMPARE(PrintDataSet(1), dm->query(dataSet));
    }
};

LC_TEST(MasterPrintTest)
#include "MasterPrintTest.moc"

/*
 * Builds one row for each page of a master window and each of its three buttons, then presses that
 * button twice against a fresh account set holding a record in every master table. The first press
 * runs with the row's right cleared in qxfp, the second with it set. Both go through one lambda
 * that opens the window, clicks and reports whether it is still browsing, so the right is the only
 * thing the test itself changes between them.
 */
#include "MasterFixture.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spda.h"
#include "Tfrm_wldwzl.h"

#include <QTabWidget>
#include <QToolButton>

using namespace MasterFixture;

// Each action button of the master windows checks its own right where it acts: without that one
// right the button does nothing and shows nothing; with it the same press acts.
class MasterRightsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void buttonNeedsItsRight_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("page");  // page of a two-page window, -1 for the others
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("right");
        const struct {
            const char* window;
            int page;
            // First four digits of the right's id; both pages of a window share them, so they are
            // tried against the same three rights.
            const char* stem;
        } windows[] = {{"Tfrm_spda", 0, "0701"}, {"Tfrm_spda", 1, "0701"}, {"Tfrm_wldwzl", 0, "0702"},
                       {"Tfrm_wldwzl", 1, "0702"}, {"Tfrm_ckda", -1, "0703"}, {"Tfrm_bmda", -1, "0704"},
                       {"Tfrm_zyda", -1, "0705"}, {"Tfrm_dxsz", -1, "0706"}, {"Tfrm_yhzh", -1, "0707"}};
        const char* actions[] = {"新增", "删除", "修改"};
        // Button 2 of stem "0701" gives right "070102": the number is padded to two digits.
        for (const auto& w : windows)
            for (int button = 1; button <= 3; ++button)
                QTest::addRow("%s %d %s", w.window, w.page, actions[button - 1])
                    << w.window << w.page << button << QString("%1%2").arg(w.stem).arg(button, 2, 10, QChar('0'));
    }
    void buttonNeedsItsRight()
    {
        QFETCH(QString, window);
        QFETCH(int, page);
        QFETCH(int, button);
        QFETCH(QString, right);
        TestAccountSet set;
        Database& db = set.db();
        for (const char* table : {"spfl", "wlfl", "dxfl"})
            category(db, table, "01", "0", "甲");
        db.exec("insert into spda (bh, spmc, lxbm) values ('G1', '一', '01')");
        db.exec("insert into wldw (bh, mc, sx, lxbm) values ('W1', '一', '供应商', '01')");
        for (const char* table : {"ckda", "bmda", "yhzh"})
            db.exec(QString("insert into %1 (bh, mc) values ('01', '甲')").arg(table));
        db.exec("insert into zyda (bh, xm) values ('01', '甲')");

        const auto press = [&] {
            QWidget* w = WindowRegistry::window(window);
            if (auto* tabs = w->findChild<QTabWidget*>(); tabs && page >= 0) {
                // Keeps the tab widget's own change signal from reaching its listeners while the
                // page is switched.
                const QSignalBlocker blocker(tabs);
                tabs->setCurrentIndex(page);
            }
            w->show();
            w->findChild<QToolButton*>(QString("ToolButton%1").arg(button))->click();
            // Read before the close, while the window still shows the state the click left.
            const bool browsing = w->findChild<QToolButton*>("ToolButton1")->isEnabled()
                && w->findChild<QToolButton*>("ToolButton3")->isEnabled();
            w->close();
            return browsing;
        };

        // Only an update, so it relies on the account set already holding this row.
        db.exec("update qxfp set xz = 0 where xmid = '001' and id = :id", {{"id", right}});
        {
            // Scoped to the block, so the second press starts with empty lists.
            MessageRecorder messages;
            ModalDriver driver([](QDialog*) { return 0; });
            QVERIFY(press());
            QCOMPARE(messages.texts(), QStringList{});
            QCOMPARE(driver.shown(), QStringList{});
        }
        db.exec("update qxfp set xz = 1 where xmid = '001' and id = :id", {{"id", right}});
        {
            MessageRecorder messages;
            ModalDriver driver([](QDialog*) { return 0; });
            const bool browsing = press();
            // Any one sign is enough, since a button may open a dialog, ask a question or start
            // editing in place.
            QVERIFY(!browsing || !messages.texts().isEmpty() || !driver.shown().isEmpty());
        }
    }
};

LC_TEST(MasterRightsTest)
#include "MasterRightsTest.moc"

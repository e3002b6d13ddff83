/*
 * Walks one repair order through a chain of nested modal dialogs and then checks what the database
 * holds. The test body only opens the menu entry; from there a callback handles each dialog as it
 * opens, picks its branch by the dialog's type, and presses the button that opens the next one. A
 * key press that opens a dialog therefore returns only after that dialog has closed. The callback
 * and the final checks share the dialog order, the order number and the recorded messages. Master
 * rows and the file hook must be in place before the menu is used.
 */
#include "DBControls.h"
#include "FileDialogs.h"
#include "Form.h"
#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "RepairFixture.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_clda.h"
#include "Tfrm_clzl.h"
#include "Tfrm_jcd.h"
#include "Tfrm_jcdlb.h"
#include "Tfrm_main.h"
#include "Tfrm_printform.h"
#include "Tfrm_qczk.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

using namespace KeyScript;

// A vehicle received at the counter by keys alone: the main menu's "接车登记单", the list's
// "新增", the header typed through (handler, sender, the vehicle chosen from the vehicle file,
// fuel gauge, repair type, department, engineer), a fault, a labour line and a material typed into
// their grids, "保存", the handover checklist ticked and saved, then "打印" with its preview
// exported to PDF. Runs offscreen with the tests; when LANCHUAN_SCREENSHOTS names a folder it
// leaves a picture of the saved reception there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_repair ReceptionOnScreenTest
namespace {
// Gives the window 50 ms of running event loop. Real exposure is awaited only when pictures are
// wanted, and a timeout there is ignored.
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

// The click happens on the release of Space, and keyClick sends both press and release.
void spaceOn(QWidget* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QCoreApplication::processEvents();
}

// Right on the pages' tab bar turns to the next page; the page's grid then takes the keys.
void nextPage(QTabWidget* pages)
{
    pages->tabBar()->setFocus();
    QTest::keyClick(pages->tabBar(), Qt::Key_Right);
    QCoreApplication::processEvents();
    // Read after the turn, so this is the new page and not the one just left.
    pages->currentWidget()->setFocus();
    QCoreApplication::processEvents();
}
} // namespace

class ReceptionOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after a failed test function too, so no registered window outlives its
    // account set.
    void cleanup() { WindowRegistry::destroyAll(); }

    void receptionEnteredCheckedAndPrinted()
    {
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        TestAccountSet set;
        Database& db = set.db();
        RepairFixture::addDemoMasters(db, RepairFixture::WithSettings | RepairFixture::WithCatalogues);
        // The fault and labour codes typed into the grids later must exist here first. XM01
        // carries 1.5 hours at 80, which gives the 120 checked at the end.
        db.exec("insert into wxgz (bh, mc) values ('GZ01', '发动机异响')");
        db.exec("insert into wxxm (bh, mc, gs, gsdj, wxgyid, wxgymc) values ('XM01', '更换机油', 1.5, 80, '01', '机修')");

        QTemporaryDir out;
        const QString pdf = out.filePath("reception.pdf");
        // Answers every file request with the PDF path, so the export goes on without a file
        // dialog.
        FileDialogs::Hook previousFiles = FileDialogs::setHook([&](const FileDialogs::Request&) { return pdf; });
        MessageRecorder messages;
        QStringList flow;
        QString number;

        // Returns void because QVERIFY and QCOMPARE leave with a bare return, which an int
        // callback could not contain. A failed check abandons only the dialog being driven.
        const auto drive = [&](QDialog* d) {
            const QString cls = d->metaObject()->className();
            // Noted before any key is sent, so the list holds the order of opening although the
            // dialogs close in reverse.
            flow << cls;
            settle(d);
            if (auto* list = qobject_cast<Tfrm_jcdlb*>(d)) {
                QVERIFY(activate(list));
                enterOn(list->ToolButton1);   // 新增
                enterOn(list->ToolButton13);  // 退出
            } else if (auto* w = qobject_cast<Tfrm_jcd*>(d)) {
                QVERIFY(activate(w));
                QCOMPARE(focusName(), QString("DBEditEh1"));
                // Each @ entry names the control that the following keys belong to. The run stops
                // at the button that opens the vehicle file, since that dialog has to be driven by
                // its own branch.
                run({"⏎", "@DBDateTimeEditEh1", "⏎", "@DBEditEh2", "周杰", "⏎", "@DBEditEh3", "张三", "⏎", "@BitBtn2"});
                press(Qt::Key_Space);  // the vehicle file
                // The vehicle dialogs have closed by now, and the reception must be active again
                // before it can take keys.
                QVERIFY(activate(w));
                // Two Downs choose the fuel level stored as 1/4. 常规 and 前台 are only the beginnings
                // of names: the order stores 常规保养 and 前台接待部.
                run({"@DBComboBoxEh1", "↓", "↓", "⏎", "@DBEditEh17", "常规", "⏎", "@DBEditEh18", "前台", "⏎", "@DBEditEh19",
                     "张伟", "⏎", "@DBEditEh20", "⏎", "@DBDateTimeEditEh2", "⏎", "@DBGridEh1", "GZ01", "⏎"});
                QTabWidget* pages = w->lineSetPages();
                QCOMPARE(pages->tabText(pages->currentIndex()), QString("维修项目"));
                pages->currentWidget()->setFocus();
                run({"@DBGridEh2", "XM01", "⏎"});
                nextPage(pages);
                run({"@DBGridEh3", "JY001", "⏎", "@grid:mc", "⏎", "@grid:xz1", "⏎", "@grid:sl", "2", "⏎"});
                enterOn(w->ToolButton4);  // 保存
                // The number is not typed anywhere, so it is taken from the header after saving;
                // all later queries depend on it.
                number = w->config().header->str("dh");
                spaceOn(w->findChild<QToolButton*>("ToolButton9"));  // 车况登记
                settle(w);
                if (!pictures.isEmpty())
                    QVERIFY(w->grab().save(QDir(pictures).filePath("reception.png")));
                enterOn(w->findChild<QToolButton*>("ToolButton12"));  // 打印
                enterOn(w->ToolButton13);                             // 退出
            } else if (auto* vehicles = qobject_cast<Tfrm_clda*>(d)) {
                // A vehicle new to the workshop: entered into the vehicle file, then taken.
                QVERIFY(activate(vehicles));
                enterOn(vehicles->ToolButton1);  // 新增
                QVERIFY(activate(vehicles));     // back on the list when the editor has closed
                // The list must stand on the new vehicle, because Return in the grid takes the
                // current row.
                QCOMPARE(vehicles->dataSet->str("bh"), QString("C9"));
                vehicles->DBGridEh1->setFocus();
                press(Qt::Key_Return);  // take it
            } else if (auto* editor = qobject_cast<Tfrm_clzl*>(d)) {
                QVERIFY(activate(editor));
                // Position decides the field: an empty entry still presses Return to pass its
                // field unchanged. The tenth entry, 张先生, comes back as the order's wldw.
                for (const QString& t : QStringList{"C9", "沪E66", "1200", "速腾", "朗逸", "蓝", "", "", "", "张先生", "", "", "",
                                                    "", "", "", "李梅", "", "平安", "LVIN9"}) {
                    if (!t.isEmpty())
                        type(t);
                    press(Qt::Key_Return);
                }
                for (int i = 0; i < 7; ++i)  // the dates and 备注
                    press(Qt::Key_Return);
                // Twenty entries and seven more Returns must end exactly on this button, so a
                // field added to or removed from the editor's key path fails here.
                QCOMPARE(focused(), static_cast<QWidget*>(editor->BitBtn1));
                press(Qt::Key_Return);  // 保存
            } else if (auto* checklist = qobject_cast<Tfrm_qczk*>(d)) {
                QVERIFY(activate(checklist));
                spaceOn(checklist->tickBox("1011"));
                // Tab moves from 1011 to 1012, so the second Space ticks that box; both are
                // expected as "11" in the stored row.
                press(Qt::Key_Tab);
                press(Qt::Key_Space);
                enterOn(checklist->ToolButton4);  // 保存
                enterOn(checklist->ToolButton7);  // 退出
            } else if (auto* print = qobject_cast<Tfrm_printform*>(d)) {
                QVERIFY(activate(print));
                enterOn(print->BitBtn4);  // 预览
                enterOn(print->BitBtn1);  // 返回
            } else if (cls == "ReportPreview") {
                // The export is reached through the tool button that shows the action, found by
                // its text; Escape then closes the preview so that the print window can go on.
                for (QToolBar* bar : d->findChildren<QToolBar*>())
                    for (QAction* action : bar->actions())
                        if (action->text() == "导出PDF")
                            spaceOn(bar->widgetForAction(action));
                QTest::keyClick(d, Qt::Key_Escape);
            }
        };
        // Adapts the void driver to the int result that ModalDriver's callback gives.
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
        // Stops as soon as the entry is highlighted. The limit of 20 keeps a missing entry from
        // looping forever, and the comparison below then reports it.
        for (int i = 0; i < 20 && (!menu->activeAction() || menu->activeAction()->text() != "接车登记单"); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction()->text(), QString("接车登记单"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(flow.size() >= 7, true);
        main->hide();
        // The hook refers to a local path of this test, so the former one is put back.
        FileDialogs::setHook(previousFiles);

        QCOMPARE(flow, QStringList({"Tfrm_jcdlb", "Tfrm_jcd", "Tfrm_clda", "Tfrm_clzl", "Tfrm_qczk", "Tfrm_printform",
                                    "ReportPreview"}));
        // Exactly these two messages may appear; an extra question or refusal anywhere in the
        // chain would change the list.
        QCOMPARE(messages.texts(), QStringList({"存盘完成！", "保存完成！"}));
        QCOMPARE(number, QString("QX2026120001"));
        // A null in any of the ten columns makes the whole joined text null, so this also proves
        // that each is filled.
        QCOMPARE(db.scalar("select cph || '|' || wldw || '|' || jbr || '|' || sxr || '|' || ybyl || '|' || wxlx || '|' || bm"
                           " || '|' || gcs || '|' || zt || '|' || zdr from wxhz where dh = :dh",
                           {{"dh", number}})
                     .toString(),
                 QString("沪E66|张先生|周杰|张三|1/4|常规保养|前台接待部|张伟|待修|系统管理员"));
        QCOMPARE(db.scalar("select bh from wxgzmx where dh = :dh", {{"dh", number}}).toString(), QString("GZ01"));
        QCOMPARE(db.scalar("select bh from wxxmmx where dh = :dh", {{"dh", number}}).toString(), QString("XM01"));
        QCOMPARE(db.scalar("select je from wxxmmx where dh = :dh", {{"dh", number}}).toDouble(), 120.0);
        QCOMPARE(db.scalar("select count(*) from ywmx where wxdjlx = '99' and wxdh = :dh and bh = 'JY001' and sl = 2",
                           {{"dh", number}})
                     .toInt(),
                 1);
        // The header total is the labour of 120 plus the material line's stored amount, read back
        // so that the material's price is not repeated here.
        QCOMPARE(db.scalar("select je from wxhz where dh = :dh", {{"dh", number}}).toDouble(),
                 120 + db.scalar("select je from ywmx where wxdh = :dh", {{"dh", number}}).toDouble());
        QCOMPARE(db.scalar("select \"1011\" || \"1012\" from qczk where dh = :dh", {{"dh", number}}).toString(),
                 QString("11"));
        // A missing file has size 0, so this covers both existence and content.
        QVERIFY(QFileInfo(pdf).size() > 0);
    }
};

LC_TEST(ReceptionOnScreenTest)
#include "ReceptionOnScreenTest.moc"

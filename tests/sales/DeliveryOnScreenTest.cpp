#include "FileDialogs.h"
#include "GlobalState.h"
#include "Grid.h"
#include "KeyScript.h"
#include "MasterDemoData.h"
#include "Settings.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_main.h"
#include "Tfrm_printform.h"
#include "Tfrm_xsd.h"
#include "Tfrm_xsdlb.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

using namespace KeyScript;

// A sales delivery entered through the screen by keys alone: the main menu's "销售出库单" chosen
// with the arrow keys, the list's "新增" by Enter on its button, the customer, department, handler
// and warehouse typed and looked up, two goods lines typed into the grid, "保存", then "打印" with
// its preview exported to PDF. Runs offscreen with the tests; when LANCHUAN_SCREENSHOTS names a
// folder it runs under a display of its own and leaves pictures of the saved delivery and of the
// printed page there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_sales DeliveryOnScreenTest
namespace {
void settle(QWidget* w)
{
    if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS"))
        QTest::qWaitForWindowExposed(w);
    QTest::qWait(50);
}

// Enter on a button that has the focus presses it.
void enterOn(QWidget* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Space on a button that has the focus presses it.
void spaceOn(QWidget* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QCoreApplication::processEvents();
}
} // namespace

class DeliveryOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void deliveryEnteredAndPrinted()
    {
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        TestAccountSet set;
        Database& db = set.db();
        MasterDemoData::fill(db);
        LoadSystemSettings();
        // Goods in 配件总库 for the delivery to take.
        db.exec("insert into ywhz (dh, djlx, rq, wlid, ckid) values ('CG2026110001', '06', '2026-11-01', 'GY001', '01')");
        db.exec("insert into ywmx (dh, djlx, bh, sl) values ('CG2026110001', '06', 'JY001', 50),"
                " ('CG2026110001', '06', 'JL002', 200)");
        QTemporaryDir out;
        const QString pdf = out.filePath("delivery.pdf");
        FileDialogs::Hook previousFiles = FileDialogs::setHook([&](const FileDialogs::Request&) { return pdf; });
        MessageRecorder messages;
        QStringList flow;
        QString number;

        const auto drive = [&](QDialog* d) {
            const QString cls = d->metaObject()->className();
            flow << cls;
            settle(d);
            if (auto* list = qobject_cast<Tfrm_xsdlb*>(d)) {
                QVERIFY(activate(list));
                enterOn(list->ToolButton1);   // 新增
                enterOn(list->ToolButton13);  // 退出
            } else if (auto* w = qobject_cast<Tfrm_xsd*>(d)) {
                QVERIFY(activate(w));
                QCOMPARE(focusName(), QString("DBEditEh2"));
                run({"顺达", "⏎", "@DBEditEh3", "配件", "⏎", "@DBEditEh4", "周杰", "⏎", "@DBEditEh5", "配件总库", "⏎",
                     "@DBLookupComboboxEh1", "⏎", "@DBEditEh6", "⏎", "@grid", "JY001", "⏎", "@grid:mc", "⏎", "@grid:gg",
                     "⏎", "@grid:sl", "12", "⏎", "@grid:dj", "398", "⏎", "⏎⏎line", "JL002", "⏎", "⏎", "⏎", "30", "⏎",
                     "35", "⏎"});
                enterOn(w->ToolButton4);  // 保存
                number = w->config().header->str("dh");
                settle(w);
                if (!pictures.isEmpty())
                    QVERIFY(w->grab().save(QDir(pictures).filePath("delivery.png")));
                enterOn(w->ToolButton12);  // 打印
                enterOn(w->ToolButton13);  // 退出
            } else if (auto* print = qobject_cast<Tfrm_printform*>(d)) {
                QVERIFY(activate(print));
                enterOn(print->BitBtn4);  // 预览
                enterOn(print->BitBtn1);  // 返回
            } else if (cls == "ReportPreview") {
                for (QToolBar* bar : d->findChildren<QToolBar*>())
                    for (QAction* action : bar->actions())
                        if (action->text() == "导出PDF")
                            spaceOn(bar->widgetForAction(action));
                QTest::keyClick(d, Qt::Key_Escape);
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        // The menu by keys: 销售管理 opened, Down to 销售出库单, Enter.
        auto* main = WindowRegistry::instance<Tfrm_main>();
        main->show();
        QVERIFY(activate(main));
        QAction* sales = main->item("N5");
        main->menuBar()->setActiveAction(sales);
        QMenu* menu = sales->menu();
        QVERIFY(menu && menu->isVisible());
        for (int i = 0; i < 10 && (!menu->activeAction() || menu->activeAction()->text() != "销售出库单"); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction()->text(), QString("销售出库单"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(flow.size() >= 4, true);
        main->hide();
        FileDialogs::setHook(previousFiles);

        QCOMPARE(flow, QStringList({"Tfrm_xsdlb", "Tfrm_xsd", "Tfrm_printform", "ReportPreview"}));
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(number, QString("XS2026120001"));
        QCOMPARE(db.scalar("select wldw || '|' || bm || '|' || jbr || '|' || ck || '|' || zdr from ywhz where dh = :dh"
                           " and djlx = '10'",
                           {{"dh", number}})
                     .toString(),
                 QString("上海顺达物流有限公司|配件部|周杰|配件总库|系统管理员"));
        QCOMPARE(db.scalar("select count(*) from ywmx where dh = :dh and djlx = '10'", {{"dh", number}}).toInt(), 2);
        QCOMPARE(db.scalar("select sum(sl) from ywmx where dh = :dh and bh in ('JY001', 'JL002')", {{"dh", number}}).toInt(), 42);
        QCOMPARE(db.scalar("select je from ywhz where dh = :dh", {{"dh", number}}).toDouble(),
                 db.scalar("select sum(hsje) from ywmx where dh = :dh", {{"dh", number}}).toDouble());
        QCOMPARE(db.scalar("select title from sjlog order by id desc").toString(), QString("进入销售单"));
        QVERIFY(QFileInfo(pdf).size() > 0);

        if (!pictures.isEmpty()) {
            QProcess pdftoppm;
            pdftoppm.start("pdftoppm", {"-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile", pdf,
                                        QDir(pictures).filePath("delivery-print")});
            QVERIFY(pdftoppm.waitForFinished(30000));
            QCOMPARE(pdftoppm.exitCode(), 0);
        }
    }
};

LC_TEST(DeliveryOnScreenTest)
#include "DeliveryOnScreenTest.moc"

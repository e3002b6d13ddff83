#include "FileDialogs.h"
#include "GlobalState.h"
#include "Grid.h"
#include "MasterDemoData.h"
#include "Settings.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdlb.h"
#include "Tfrm_main.h"
#include "Tfrm_printform.h"
#include "Tfrm_wldwzl.h"
#include "SimpleMasterList.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

// A purchase receipt entered through the screen as an operator enters it: the menu's
// "采购入库单", the list's "新增", the supplier and the warehouse picked from their lists, two
// goods lines typed into the grid, "保存", then "打印" with its preview exported to PDF. Runs
// offscreen with the tests; when LANCHUAN_SCREENSHOTS names a folder it runs under a display of its
// own and leaves pictures of the saved receipt and of the printed page there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_purchasing ReceiptOnScreenTest

namespace {
void settle(QWidget* w)
{
    if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS"))
        QTest::qWaitForWindowExposed(w);
    QTest::qWait(50);
}

void click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void doubleClickRow(Grid* grid, const QString& field, const QString& value)
{
    Query* rows = grid->dataSet();
    int row = -1;
    for (int r = 0; r < rows->recordCount() && row < 0; ++r)
        if (Query::valueToString(rows->valueAt(r, rows->fieldIndex(field))).trimmed() == value)
            row = r;
    QVERIFY2(row >= 0, qPrintable(value));
    int column = 0;
    while (grid->isColumnHidden(column))
        ++column;
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The open cell editor of the grid (its line edit), or the grid itself.
QWidget* keyTarget(Grid* grid)
{
    for (QLineEdit* edit : grid->viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return edit;
    return grid;
}

// Keys reach the grid, or the cell editor once the first key has opened one; the editor commits
// through the event loop.
void typeIntoGrid(Grid* grid, const QString& text)
{
    for (const QChar c : text) {
        QTest::keyClicks(keyTarget(grid), QString(c));
        QCoreApplication::processEvents();
    }
}

void pressEnter(Grid* grid)
{
    QTest::keyClick(keyTarget(grid), Qt::Key_Return);
    QCoreApplication::processEvents();
}

QString currentField(Grid* grid)
{
    return grid->columnAt(grid->currentIndex().column()).fieldName;
}

// From the code cell of a new line: the code, then Enter on to the quantity and the price.
void typeGoodsLine(Grid* grid, const QString& code, const QString& quantity, const QString& price)
{
    QCOMPARE(currentField(grid), QString("bh"));
    typeIntoGrid(grid, code);
    pressEnter(grid);
    for (int i = 0; i < 5 && currentField(grid) != "sl"; ++i)
        pressEnter(grid);
    typeIntoGrid(grid, quantity);
    pressEnter(grid);
    QCOMPARE(currentField(grid), QString("dj"));
    typeIntoGrid(grid, price);
    pressEnter(grid);
}
} // namespace

class ReceiptOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void receiptEnteredAndPrinted()
    {
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        TestAccountSet set;
        MasterDemoData::fill(set.db());
        LoadSystemSettings();
        QTemporaryDir out;
        const QString pdf = out.filePath("receipt.pdf");
        FileDialogs::Hook previousFiles = FileDialogs::setHook([&](const FileDialogs::Request&) { return pdf; });
        MessageRecorder messages;
        QStringList flow;
        QString number;

        const auto drive = [&](QDialog* d) {
            const QString cls = d->metaObject()->className();
            flow << cls;
            d->resize(cls == "Tfrm_cgd" ? QSize(1180, 620) : d->size());
            settle(d);
            if (auto* list = qobject_cast<Tfrm_cgdlb*>(d)) {
                click(list->ToolButton1);  // 新增
                click(list->ToolButton13);  // 退出
            } else if (auto* w = qobject_cast<Tfrm_cgd*>(d)) {
                click(w->findChild<QToolButton*>("BitBtn1"));  // supplier list
                click(w->findChild<QToolButton*>("BitBtn4"));  // warehouse list
                // The first line from the grid's popup, then the goods typed in.
                w->DBGridEh1->setFocus();
                w->PopupMenu1->popup(w->DBGridEh1->viewport()->mapToGlobal(QPoint(40, 30)));
                QTest::keyClick(w->PopupMenu1, Qt::Key_Down);
                QTest::keyClick(w->PopupMenu1, Qt::Key_Return);
                typeGoodsLine(w->DBGridEh1, "JY001", "24", "298");
                for (int i = 0; i < 8 && currentField(w->DBGridEh1) != "bh"; ++i)
                    pressEnter(w->DBGridEh1);  // through to the end of the line: a new one
                typeGoodsLine(w->DBGridEh1, "JL002", "100", "22");
                click(w->ToolButton4);  // 保存
                number = w->config().header->str("dh");
                settle(w);
                if (!pictures.isEmpty())
                    QVERIFY(w->grab().save(QDir(pictures).filePath("receipt.png")));
                click(w->ToolButton12);  // 打印
                click(w->ToolButton13);  // 退出
            } else if (auto* partners = qobject_cast<Tfrm_wldwzl*>(d)) {
                doubleClickRow(partners->DBGridEh2, "bh", "GY001");
            } else if (auto* warehouses = qobject_cast<SimpleMasterList*>(d)) {
                doubleClickRow(warehouses->DBGridEh1, "bh", "01");
            } else if (auto* print = qobject_cast<Tfrm_printform*>(d)) {
                click(print->BitBtn4);  // 预览
                click(print->BitBtn1);  // 返回
            } else if (cls == "ReportPreview") {
                for (QToolBar* bar : d->findChildren<QToolBar*>())
                    for (QAction* action : bar->actions())
                        if (action->text() == "导出PDF")
                            click(bar->widgetForAction(action));
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        WindowRegistry::instance<Tfrm_main>()->MenuClick("N2");
        FileDialogs::setHook(previousFiles);

        QCOMPARE(flow, QStringList({"Tfrm_cgdlb", "Tfrm_cgd", "Tfrm_wldwzl", "Tfrm_ckda", "Tfrm_printform",
                                    "ReportPreview"}));
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        Database& db = set.db();
        QCOMPARE(number, QString("CG2026120001"));
        QCOMPARE(db.scalar("select wldw || '|' || ck || '|' || zdr || '|' || coalesce(yhzh, '') from ywhz where dh = :dh",
                           {{"dh", number}})
                     .toString(),
                 QString("上海博世汽车配件销售有限公司|配件总库|系统管理员|"));
        QCOMPARE(db.scalar("select count(*) from ywmx where dh = :dh", {{"dh", number}}).toInt(), 2);
        QCOMPARE(db.scalar("select sum(sl) from ywmx where dh = :dh and bh in ('JY001', 'JL002')", {{"dh", number}}).toInt(), 124);
        // 24 × 298 and 100 × 22 with the default tax of the settings.
        QCOMPARE(db.scalar("select je from ywhz where dh = :dh", {{"dh", number}}).toDouble(),
                 db.scalar("select sum(hsje) from ywmx where dh = :dh", {{"dh", number}}).toDouble());
        QCOMPARE(db.scalar("select title from sjlog order by id").toString(), QString("进入采购单列表"));
        QVERIFY(QFileInfo(pdf).size() > 0);

        if (!pictures.isEmpty()) {
            QProcess pdftoppm;
            pdftoppm.start("pdftoppm", {"-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile", pdf,
                                        QDir(pictures).filePath("receipt-print")});
            QVERIFY(pdftoppm.waitForFinished(30000));
            QCOMPARE(pdftoppm.exitCode(), 0);
        }
    }
};

LC_TEST(ReceiptOnScreenTest)
#include "ReceiptOnScreenTest.moc"

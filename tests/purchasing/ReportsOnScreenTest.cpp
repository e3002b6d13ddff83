/*
 * Drives two purchasing reports on a demo account set and checks that the windows agree with one
 * another. Each test sets up a ModalDriver callback, then clicks a menu entry of the main window;
 * the callback picks a branch by window type and appends the class name to a flow list. When an
 * action opens another window, that window's branch runs before the opener's branch goes on, so
 * captured locals carry values from one to the other. The values, the flow and the recorded
 * messages are compared once the menu click has returned.
 */
#include "ButtonEnterKey.h"
#include "FileDialogs.h"
#include "GlobalState.h"
#include "Grid.h"
#include "MasterDemoData.h"
#include "PurchasingDemoData.h"
#include "Query.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cghzb.h"
#include "Tfrm_cghzbcx.h"
#include "Tfrm_cgmxb.h"
#include "Tfrm_main.h"
#include "Tfrm_printform.h"
#include "Tfrm_yfhzb.h"
#include "Tfrm_yfhzbcx.h"
#include "Tfrm_yfmxb.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

// The purchasing reports used through the screen on the demo account set: the payables summary
// asked for by keyboard, walked and drilled down with Enter to a supplier's statement and on to the
// receipt of one of its rows; the purchase summary printed to PDF. Runs offscreen with the tests;
// when LANCHUAN_SCREENSHOTS names a folder it runs under a display of its own and leaves pictures
// of the purchase summary, the payables statement and the printed summary there:
//   xvfb-run -a -s "-screen 0 1366x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_purchasing ReportsOnScreenTest

namespace {
// With pictures the window is on a real display, where keys depend on the window being exposed and
// active, so both are awaited. Offscreen only the 50 ms pause runs.
void settle(QWidget* w)
{
    if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS")) {
        QTest::qWaitForWindowExposed(w);
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
    }
    QTest::qWait(50);
}

void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers modifiers = {})
{
    // Events are processed after each key so that work queued by it is done before the next key or
    // check.
    QTest::keyClick(w, k, modifiers);
    QCoreApplication::processEvents();
}

// A date typed into a date field: its first section selected, then the digits (a full section moves
// on to the next).
void typeDate(QDateEdit* edit, const QString& date)
{
    edit->setFocus();
    key(edit, Qt::Key_Home);
    // The year has to be the selected section before the digits start: "20260101" then fills 2026,
    // 01 and 01 in turn.
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(edit, date);
    QCoreApplication::processEvents();
}

// Down the grid with the arrow key until the row's field satisfies the test; false at the end.
bool walkTo(Grid* grid, const std::function<bool(Query*)>& test)
{
    Query* rows = grid->dataSet();
    if (!rows->isActive())
        return false;
    grid->setFocus();
    // The search starts at the current row, not at the first, and tests before it moves. On
    // success the matching row stays current, so the caller can read its fields and press Enter on
    // it. The loop is bounded by the record count because Down on the last row has nowhere to go.
    for (int i = 0; i <= rows->recordCount(); ++i) {
        if (test(rows))
            return true;
        key(grid, Qt::Key_Down);
    }
    return false;
}

// One field of every row.
QStringList rows(Query* q, const char* field)
{
    QStringList values;
    for (int r = 0; r < q->recordCount(); ++r)
        values << Query::valueToString(q->valueAt(r, q->fieldIndex(QLatin1String(field))));
    return values;
}

void savePicture(QWidget* w, const QString& name)
{
    // Does nothing unless a picture folder is named. A failed save marks the test as failed but
    // returns only from this helper, so the caller carries on.
    const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
    if (!pictures.isEmpty())
        QVERIFY(w->grab().save(QDir(pictures).filePath(name)));
}
} // namespace

class ReportsOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once ahead of the tests in this class, so it is in place when the first one presses
    // Return on the focused ToolButton2.
    void initTestCase() { ButtonEnterKey::install(); }

    void payablesDrilledDownToTheReceipt()
    {
        TestAccountSet set;
        MasterDemoData::fill(set.db());
        PurchasingDemoData::fill(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        QStringList flow;
        QString supplier, ledgerRow, receipt;
        // The two balances start out different, so their comparison cannot pass when neither
        // window was reached.
        double summaryClosing = 0, ledgerClosing = -1;

        // Kept apart from the driver's callback because QVERIFY and QCOMPARE leave with a bare
        // return, which a lambda returning int does not allow. A failure inside ends only this
        // call; the test goes on to the checks after the menu click.
        const auto drive = [&](QDialog* d) {
            const QString cls = d->metaObject()->className();
            flow << cls;
            settle(d);
            if (auto* summary = qobject_cast<Tfrm_yfhzb*>(d)) {
                summary->ToolButton2->setFocus();
                key(summary->ToolButton2, Qt::Key_Return);  // 查询
                // The first supplier with receipts and payments in the year, reached with the arrow key.
                QVERIFY(walkTo(summary->DBGridEh1, [](Query* r) {
                    // Rows without a wlid are passed over. The payment figure may have either
                    // sign, but the receipts figure must be above zero, so that the statement has
                    // a receipt to drill into.
                    return !r->str("wlid").isEmpty() && r->field("yfzj").asFloat() > 0 && r->field("yfjs").asFloat() != 0;
                }));
                supplier = summary->result()->str("wlid");
                summaryClosing = summary->result()->field("yfye").asFloat();
                key(summary->DBGridEh1, Qt::Key_Return);  // 明细
            } else if (auto* dialog = qobject_cast<Tfrm_yfhzbcx*>(d)) {
                typeDate(dialog->dateFrom, "20260101");
                key(dialog->dateFrom, Qt::Key_Tab);
                typeDate(dialog->dateTo, "20261231");
                // Tab has to carry the focus from dateFrom to dateTo and on to gys; the focus
                // check below relies on it, and so does the Return that confirms the dialog.
                key(dialog->dateTo, Qt::Key_Tab);
                QCOMPARE(dialog->fromDate(), QDate(2026, 1, 1));
                QCOMPARE(dialog->toDate(), QDate(2026, 12, 31));
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->gys));
                key(dialog->gys, Qt::Key_Return);  // 确定
            } else if (auto* ledger = qobject_cast<Tfrm_yfmxb*>(d)) {
                ledger->resize(820, 520);
                settle(ledger);
                Query* rows = ledger->result();
                // The closing balance is read from the last row. The step back to the first row is
                // needed because walkTo only searches downwards.
                QVERIFY(rows->last());
                ledgerClosing = rows->field("yfye").asFloat();
                rows->first();
                savePicture(ledger, "payables-ledger.png");
                QVERIFY(walkTo(ledger->DBGridEh1, [](Query* r) { return r->str("djlx") == "采购入库单"; }));
                ledgerRow = rows->str("dh");
                key(ledger->DBGridEh1, Qt::Key_Return);  // 明细
            } else if (auto* w = qobject_cast<Tfrm_cgd*>(d)) {
                receipt = w->config().header->str("dh");
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        WindowRegistry::instance<Tfrm_main>()->MenuClick("N46");

        QCOMPARE(flow, QStringList({"Tfrm_yfhzb", "Tfrm_yfhzbcx", "Tfrm_yfmxb", "Tfrm_cgd"}));
        QVERIFY(!supplier.isEmpty());
        // QCOMPARE on doubles allows a small relative difference, so rounding noise in the two
        // sums does not fail it.
        QCOMPARE(ledgerClosing, summaryClosing);
        QVERIFY(!ledgerRow.isEmpty());
        QCOMPARE(receipt, ledgerRow);
        QCOMPARE(messages.texts(), QStringList());
    }

    void purchaseSummaryPrinted()
    {
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        TestAccountSet set;
        MasterDemoData::fill(set.db());
        PurchasingDemoData::fill(set.db());
        LoadSystemSettings();
        QTemporaryDir out;
        const QString pdf = out.filePath("summary.pdf");
        FileDialogs::Hook previousFiles = FileDialogs::setHook([&](const FileDialogs::Request&) { return pdf; });
        MessageRecorder messages;
        QStringList flow;
        int goods = 0;
        QString secondGoods;
        QStringList detailGoods;

        // This callback can return int directly since it holds no QVERIFY or QCOMPARE of its own;
        // it collects values for the checks at the end.
        ModalDriver driver([&](QDialog* d) {
            const QString cls = d->metaObject()->className();
            flow << cls;
            if (auto* summary = qobject_cast<Tfrm_cghzb*>(d)) {
                summary->resize(1350, 560);
                settle(summary);
                QTest::mouseClick(summary->ToolButton2, Qt::LeftButton);  // 查询
                goods = summary->result()->recordCount();
                // value(1) gives an empty string when there is no second row, where at(1) would
                // assert. The double click below goes to the same row, index 1.
                secondGoods = rows(summary->result(), "bh").value(1);
                settle(summary);
                savePicture(summary, "purchase-summary.png");
                // A double click on a goods lists its lines.
                const QModelIndex cell = summary->DBGridEh1->model()->index(1, 1);
                const QPoint at = summary->DBGridEh1->visualRect(cell).center();
                QTest::mouseClick(summary->DBGridEh1->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(summary->DBGridEh1->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseClick(summary->ToolButton1, Qt::LeftButton);  // 打印
            } else if (auto* detail = qobject_cast<Tfrm_cgmxb*>(d)) {
                detailGoods = rows(detail->result(), "bh");
            } else if (auto* dialog = qobject_cast<Tfrm_cghzbcx*>(d)) {
                dialog->dateFrom->setDate(QDate(2026, 1, 1));
                // Only the start date is set; the end date stays as the dialog filled it.
                dialog->BitBtn1Click();
            } else if (auto* print = qobject_cast<Tfrm_printform*>(d)) {
                QTest::mouseClick(print->BitBtn4, Qt::LeftButton);  // 预览
            } else if (cls == "ReportPreview") {
                // The export action is found by its text. If no action matched, nothing would be
                // clicked and the flow would look the same, but the PDF size check would fail.
                for (QToolBar* bar : d->findChildren<QToolBar*>())
                    for (QAction* action : bar->actions())
                        if (action->text() == "导出PDF")
                            QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
            }
            return 0;
        });
        WindowRegistry::instance<Tfrm_main>()->MenuClick("N3");
        // Restored before the checks, since a failing one returns at once and would leave a hook
        // that refers to the local pdf path.
        FileDialogs::setHook(previousFiles);

        QCOMPARE(flow, QStringList({"Tfrm_cghzb", "Tfrm_cghzbcx", "Tfrm_cgmxb", "Tfrm_printform", "ReportPreview"}));
        QVERIFY(goods > 1);
        QVERIFY(!detailGoods.isEmpty());
        // Several purchase lines of one goods shrink to a single entry, which must be the goods
        // that was double-clicked.
        detailGoods.removeDuplicates();
        QCOMPARE(detailGoods, QStringList{secondGoods});
        // QFileInfo reports size 0 for a file that does not exist, so this covers a PDF never
        // written as well as an empty one.
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(messages.texts(), QStringList());
        if (!pictures.isEmpty()) {
            // The conversion has to happen here because the PDF goes away with the temporary
            // folder when the test ends. It takes the first page only, and pdftoppm is needed only
            // when pictures are asked for.
            QProcess pdftoppm;
            pdftoppm.start("pdftoppm", {"-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile", pdf,
                                        QDir(pictures).filePath("purchase-summary-print")});
            QVERIFY(pdftoppm.waitForFinished(30000));
            QCOMPARE(pdftoppm.exitCode(), 0);
        }
    }
};

LC_TEST(ReportsOnScreenTest)
#include "ReportsOnScreenTest.moc"

/*
 * Plays a user working through the sales reports and checks what each window holds on the way.
 * Menu clicks, keys and button clicks open modal dialogs; a driver callback receives each one,
 * notes its class in a flow list and acts according to its type. An action inside one dialog may
 * open the next, so the callback is entered again before the outer call has returned. Values
 * wanted later are kept in locals captured by reference and compared once the opening call is
 * back, together with the flow and the messages shown.
 */
#include "ButtonEnterKey.h"
#include "DemoData.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Query.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_main.h"
#include "Tfrm_spxsmlb.h"
#include "Tfrm_spxsmlbcx.h"
#include "Tfrm_xsd.h"
#include "Tfrm_xshzb.h"
#include "Tfrm_xshzbcx.h"
#include "Tfrm_xsmxb.h"
#include "Tfrm_yshzb.h"
#include "Tfrm_yshzbcx.h"
#include "Tfrm_ysmxb.h"
#include "Tfrm_ysmxbcx.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

// The sales reports used through the screen on the demo account set: the receivables summary asked
// for by keyboard, walked and drilled down with Enter to a customer's statement and on to the
// delivery of one of its rows; the sales summary drilled down to one goods' lines; the margin
// report. Runs offscreen with the tests; when LANCHUAN_SCREENSHOTS names a folder it runs under a
// display of its own and leaves pictures of the three reports there:
//   xvfb-run -a -s "-screen 0 1366x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_sales SalesReportsOnScreenTest

namespace {
// Lets pending layout and painting finish. Only when pictures are taken does it also wait for the
// window to be exposed and active, because a real display shows windows with a delay.
void settle(QWidget* w)
{
    if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS")) {
        QTest::qWaitForWindowExposed(w);
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
    }
    QTest::qWait(50);
}

// Sends one key and then runs the queued events, so the caller's next line already sees their
// effect.
void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(w, k, modifiers);
    QCoreApplication::processEvents();
}

// Types a date as eight digits without separators. The year section is selected first, and the
// edit moves on by itself when a section is full: "20260101" fills 2026, then 01, then 01. This
// needs a display format that starts with the year.
void typeDate(QDateEdit* edit, const QString& date)
{
    edit->setFocus();
    key(edit, Qt::Key_Home);
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(edit, date);
    QCoreApplication::processEvents();
}

// Steps down with the arrow key until the current row passes the test, and leaves the grid on that
// row. The search begins at the current row, not at the top, so a caller who has moved the row
// must go back first. The count bounds the loop: without a match it returns false instead of
// pressing Down forever.
bool walkTo(Grid* grid, const std::function<bool(Query*)>& test)
{
    Query* rows = grid->dataSet();
    if (!rows->isActive())
        return false;
    grid->setFocus();
    for (int i = 0; i <= rows->recordCount(); ++i) {
        if (test(rows))
            return true;
        key(grid, Qt::Key_Down);
    }
    return false;
}

// Collects one field of all rows as text, addressing the rows by index rather than stepping
// through them.
QStringList column(Query* q, const char* field)
{
    QStringList values;
    for (int r = 0; r < q->recordCount(); ++r)
        values << Query::valueToString(q->valueAt(r, q->fieldIndex(QLatin1String(field))));
    return values;
}

// Does nothing unless a picture folder is set. A failed save marks the test as failed, but QVERIFY
// leaves only this function and the caller carries on.
void savePicture(QWidget* w, const QString& name)
{
    const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
    if (!pictures.isEmpty())
        QVERIFY(w->grab().save(QDir(pictures).filePath(name)));
}
} // namespace

class SalesReportsOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Installed before the first case, since that one presses Return on a focused button and
    // expects it to act as a click.
    void initTestCase() { ButtonEnterKey::install(); }

    void receivablesDrilledDownToTheDelivery()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        QStringList flow;
        QString customer, ledgerRow, delivery;
        // The start values differ on purpose: if a branch below were never reached, -1 against 0,
        // or -1 against -1 + 123, would still fail the comparisons at the end.
        double summaryClosing = 0, ledgerClosing = -1, rerunClosing = -1;
        int ledgerRows = 0, rerunRows = 0;
        Tfrm_ysmxb* statement = nullptr;

        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            settle(d);
            if (auto* summary = qobject_cast<Tfrm_yshzb*>(d)) {
                summary->ToolButton2->setFocus();
                // Opens the criteria dialog, which is handled by the next branch while this key
                // press is still running. When it returns, the summary has its rows.
                key(summary->ToolButton2, Qt::Key_Return);  // 查询
                settle(summary);
                savePicture(summary, "receivable-summary.png");
                // The first customer with deliveries and money in the year, reached with the arrow key.
                QVERIFY(walkTo(summary->DBGridEh1, [](Query* r) {
                    return !r->str("wlid").isEmpty() && r->field("yszj").asFloat() > 0 && r->field("ysjs").asFloat() != 0;
                }));
                // Kept for the delivery stored further down, which has to belong to this same
                // customer.
                customer = summary->result()->str("wlid");
                summaryClosing = summary->result()->field("ysye").asFloat();
                key(summary->DBGridEh1, Qt::Key_Return);  // 明细
            } else if (auto* dialog = qobject_cast<Tfrm_yshzbcx*>(d)) {
                typeDate(dialog->dateFrom, "20260101");
                key(dialog->dateFrom, Qt::Key_Tab);
                typeDate(dialog->dateTo, "20261231");
                key(dialog->dateTo, Qt::Key_Tab);
                QCOMPARE(dialog->fromDate(), QDate(2026, 1, 1));
                // Two Tabs lead from the first date over the second to the customer field, so this
                // also fixes the tab order of the dialog.
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->gys));
                QCOMPARE(dialog->gys->objectName(), QStringLiteral("kh"));
                // The customer field is left empty, which asks for every customer.
                key(dialog->gys, Qt::Key_Return);  // 确定
            } else if (auto* ledger = qobject_cast<Tfrm_ysmxb*>(d)) {
                Query* rows = ledger->result();
                // The closing balance stands in the last row. Reading it moves the current row,
                // hence the first() before walkTo, which only searches downwards.
                QVERIFY(rows->last());
                ledgerClosing = rows->field("ysye").asFloat();
                rows->first();
                QVERIFY(walkTo(ledger->DBGridEh1, [](Query* r) { return r->str("djlx") == "销售出库单"; }));
                ledgerRow = rows->str("dh");
                ledgerRows = rows->recordCount();
                statement = ledger;
                // On screen, as the document's window closes over it.
                ledger->show();
                // Returns only after the delivery window has been opened, handled by the last
                // branch and closed again.
                key(ledger->DBGridEh1, Qt::Key_Return);  // 明细
                // Closing the delivery ran the statement again with its own criteria.
                rerunRows = rows->recordCount();
                QVERIFY(rows->last());
                rerunClosing = rows->field("ysye").asFloat();
                ledger->hide();
            } else if (auto* w = qobject_cast<Tfrm_xsd*>(d)) {
                delivery = w->config().header->str("dh");
                // Another workstation stores a delivery for the customer while this one is open.
                set.db().exec("insert into ywhz (djlx, dh, rq, wlid, wldw, je) values ('10', 'XS2026069999',"
                              " '2026-06-30', :wlid, '别名', 123)",
                              {{"wlid", customer}});
                // The new delivery must be stored before this close, because closing is what makes
                // the statement run again.
                w->close();
            }
        };
        // The callback has to return a value, while QVERIFY and QCOMPARE leave a function with a
        // plain return. The checks therefore sit in the void lambda and this wrapper supplies the
        // 0. The other cases do the same.
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        // Comes back when the whole chain of dialogs has closed; the captured values are complete
        // only from here on.
        WindowRegistry::instance<Tfrm_main>()->MenuClick("N57");

        QCOMPARE(flow, QStringList({"Tfrm_yshzb", "Tfrm_yshzbcx", "Tfrm_ysmxb", "Tfrm_xsd"}));
        QVERIFY(!customer.isEmpty());
        QCOMPARE(ledgerClosing, summaryClosing);
        QVERIFY(!ledgerRow.isEmpty());
        QCOMPARE(delivery, ledgerRow);
        QVERIFY(statement);
        // The delivery added meanwhile carries the customer's code but another name (别名). One more
        // row and 123 more in the balance show that the statement goes by the code.
        QCOMPARE(rerunRows, ledgerRows + 1);
        QCOMPARE(rerunClosing, ledgerClosing + 123);
        QCOMPARE(messages.texts(), QStringList());
    }

    // The customer dialogs: a from-date before the opening date is raised; the statement refuses an
    // empty customer and stays open, the summary takes it for every customer; clearing the name
    // forgets the picked code.
    void customerDialogs()
    {
        TestAccountSet set;
        LoadSystemSettings();
        // Puts the opening date after the from-date of 2025-06-01 entered below, so that
        // confirming has to raise it to 2026-01-01.
        G.OpeningDate = QStringLiteral("2026-01-01");
        MessageRecorder messages;
        QStringList flow;
        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            if (auto* dialog = qobject_cast<Tfrm_ysmxbcx*>(d)) {
                QCOMPARE(dialog->gys1->objectName(), QStringLiteral("kh1"));
                dialog->dateFrom->setDate(QDate(2025, 6, 1));
                // Confirmed without a customer: the date is raised, the message appears and the
                // dialog is still there for the steps that follow.
                dialog->BitBtn1Click();
                QCOMPARE(dialog->fromDate(), QDate(2026, 1, 1));
                dialog->gys->setText(QStringLiteral("客户甲"));
                dialog->gys1->setText(QStringLiteral("K1"));
                // Shortening the name keeps the picked code K1; only an empty name drops it.
                dialog->gys->setText(QStringLiteral("客户"));
                QCOMPARE(dialog->supplierCode(), QStringLiteral("K1"));
                dialog->gys->clear();
                QCOMPARE(dialog->supplierCode(), QString());
                // Leaves without running the statement, which is why its window has no rows at the
                // end.
                dialog->BitBtn2Click();
            } else if (auto* dialog = qobject_cast<Tfrm_yshzbcx*>(d)) {
                dialog->BitBtn1Click();
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        WindowRegistry::open(QStringLiteral("Tfrm_ysmxbcx"));
        WindowRegistry::open(QStringLiteral("Tfrm_yshzbcx"));
        QCOMPARE(flow, QStringList({"Tfrm_ysmxbcx", "Tfrm_yshzbcx"}));
        QVERIFY(!WindowRegistry::instance<Tfrm_ysmxb>()->hasRows());
        QCOMPARE(messages.texts(), QStringList({"请先选择客户！"}));
        // This case stores no documents, so the total row is the one the summary stands on.
        QCOMPARE(WindowRegistry::instance<Tfrm_yshzb>()->result()->str("wldw"), QStringLiteral("合计"));
    }

    void salesSummaryDrilledDown()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        QStringList flow, detailGoods;
        QString secondGoods;
        int goods = 0;
        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            if (auto* summary = qobject_cast<Tfrm_xshzb*>(d)) {
                summary->resize(1350, 560);
                settle(summary);
                summary->ToolButton2Click();  // 查询
                goods = summary->result()->recordCount();
                // value(1) yields an empty string if there is no second row; the check on the row
                // count after the run then reports it.
                secondGoods = column(summary->result(), "bh").value(1);
                settle(summary);
                savePicture(summary, "sales-summary.png");
                // The second row, counted from 0, is chosen so that a drill-down that always took
                // the first goods would be noticed.
                summary->result()->setRow(1);
                summary->ToolButton4Click();  // 明细
            } else if (auto* dialog = qobject_cast<Tfrm_xshzbcx*>(d)) {
                dialog->dateFrom->setDate(QDate(2026, 1, 1));
                dialog->BitBtn1Click();
            } else if (auto* detail = qobject_cast<Tfrm_xsmxb*>(d)) {
                detailGoods = column(detail->result(), "bh");
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        WindowRegistry::instance<Tfrm_main>()->MenuClick("N7");
        QCOMPARE(flow, QStringList({"Tfrm_xshzb", "Tfrm_xshzbcx", "Tfrm_xsmxb"}));
        QVERIFY(goods > 1);
        // The detail has one row per document line, so a goods code may repeat. Reduced to
        // distinct codes, exactly the selected one must remain; an empty detail fails too.
        detailGoods.removeDuplicates();
        QCOMPARE(detailGoods, QStringList{secondGoods});
        QCOMPARE(messages.texts(), QStringList());
    }

    void marginOfTheYear()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        QStringList flow, numbers;
        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            if (auto* report = qobject_cast<Tfrm_spxsmlb*>(d)) {
                report->resize(1350, 560);
                settle(report);
                report->ToolButton2Click();  // 查询
                // Here the document number column also carries the label of the total row, 合计,
                // expected last.
                numbers = column(report->result(), "dh");
                // The picture shows the amounts, the cost and the margin at the right end of the rows.
                QScrollBar* across = report->DBGridEh1->horizontalScrollBar();
                across->setValue(across->maximum());
                settle(report);
                savePicture(report, "sales-margin.png");
            } else if (auto* dialog = qobject_cast<Tfrm_spxsmlbcx*>(d)) {
                dialog->dateFrom->setDate(QDate(2026, 1, 1));
                dialog->dateTo->setDate(QDate(2026, 12, 31));
                dialog->BitBtn1Click();
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        WindowRegistry::instance<Tfrm_main>()->MenuClick("N110");
        QCOMPARE(flow, QStringList({"Tfrm_spxsmlb", "Tfrm_spxsmlbcx"}));
        // More than two rows means at least two besides the total.
        QVERIFY(numbers.size() > 2);
        QCOMPARE(numbers.last(), QStringLiteral("合计"));
        QCOMPARE(messages.texts(), QStringList());
    }
};

LC_TEST(SalesReportsOnScreenTest)
#include "SalesReportsOnScreenTest.moc"

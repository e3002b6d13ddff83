#include "DemoData.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Query.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_main.h"
#include "Tfrm_qtsrd.h"
#include "Tfrm_szhzb.h"
#include "Tfrm_szhzbcx.h"
#include "Tfrm_szmxb.h"
#include "Tfrm_szmxbcx.h"
#include "WindowRegistry.h"
#include "ButtonEnterKey.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>

// The account reports on the demo account set by keyboard alone: the summary asked for from the
// menu, walked and drilled down with Enter to an account's statement and on to the income document
// of one of its rows; the statement asked for from its own dialog with the account chosen by the
// arrow key. When LANCHUAN_SCREENSHOTS names a folder it runs under a display of its own and leaves
// pictures of the summary and the statement there:
//   xvfb-run -a -s "-screen 0 1366x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_cashretail AccountOnScreenTest
namespace {
void settle(QWidget* w)
{
    if (!qEnvironmentVariableIsEmpty("LANCHUAN_SCREENSHOTS")) {
        QTest::qWaitForWindowExposed(w);
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
    }
    QTest::qWait(50);
}

void key(QWidget* w, Qt::Key k)
{
    QTest::keyClick(w, k);
    QCoreApplication::processEvents();
}

void typeDate(QDateEdit* edit, const QString& date)
{
    edit->setFocus();
    key(edit, Qt::Key_Home);
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(edit, date);
    QCoreApplication::processEvents();
}

// Down the grid with the arrow key until the row satisfies the test; false at the end.
bool walkTo(Grid* grid, const std::function<bool(Query*)>& test)
{
    Query* rows = grid->dataSet();
    grid->setFocus();
    for (int i = 0; i <= rows->recordCount(); ++i) {
        if (test(rows))
            return true;
        key(grid, Qt::Key_Down);
    }
    return false;
}

void savePicture(QWidget* w, const QString& name)
{
    const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
    if (!pictures.isEmpty())
        QVERIFY(w->grab().save(QDir(pictures).filePath(name)));
}
} // namespace

class AccountOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ButtonEnterKey::install(); }

    void summaryDrilledDownToTheIncomeDocument()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        QStringList flow;
        QString account, ledgerRow, document;
        double summaryClosing = 0, ledgerClosing = -1;

        const auto drive = [&](QDialog* d) {
            flow << d->metaObject()->className();
            settle(d);
            if (auto* summary = qobject_cast<Tfrm_szhzb*>(d)) {
                summary->ToolButton2->setFocus();
                key(summary->ToolButton2, Qt::Key_Return);  // 查询
                // The first account with other income in the year.
                [&] {
                    QVERIFY(walkTo(summary->DBGridEh1, [&](Query* r) {
                        return !r->str("yhzhid").isEmpty()
                               && set.db()
                                          .scalar("select count(*) from ywhz where djlx = '20' and yhzhid = :a",
                                                  {{"a", r->str("yhzhid")}})
                                          .toInt()
                                      > 0;
                    }));
                }();
                account = summary->result()->str("yhzhid");
                summaryClosing = summary->result()->field("qmye").asFloat();
                savePicture(summary, "account-summary.png");
                key(summary->DBGridEh1, Qt::Key_Return);  // 明细
            } else if (auto* dialog = qobject_cast<Tfrm_szhzbcx*>(d)) {
                typeDate(dialog->dateFrom, "20260101");
                key(dialog->dateFrom, Qt::Key_Tab);
                typeDate(dialog->dateTo, "20261231");
                key(dialog->dateTo, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->accountNameBox));
                key(QApplication::focusWidget(), Qt::Key_Return);  // 确定, every account
            } else if (auto* ledger = qobject_cast<Tfrm_szmxb*>(d)) {
                if (!document.isEmpty())
                    return;
                settle(ledger);
                Query* rows = ledger->result();
                rows->last();
                ledgerClosing = rows->field("ye").asFloat();
                rows->first();
                savePicture(ledger, "account-ledger.png");
                [&] { QVERIFY(walkTo(ledger->DBGridEh1, [](Query* r) { return r->str("djlx") == "20"; })); }();
                ledgerRow = rows->str("dh");
                key(ledger->DBGridEh1, Qt::Key_Return);  // 明细
            } else if (auto* w = qobject_cast<Tfrm_qtsrd*>(d)) {
                document = w->config().header->str("dh");
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        WindowRegistry::instance<Tfrm_main>()->MenuClick("N78");

        QCOMPARE(flow, QStringList({"Tfrm_szhzb", "Tfrm_szhzbcx", "Tfrm_szmxb", "Tfrm_qtsrd"}));
        QVERIFY(!account.isEmpty());
        QCOMPARE(G.LedgerAccountId, account);
        QCOMPARE(ledgerClosing, summaryClosing);
        QVERIFY(!ledgerRow.isEmpty());
        QCOMPARE(document, ledgerRow);
        QCOMPARE(messages.texts(), QStringList());
    }

    // The statement's dialog by keys: the dates typed, the first account chosen with the arrow key,
    // Enter to 确定.
    void statementByKeys()
    {
        TestAccountSet set;
        DemoData::runAll(set.db());
        LoadSystemSettings();
        MessageRecorder messages;
        QString first;
        const auto drive = [&](QDialog* d) {
            settle(d);
            if (auto* ledger = qobject_cast<Tfrm_szmxb*>(d)) {
                ledger->ToolButton2->setFocus();
                key(ledger->ToolButton2, Qt::Key_Return);  // 查询
            } else if (auto* dialog = qobject_cast<Tfrm_szmxbcx*>(d)) {
                typeDate(dialog->dateFrom, "20260101");
                key(dialog->dateFrom, Qt::Key_Tab);
                key(dialog->dateTo, Qt::Key_Tab);
                key(dialog->accountNameBox, Qt::Key_Down);
                first = dialog->accountNameBox->currentText();
                key(dialog->accountNameBox, Qt::Key_Return);  // 确定
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        WindowRegistry::instance<Tfrm_main>()->MenuClick("N79");
        QVERIFY(!first.isEmpty());
        QCOMPARE(G.LedgerAccountId, set.db().scalar("select bh from yhzh where mc = :mc", {{"mc", first}}).toString());
        QCOMPARE(G.LedgerDateFrom, QStringLiteral("2026-01-01"));
        QCOMPARE(messages.texts(), QStringList());
    }
};

LC_TEST(AccountOnScreenTest)
#include "AccountOnScreenTest.moc"

/*
 * Drives the account statement, the account summary and the item summary through their windows and
 * query dialogs. A test stores documents, installs a ModalDriver and clicks a toolbar button; the
 * driver's callback then acts on each dialog as it opens, and the results are read from the
 * report's row set and the global G. The driver must exist before the click, because the dialogs
 * are answered while the click is still running.
 */
#include "CashFixture.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_qtsrd.h"
#include "Tfrm_szhzb.h"
#include "Tfrm_szhzbcx.h"
#include "Tfrm_szmxb.h"
#include "Tfrm_szmxbcx.h"
#include "Tfrm_szxmhzb.h"
#include "Tfrm_szxmhzbcx.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>

LC_BOTH_BACKENDS

using namespace CashFixture;

namespace {
// A header of a money document.
void addDocument(Database& db, const QString& kind, const QString& number, const QString& date, const QString& account,
                 double amount)
{
    // The name is looked up from the code, so the account must already be in yhzh. Only je is
    // filled, which is the amount that counts for the kinds used here: 04, 20 and 21.
    db.exec("insert into ywhz (djlx, dh, rq, yhzhid, yhzh, je) values (:kind, :dh, :rq, :a,"
            " (select mc from yhzh where bh = :a), :je)",
            {{"kind", kind}, {"dh", number}, {"rq", date}, {"a", account}, {"je", amount}});
}

// An item line of an income (20) or expense (21) document.
void addItemLine(Database& db, const QString& kind, const QString& number, const QString& item, const QString& name,
                 double amount)
{
    // Any kind other than 20 is labelled 其他支出, so pass only 20 or 21.
    db.exec("insert into ywmx (djlx, dh, djlxmc, bh, mc, je) values (:kind, :dh, :kn, :bh, :mc, :je)",
            {{"kind", kind}, {"dh", number}, {"kn", kind == "20" ? QStringLiteral("其他收入") : QStringLiteral("其他支出")},
             {"bh", item}, {"mc", name}, {"je", amount}});
}

void choose(QComboBox* box, const QString& text)
{
    // findText gives -1 for a text that is not in the list, which leaves no current item;
    // setEditText then still puts the text into an editable box, as if it had been typed.
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

// One field of every row.
QStringList column(Query* q, const char* a, const char* b = nullptr, const char* c = nullptr)
{
    // Rows are read by index and the loop does not step the cursor, which matters to callers that
    // press 明细 on the current row afterwards.
    QStringList values;
    for (int r = 0; r < q->recordCount(); ++r) {
        QStringList parts;
        for (const char* f : {a, b, c})
            if (f)
                parts << Query::valueToString(q->valueAt(r, q->fieldIndex(QLatin1String(f))));
        values << parts.join('|');
    }
    return values;
}
} // namespace

class AccountReportsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // The statement's dialog: a blank account is refused and nothing is kept or run; a from-date
    // before the opening date is raised, and the raised date is what the statement keeps.
    void statementDialog()
    {
        TestAccountSet set;
        addMasters(set.db());
        addDocument(set.db(), "20", "SR1", "2026-03-02", "02", 120);
        addDocument(set.db(), "21", "ZC1", "2026-12-05", "02", 20);
        MessageRecorder messages;
        // A marker value: if the refused dialog wrote to the global state, the check for "kept"
        // would fail.
        G.LedgerAccountId = QStringLiteral("kept");
        auto* dialog = WindowRegistry::instance<Tfrm_szmxbcx>();
        auto* statement = WindowRegistry::instance<Tfrm_szmxb>();
        // QCOMPARE and QVERIFY return from the enclosing function without a value when they fail,
        // so they need a void lambda. The driver's callback has to return an int and therefore
        // only wraps this one.
        const auto drive = [&](QDialog* d) {
            if (d == dialog) {
                dialog->dateFrom->setDate(QDate(2025, 6, 1));
                dialog->BitBtn1Click();
                QCOMPARE(messages.texts(), QStringList({"银行帐户不能为空！"}));
                QCOMPARE(G.LedgerAccountId, QStringLiteral("kept"));
                // Checked while the dialog is still open, between the refused attempt and the
                // valid one.
                QVERIFY(!statement->hasRows());
                choose(dialog->accountNameBox, "工商银行");
                dialog->BitBtn1Click();
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        statement->ToolButton2Click();
        QCOMPARE(G.LedgerAccountId, QStringLiteral("02"));
        // The 2025-06-01 typed in the dialog has become the opening date. The to-date was not
        // touched and is the dialog's own preset.
        QCOMPARE(G.LedgerDateFrom, QStringLiteral("2026-01-01"));
        QCOMPARE(G.LedgerDateTo, QStringLiteral("2026-12-31"));
        // 0 + 120 = 120 after the income, then 120 - 20 = 100 after the expense, which the total
        // row repeats.
        QCOMPARE(column(statement->result(), "zy", "ye"),
                 QStringList({"上期结余|0", "其他收入|120", "其他支出|100", "合计|100"}));
        QCOMPARE(messages.texts(), QStringList({"银行帐户不能为空！"}));
    }

    // The summary's dialog keeps its own values; 明细 on an account opens its statement over the
    // summary's dates, on the 合计 row a statement of no account; 明细 on the statement's opening
    // row opens nothing, on a document's row its window on that document.
    void summaryDrilledDown()
    {
        TestAccountSet set;
        addMasters(set.db());
        addDocument(set.db(), "04", "QC1", "2026-01-01", "01", 500);
        addDocument(set.db(), "20", "SR1", "2026-12-02", "01", 120);
        // Only SR1 gets an item line, because it is the one document whose window is opened and
        // read below.
        addItemLine(set.db(), "20", "SR1", "0101", "租金收入", 120);
        addDocument(set.db(), "21", "ZC1", "2026-11-05", "02", 20);
        QStringList shown;
        QStringList statements;
        QString openedDocument;
        auto* summary = WindowRegistry::instance<Tfrm_szhzb>();
        auto* statement = WindowRegistry::instance<Tfrm_szmxb>();
        const auto drive = [&](QDialog* d) {
            shown << d->metaObject()->className();
            if (auto* dialog = qobject_cast<Tfrm_szhzbcx*>(d)) {
                dialog->dateFrom->setDate(QDate(2025, 12, 1));
                dialog->BitBtn1Click();
            } else if (d == statement) {
                statements << column(statement->result(), "zy", "ye").join(',');
                // The statement opened from the 合计 row has just its opening and total rows, so
                // this drills down only from the statement of account 01.
                if (statement->result()->recordCount() > 2) {
                    statement->ToolButton4Click();  // 上期结余: nothing
                    // The first press was on the opening row; the cursor has to be moved to the
                    // document before the second.
                    statement->result()->locate("dh", "SR1");
                    statement->ToolButton4Click();
                }
            } else if (auto* w = qobject_cast<Tfrm_qtsrd*>(d)) {
                openedDocument = w->config().header->str("dh") + "/" + w->config().lines->str("mc");
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        summary->ToolButton2Click();
        QCOMPARE(G.SummaryDateFrom, QStringLiteral("2026-01-01"));
        QCOMPARE(G.SummaryAccountId, QString());
        // Account 01 closes at 500 + 120 = 620 and account 02 at -20, so the total is 600.
        QCOMPARE(column(summary->result(), "yhzhid", "yhzh", "qmye"),
                 QStringList({"01|现金|620", "02|工商银行|-20", "|合计|600"}));
        summary->ToolButton4Click();
        QCOMPARE(G.LedgerAccountId, QStringLiteral("01"));
        QCOMPARE(G.LedgerDateFrom, QStringLiteral("2026-01-01"));
        // The 合计 row has no account code, and it is this empty code that the statement receives.
        summary->result()->last();
        summary->ToolButton4Click();
        QCOMPARE(G.LedgerAccountId, QString());
        // Tfrm_qtsrd appears once although 明细 was pressed twice on the first statement, which
        // shows that the opening row opened nothing.
        QCOMPARE(shown, QStringList({"Tfrm_szhzbcx", "Tfrm_szmxb", "Tfrm_qtsrd", "Tfrm_szmxb"}));
        QCOMPARE(statements, QStringList({"上期结余|500,其他收入|620,合计|620", "上期结余|0,合计|0"}));
        QCOMPARE(openedDocument, QStringLiteral("SR1/租金收入"));
    }

    // The item summary: one row per kind name and item within the dates, filtered by the type and
    // the item's code; amounts of both kinds positive.
    void itemSummary_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("rows");
        // 350 is 300 from SR1 plus 50 from SR2. The 99 of November 30 is missing because the
        // dialog's preset dates, left alone by the test, start later.
        QTest::newRow("every item of both kinds")
            << "" << "" << QStringList{"租金收入|其他收入|350", "利息收入|其他收入|6.5", "房租|其他支出|80"};
        QTest::newRow("expense only") << "其他支出" << "" << QStringList{"房租|其他支出|80"};
        QTest::newRow("one item") << "" << "租金收入" << QStringList{"租金收入|其他收入|350"};
        // The two filters apply together, so an income item under the expense type gives no rows.
        QTest::newRow("an item of the other kind") << "其他支出" << "租金收入" << QStringList{};
    }
    void itemSummary()
    {
        QFETCH(QString, type);
        QFETCH(QString, item);
        QFETCH(QStringList, rows);
        TestAccountSet set;
        addMasters(set.db());
        addDocument(set.db(), "20", "SR1", "2026-12-01", "01", 306.5);
        addItemLine(set.db(), "20", "SR1", "0101", "租金收入", 300);
        addItemLine(set.db(), "20", "SR1", "0102", "利息收入", 6.5);
        addDocument(set.db(), "20", "SR2", "2026-12-31", "02", 50);
        // The same code 0101 under another name: the line must still be added to 租金收入, which shows
        // that grouping and filtering go by code.
        addItemLine(set.db(), "20", "SR2", "0101", "租金", 50);
        addDocument(set.db(), "21", "ZC1", "2026-12-10", "01", 80);
        addItemLine(set.db(), "21", "ZC1", "0201", "房租", 80);
        addDocument(set.db(), "21", "ZC2", "2026-11-30", "01", 99);
        addItemLine(set.db(), "21", "ZC2", "0201", "房租", 99);
        auto* dialog = WindowRegistry::instance<Tfrm_szxmhzbcx>();
        auto* report = WindowRegistry::instance<Tfrm_szxmhzb>();
        const auto drive = [&](QDialog* d) {
            if (d == dialog) {
                // A blank value leaves the box as the dialog opened it, which is the unfiltered
                // case.
                if (!type.isEmpty())
                    choose(dialog->itemTypeBox, type);
                if (!item.isEmpty())
                    choose(dialog->itemNameBox, item);
                dialog->BitBtn1Click();
            }
        };
        ModalDriver driver([&](QDialog* d) {
            drive(d);
            return 0;
        });
        report->ToolButton2Click();
        QCOMPARE(column(report->result(), "szxm", "szlx", "szje"), rows);
    }
};

LC_TEST(AccountReportsTest)
#include "AccountReportsTest.moc"

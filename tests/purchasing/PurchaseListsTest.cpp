/*
 * Drives the five purchasing document lists (orders, receipts, returns, other payments and opening
 * payables) through their windows: new, change, delete, query and batch audit. The table of lists
 * supplies the data rows, and each test takes its entry by index, so one test body covers the
 * different kinds. Documents are stored before the list is reloaded. Answers are queued in a
 * MessageRecorder and a ModalDriver is set up before the click that needs them, because the click
 * opens its dialog and returns only when that is done. Results are read from the messages, the
 * list's header query, the global state G and the database.
 */
#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"
#include "GlobalState.h"
#include "PurchaseFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace PurchaseFixture;

namespace {
// What sets one list apart from the others: the class names of the list and its query dialog, the
// djlx of its documents, the letters their numbers begin with, and the title expected in sjlog
// after a new document.
struct ListKind {
    QString list;
    QString dialog;
    QString kind;
    QString prefix;
    QString logTitle;
};
// The order matters: some data rows name an entry by number, 0 for orders, 1 for receipts, 2 for
// returns and 3 for other payments. A new kind goes at the end, or those rows test the wrong list.
const QList<ListKind> lists{{"Tfrm_cgddlb", "Tfrm_cgddcx", "05", "CD", "进入采购订单"},
                            {"Tfrm_cgdlb", "Tfrm_cgdcx", "06", "CG", "进入采购单"},
                            {"Tfrm_cgthdlb", "Tfrm_cgthdcx", "07", "CT", "进入采购退货单列表"},
                            {"Tfrm_qtfkdlb", "Tfrm_qtfkdcx", "27", "QF", "进入其他付款单"},
                            {"Tfrm_yfqclb", "Tfrm_yfqccx", "03", "YF", "进入应付期初单"}};

DocumentListWindow* listOf(const QString& className)
{
    // The registry is asked by class name; the cast gives null if that window is not a
    // DocumentListWindow.
    return qobject_cast<DocumentListWindow*>(WindowRegistry::window(className));
}

// Documents of the kind: X1 mine, X2 mine and audited, X3 another maker's, X4 from November,
// X5 from before the opening date; suppliers with and without a quote in their names.
void addDocuments(Database& db, const QString& kind)
{
    // The tests lean on these details: only X1 and X3 have "-01" in their numbers, only X1 has the
    // supplier with a quote, only X2 is audited, and by someone other than the operator.
    db.exec("insert into ywhz (dh, djlx, rq, zdr, sh, shr, wlid, wldw, bm) values"
            " ('X1-01', :k, '2026-12-01', '系统管理员', 0, '', 'G2', 'O''Brien 配件行', '采购部'),"
            " ('X2-02', :k, '2026-12-02', '系统管理员', 1, '别人', 'G1', '供货公司', '采购部'),"
            " ('X3-01', :k, '2026-12-03', '别人', 0, '', 'G1', '供货公司', '仓储部'),"
            " ('X4-04', :k, '2026-11-20', '系统管理员', 0, '', 'G1', '供货公司', '采购部'),"
            " ('X5-05', :k, '2025-12-20', '系统管理员', 0, '', 'G1', '供货公司', '采购部')",
            {{"k", kind}});
    // Only X1 gets a line; the "order executed" row needs it, since its setup updates dhsl on X1's
    // line.
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl) values ('X1-01', :k, 'A1', '机油', 1)", {{"k", kind}});
}

// Reads by row index, so the query's current row stays where it is, and returns the numbers in the
// query's order, which the query tests compare as well.
QStringList numbersIn(Query* q)
{
    QStringList found;
    for (int r = 0; r < q->recordCount(); ++r)
        found << Query::valueToString(q->valueAt(r, q->fieldIndex("dh")));
    return found;
}
} // namespace

// Every test builds its own account set, so a document deleted or audited in one data row is not
// missing or changed in the next.
class PurchaseListsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void newDocumentFromTheList_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < lists.size(); ++i)
            QTest::newRow(qPrintable(lists.at(i).list)) << i;
    }
    void newDocumentFromTheList()
    {
        QFETCH(int, index);
        const ListKind& k = lists.at(index);
        TestAccountSet set;
        auto* list = listOf(k.list);
        list->reload();
        QList<DocumentWindow::EditState> states;
        // Runs while the document window is open, which is the moment to read its state; the
        // checks after the click then see what was recorded.
        ModalDriver driver([&](QDialog* d) {
            states << qobject_cast<DocumentWindow*>(d)->editState();
            return 0;
        });
        list->ToolButton1Click();
        // Exactly one window is expected, the list's own document window.
        QCOMPARE(driver.shown(), QStringList{list->documentWindow()->metaObject()->className()});
        QCOMPARE(states, QList<DocumentWindow::EditState>{DocumentWindow::EditState::New});
        Query* h = list->config().header;
        // Prefix, year, month and a four-digit counter: the first order of December 2026 is
        // CD2026120001. No documents were added here, so the counter starts at 0001.
        QCOMPARE(h->str("dh"), k.prefix + "2026120001");
        QCOMPARE(G.CurrentDocNo, k.prefix + "2026120001");
        // A new document carries its kind, the working date 2026-12-15 and the operator's name and
        // code, for an order "05|2026-12-15|系统管理员|001".
        QCOMPARE(h->str("djlx") + "|" + h->str("rq") + "|" + h->str("zdr") + "|" + h->str("zdrid"),
                 k.kind + "|2026-12-15|系统管理员|001");
        QCOMPARE(set.db().scalar("select title from sjlog").toString(), k.logTitle);
    }

    // 修改 of an audited document says so and opens it for viewing; 删除 refuses it; the follow-up
    // tests of the kinds that have one refuse both.
    void changeAndDeleteFromTheList_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("messages");  // 修改, then 删除 (answered Yes)
        QTest::addColumn<int>("opened");            // -1 not opened, else the window's state
        // Held as int so that -1 can stand for a window that never opens, which the enum has no
        // value for.
        const int browse = int(DocumentWindow::EditState::Browse);
        const int edit = int(DocumentWindow::EditState::Edit);
        for (int i = 0; i < lists.size(); ++i) {
            const QString name = lists.at(i).list;
            // The two refusals differ in what follows: an audited document still opens, for
            // viewing only, while another maker's does not open at all.
            QTest::newRow(qPrintable(name + " audited"))
                << i << "X2-02" << "" << QStringList{"单据已审核不能修改，请先取消审核！", "单据已审核，不能删除！"} << browse;
            QTest::newRow(qPrintable(name + " other maker"))
                << i << "X3-01" << "" << QStringList{"不能修改别人填制的单据！", "不能删除别人填制的单据！"} << -1;
        }
        // A payment line alone, with no payment header, is enough to count as settlement: what
        // matters is that its cgdh names the document.
        const QString paid = "insert into ywmx (dh, djlx, cgdh) values ('FK2026120001', '08', 'X1-01')";
        QTest::newRow("order executed") << 0 << "X1-01" << "update ywmx set dhsl = 1 where dh = 'X1-01'"
                                        << QStringList{"单据已被执行，不能修改！", "单据已被执行，不能删除！"} << -1;
        QTest::newRow("receipt settled") << 1 << "X1-01" << paid
                                         << QStringList{"单据已被结算，不能修改！", "单据已被结算，不能删除！"} << -1;
        QTest::newRow("return settled") << 2 << "X1-01" << paid
                                        << QStringList{"单据已被结算，不能修改！", "单据已被结算，不能修改！"} << -1;
        // Nothing settles an other payment: it opens for a change, and goes.
        QTest::newRow("other payment named by a payment line") << 3 << "X1-01" << paid
                                                               << QStringList{"是否确认删除！"} << edit;
    }
    void changeAndDeleteFromTheList()
    {
        QFETCH(int, index);
        QFETCH(QString, number);
        QFETCH(QString, setup);
        QFETCH(QStringList, messages);
        QFETCH(int, opened);
        const ListKind& k = lists.at(index);
        TestAccountSet set;
        addDocuments(set.db(), k.kind);
        // The setup runs after the documents are stored, since it may update one of their lines,
        // and before the reload, so the list is filled from the final data.
        if (!setup.isEmpty())
            set.db().exec(setup);
        auto* list = listOf(k.list);
        list->reload();
        QVERIFY(list->config().header->locate("dh", number));
        MessageRecorder recorder;
        QList<int> states;
        ModalDriver driver([&](QDialog* d) {
            auto* w = qobject_cast<DocumentWindow*>(d);
            states << int(w->editState());
            // Leaves as an operator does: a change is abandoned.
            recorder.queue(Messages::Answer::Yes);
            // In the Edit state closing asks whether to abandon the change, and the Yes queued
            // above answers it. Viewing has nothing to abandon.
            w->close();
            return 0;
        });
        list->ToolButton3Click();
        recorder.queue(Messages::Answer::Yes);
        // Located again because the row must be the right one for the delete, whatever opening and
        // closing the document window did to the list.
        QVERIFY(list->config().header->locate("dh", number));
        list->ToolButton2Click();
        QStringList texts = recorder.texts();
        // This question comes from leaving the window, not from the rules under test, and only
        // some rows raise it; without it the texts compare directly with the expected ones.
        texts.removeAll("是否中止修改并退出！");
        QCOMPARE(texts, messages);
        QCOMPARE(states, opened < 0 ? QList<int>{} : QList<int>{opened});
        // The confirmation is expected only where nothing forbids the delete, so its presence in
        // the row also tells whether the document should be gone.
        const bool gone = messages.contains("是否确认删除！");
        QCOMPARE(count(set.db(), "select count(*) from ywhz where dh = :dh", {{"dh", number}}), gone ? 0 : 1);
    }

    // The query dialogs: period, number, department, maker, audit state and supplier, every text
    // bound as typed (quotes included); the opening-payable dialog keeps a from-date before the
    // opening date and the order dialog has no audit state.
    void queryDialogs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("found");
        for (int i = 0; i < lists.size(); ++i) {
            const QString name = lists.at(i).dialog;
            // Only the opening-payable list reaches back before the opening date, so only there is
            // X5 of 2025-12-20 found.
            const bool opening = lists.at(i).kind == "03";
            QTest::newRow(qPrintable(name + " period")) << i << "2026-12-01" << "" << "" << "" << ""
                                                        << QStringList{"X1-01", "X2-02", "X3-01"};
            // Found documents are expected by date, not by number: X4 of 2026-11-20 comes before
            // X1 of 2026-12-01.
            QTest::newRow(qPrintable(name + " from before the opening date"))
                << i << "2020-01-01" << "" << "" << "" << ""
                << (opening ? QStringList{"X5-05", "X4-04", "X1-01", "X2-02", "X3-01"}
                            : QStringList{"X4-04", "X1-01", "X2-02", "X3-01"});
            QTest::newRow(qPrintable(name + " number part")) << i << "2026-11-01" << "-01" << "" << "" << ""
                                                             << QStringList{"X1-01", "X3-01"};
            // Typed in lower case against O'Brien, so the match must ignore case on either backend
            // as well as survive the quote.
            QTest::newRow(qPrintable(name + " supplier with a quote")) << i << "2026-11-01" << "" << "o'brien" << "" << ""
                                                                       << QStringList{"X1-01"};
            QTest::newRow(qPrintable(name + " maker")) << i << "2026-11-01" << "" << "" << "别" << ""
                                                       << QStringList{"X3-01"};
            // A lone quote must reach the query as plain text: no number contains one, so the
            // result is empty and not an SQL error.
            QTest::newRow(qPrintable(name + " quote matching nothing")) << i << "2026-11-01" << "'" << "" << "" << ""
                                                                        << QStringList{};
        }
        QTest::newRow("return audited") << 2 << "2026-11-01" << "" << "" << "" << "已审核" << QStringList{"X2-02"};
        // Conditions combine: X2 falls out as audited and X1 for its supplier, which leaves X4 and
        // X3.
        QTest::newRow("return not audited") << 2 << "2026-11-01" << "" << "供货" << "" << "未审核"
                                            << QStringList{"X4-04", "X3-01"};
        QTest::newRow("receipt audited") << 1 << "2026-11-01" << "" << "" << "" << "已审核" << QStringList{"X2-02"};
        QTest::newRow("other payment not audited") << 3 << "2026-11-01" << "" << "" << "系统" << "未审核"
                                                   << QStringList{"X4-04", "X1-01"};
    }
    void queryDialogs()
    {
        QFETCH(int, index);
        QFETCH(QString, from);
        QFETCH(QString, number);
        QFETCH(QString, supplier);
        QFETCH(QString, maker);
        QFETCH(QString, state);
        QFETCH(QStringList, found);
        const ListKind& k = lists.at(index);
        TestAccountSet set;
        addDocuments(set.db(), k.kind);
        auto* list = listOf(k.list);
        list->reload();
        auto* dialog = qobject_cast<DocumentQueryDialog*>(WindowRegistry::window(k.dialog));
        // Nothing is typed yet: the driver calls this when ToolButton4Click opens the dialog,
        // which is the window fetched above.
        ModalDriver driver([&](QDialog*) {
            dialog->DBDateTimeEditEh1->setDate(QDate::fromString(from, Qt::ISODate));
            dialog->numberEdit->setText(number);
            dialog->partnerEdit->setText(supplier);
            dialog->ComboBox3->setEditText(maker);
            // The order dialog has no ComboBox4, so a row for index 0 must leave the state empty.
            if (!state.isEmpty()) {
                dialog->ComboBox4->setCurrentText(state);
                dialog->ComboBox4Change();
            }
            dialog->BitBtn1Click();
            return 1;
        });
        list->ToolButton4Click();
        QCOMPARE(driver.shown(), QStringList{k.dialog});
        QCOMPARE(numbersIn(list->config().header), found);
        // The state chosen in the dialog must not linger in the global filter, where it would
        // narrow a later query.
        QVERIFY(G.AuditFilter.isEmpty());
        const QString shownFrom = dialog->DBDateTimeEditEh1->date().toString(Qt::ISODate);
        // ISO dates compare as text in date order. A from-date of 2020-01-01 is raised to the
        // opening date in the box itself, except for kind 03, where it stays as typed.
        QCOMPARE(shownFrom, from < G.OpeningDate && k.kind != "03" ? G.OpeningDate : from);
    }

    void dialogParticulars()
    {
        TestAccountSet set;
        // The order dialog has no 单据状态 and leaves the global state filter as it stands.
        auto* orders = qobject_cast<DocumentQueryDialog*>(WindowRegistry::window("Tfrm_cgddcx"));
        QVERIFY(!orders->ComboBox4);
        // A value set beforehand shows that the order dialog neither applies nor clears the
        // filter: it must still be "1" after the query has run.
        G.AuditFilter = "1";
        ModalDriver driver([](QDialog* d) {
            qobject_cast<DocumentQueryDialog*>(d)->BitBtn1Click();
            return 1;
        });
        WindowRegistry::open("Tfrm_cgddcx");
        QCOMPARE(G.AuditFilter, QString("1"));
        // The other-payment dialog names its number and supplier boxes edit1 and edit2.
        auto* payments = WindowRegistry::window("Tfrm_qtfkdcx");
        // Found by object name, so renaming these boxes breaks the lookup even if the dialog looks
        // the same.
        QVERIFY(payments->findChild<QLineEdit*>("edit1"));
        QVERIFY(payments->findChild<QLineEdit*>("edit2"));
        for (const char* name : {"Tfrm_cgdcx", "Tfrm_cgthdcx", "Tfrm_yfqccx"})
            QVERIFY(WindowRegistry::window(name)->findChild<QLineEdit*>("gys"));
    }

    // A batch audit of a selection that holds an audited document changes nothing; the same for
    // a batch un-audit and an unaudited one.
    void mixedBatchAuditIsRefused_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < lists.size(); ++i)
            QTest::newRow(qPrintable(lists.at(i).list)) << i;
    }
    void mixedBatchAuditIsRefused()
    {
        QFETCH(int, index);
        const ListKind& k = lists.at(index);
        TestAccountSet set;
        addDocuments(set.db(), k.kind);
        auto* list = listOf(k.list);
        list->reload();
        MessageRecorder messages;
        // Ticks the whole list, the audited X2 included, which makes the selection mixed for the
        // audit and for the un-audit below.
        list->ToolButton6Click();
        messages.queue(Messages::Answer::Yes);
        list->ToolButton8Click();
        messages.queue(Messages::Answer::Yes);
        list->ToolButton9Click();
        // Each batch asks first and checks the selection after the Yes, so question and refusal
        // come in pairs.
        QCOMPARE(messages.texts(), QStringList({"是否确定对选中单据进行审核！", "所选记录中包括已审核单据，请先过滤！",
                                                "是否确定对选中单据进行反审核！", "所选记录中包括未审核单据，请先过滤！"}));
        // Still X2 alone: neither batch got as far as changing part of the selection.
        QCOMPARE(count(set.db(), "select count(*) from ywhz where sh <> 0"), 1);
        // Without the audited one, every ticked document is audited by the operator, whoever made it.
        Query* h = list->config().header;
        QVERIFY(h->locate("dh", "X2-02"));
        // xz is the tick column; clearing it on X2 leaves four unaudited documents selected.
        h->setValue("xz", 0);
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        list->ToolButton8Click();
        QCOMPARE(messages.last(), QString("审核完成！"));
        // X1, X3, X4 and X5. X3 was made by 别人, so the maker rule that blocks change and delete
        // does not apply to auditing.
        QCOMPARE(count(set.db(), "select count(*) from ywhz where sh <> 0 and shr = '系统管理员' and shrid = '001'"), 4);
        // X2 was not ticked, so it keeps its earlier auditor.
        QCOMPARE(set.db().scalar("select shr from ywhz where dh = 'X2-02'").toString(), QString("别人"));
    }
};

LC_TEST(PurchaseListsTest)
#include "PurchaseListsTest.moc"

/*
 * Drives the sales list windows and their query dialogs, and checks the messages, window states
 * and stored rows that result. One table describes the six document kinds and data rows point into
 * it by index, so a test body is shared by the kinds while extra rows cover rules that hold for
 * some of them. A typical run stores documents, reloads the list, clicks a toolbar handler and
 * then reads the list's header query or the database. Answers and modal callbacks have to be in
 * place before the click, because the dialogs run inside it.
 */
#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"
#include "GlobalState.h"
#include "SalesFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

LC_BOTH_BACKENDS

using namespace SalesFixture;

namespace {
struct ListKind {
    QString list;
    QString dialog;
    QString kind;
    QString prefix;
    // Kept as full text because it cannot be built from a pattern: some titles end in 列表 and
    // others do not.
    QString logTitle;
};
// The order of the entries matters: extra data rows name a kind by its position, 0 for the order,
// 1 for the delivery, 2 for the return and 3 for the other receipt. Add new kinds at the end.
const QList<ListKind> lists{{"Tfrm_xsddlb", "Tfrm_xsddcx", "09", "XD", "进入销售订单"},
                            {"Tfrm_xsdlb", "Tfrm_xsdcx", "10", "XS", "进入销售单"},
                            {"Tfrm_xsthdlb", "Tfrm_xsthdcx", "11", "XT", "进入销售退货单列表"},
                            {"Tfrm_qtskdlb", "Tfrm_qtskdcx", "26", "QS", "进入其他收款单"},
                            {"Tfrm_ysqclb", "Tfrm_ysqccx", "02", "YS", "进入应收期初单"},
                            {"Tfrm_xsskdlb", "Tfrm_xsskdcx", "12", "SK", "进入销售收款单"}};

DocumentListWindow* listOf(const QString& className)
{
    return qobject_cast<DocumentListWindow*>(WindowRegistry::window(className));
}

// Documents of the kind: X1 mine, X2 mine and audited, X3 another maker's, X4 from November,
// X5 from before the opening date; customers with and without a quote in their names.
void addDocuments(Database& db, const QString& kind)
{
    // X1-01 alone belongs to K2, the customer the deposit rows book their collection on. Both
    // money columns start at 0, so a refusal over money can only come from a row's own setup
    // statements.
    db.exec("insert into ywhz (dh, djlx, rq, zdr, sh, shr, wlid, wldw, bm, skje, skje2) values"
            " ('X1-01', :k, '2026-12-01', '系统管理员', 0, '', 'K2', 'O''Neil 车行', '销售部', 0, 0),"
            " ('X2-02', :k, '2026-12-02', '系统管理员', 1, '别人', 'K1', '客户甲', '销售部', 0, 0),"
            " ('X3-01', :k, '2026-12-03', '别人', 0, '', 'K1', '客户甲', '仓储部', 0, 0),"
            " ('X4-04', :k, '2026-11-20', '系统管理员', 0, '', 'K1', '客户甲', '销售部', 0, 0),"
            " ('X5-05', :k, '2025-12-20', '系统管理员', 0, '', 'K1', '客户甲', '销售部', 0, 0)",
            {{"k", kind}});
    // Only X1-01 gets a goods line; the other four are bare headers.
    db.exec("insert into ywmx (dh, djlx, bh, mc, sl) values ('X1-01', :k, 'A1', '机油', 1)", {{"k", kind}});
}

// Keeps the order of the query's rows, so comparing the result with a list checks the sorting as
// well as the selection.
QStringList numbersIn(Query* q)
{
    QStringList found;
    for (int r = 0; r < q->recordCount(); ++r)
        found << Query::valueToString(q->valueAt(r, q->fieldIndex("dh")));
    return found;
}
} // namespace

class SalesListsTest : public QObject {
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
        // The state is read while the window is still up. If nothing opened, the list stays empty
        // and the comparison below fails.
        ModalDriver driver([&](QDialog* d) {
            states << qobject_cast<DocumentWindow*>(d)->editState();
            return 0;
        });
        list->ToolButton1Click();
        QCOMPARE(driver.shown(), QStringList{list->documentWindow()->metaObject()->className()});
        QCOMPARE(states, QList<DocumentWindow::EditState>{DocumentWindow::EditState::New});
        Query* h = list->config().header;
        // The first number in a set without documents of the kind: prefix, year and month, then a
        // counter from 0001, so an order gets XD2026120001.
        QCOMPARE(h->str("dh"), k.prefix + "2026120001");
        QCOMPARE(G.CurrentDocNo, k.prefix + "2026120001");
        // The last two columns are joined without a separator: the final "00" is sh 0 followed by
        // xz 0, a new document being neither audited nor ticked.
        QCOMPARE(h->str("djlx") + "|" + h->str("rq") + "|" + h->str("zdr") + "|" + h->str("zdrid") + "|"
                     + h->str("sh") + h->str("xz"),
                 k.kind + "|2026-12-15|系统管理员|001|00");
        QCOMPARE(set.db().scalar("select title from sjlog").toString(), k.logTitle);
    }

    // 修改 of an audited document says so and opens it for viewing; 删除 refuses it; the follow-up
    // and money checks of the kinds that have them refuse as the window's own would.
    void changeAndDeleteFromTheList_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("messages");  // 修改, then 删除 (answered Yes)
        QTest::addColumn<int>("opened");            // -1 not opened, else the window's state
        const int browse = int(DocumentWindow::EditState::Browse);
        const int edit = int(DocumentWindow::EditState::Edit);
        for (int i = 0; i < lists.size(); ++i) {
            const QString name = lists.at(i).list;
            // Each document breaks one rule only: X2-02 is the user's own but audited, X3-01 is
            // unaudited but made by someone else. That way neither refusal can hide the other.
            QTest::newRow(qPrintable(name + " audited"))
                << i << "X2-02" << "" << QStringList{"单据已审核不能修改，请先取消审核！", "单据已审核，不能删除！"} << browse;
            QTest::newRow(qPrintable(name + " other maker"))
                << i << "X3-01" << "" << QStringList{"不能修改别人填制的单据！", "不能删除别人填制的单据！"} << -1;
        }
        const QString collected = "insert into ywmx (dh, djlx, xsdh) values ('SK2026120001', '12', 'X1-01')";
        // A delivered quantity on the order's goods line is what counts as executed here; no
        // delivery document is stored.
        QTest::newRow("order executed") << 0 << "X1-01" << "update ywmx set dhsl = 1 where dh = 'X1-01'"
                                        << QStringList{"单据已被执行，不能修改！", "单据已被执行，不能删除！"} << -1;
        QTest::newRow("delivery settled") << 1 << "X1-01" << collected
                                          << QStringList{"单据已被结算，不能修改！", "单据已被结算，不能删除！"} << -1;
        QTest::newRow("return settled") << 2 << "X1-01" << collected
                                        << QStringList{"单据已被结算，不能修改！", "单据已被结算，不能删除！"} << -1;
        // Money collected on the delivery since its save keeps it; a return has no such check.
        const QString partly = "update ywhz set skje = 100, skje2 = 160 where dh = 'X1-01'";
        // The change is allowed and only the deletion is refused, after the operator has confirmed
        // it, so the question comes before the refusal in the expected texts.
        QTest::newRow("delivery partly collected")
            << 1 << "X1-01" << partly << QStringList{"是否确认删除！", "本单存在回款记录，不能删除！"} << edit;
        QTest::newRow("return partly settled") << 2 << "X1-01" << partly << QStringList{"是否确认删除！"} << edit;
        // The customer's order deposits: this order's 200, 150 of them used by a collection.
        const QString advance = "update ywhz set skje = 200 where dh = 'X1-01';"
                                "insert into ywhz (dh, djlx, rq, wlid, yscd) values ('SK2026120001', '12', '2026-12-05', 'K2', 150)";
        // Of the 200 paid in, 150 is used, which leaves 50. Deleting the order would take its 200
        // away, more than is left, so it is refused.
        QTest::newRow("order deposit used up")
            << 0 << "X1-01" << advance << QStringList{"是否确认删除！", "预付款余额不足，不能删除！"} << edit;
        // The counterpart: 100 paid in and 0 used leaves 100, which just covers the order's own
        // 100, so the deletion goes through.
        QTest::newRow("order deposit left") << 0 << "X1-01"
                                            << "update ywhz set skje = 100 where dh = 'X1-01';"
                                               "insert into ywhz (dh, djlx, rq, wlid, yscd) values"
                                               " ('SK2026120001', '12', '2026-12-05', 'K2', 0)"
                                            << QStringList{"是否确认删除！"} << edit;
        // Nothing settles an other receipt: it opens for a change, and goes.
        QTest::newRow("other receipt named by a collection line") << 3 << "X1-01" << collected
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
        // Statements run one at a time, split at each semicolon, so a setup text must not hold a
        // semicolon inside a literal. An empty setup runs nothing.
        for (const QString& statement : setup.split(';', Qt::SkipEmptyParts))
            set.db().exec(statement);
        auto* list = listOf(k.list);
        list->reload();
        QVERIFY(list->config().header->locate("dh", number));
        MessageRecorder recorder;
        QList<int> states;
        // Closing a window in the Edit state asks whether to abandon the change, so the Yes is
        // queued before close().
        ModalDriver driver([&](QDialog* d) {
            auto* w = qobject_cast<DocumentWindow*>(d);
            states << int(w->editState());
            // Leaves as an operator does: a change is abandoned.
            recorder.queue(Messages::Answer::Yes);
            w->close();
            return 0;
        });
        list->ToolButton3Click();
        recorder.queue(Messages::Answer::Yes);
        // The deletion works on the current row, so the document is located again after the
        // document window has closed.
        QVERIFY(list->config().header->locate("dh", number));
        list->ToolButton2Click();
        // The question about abandoning a change comes up only where the window opened for
        // editing. It is dropped here so that the expected lists hold just the texts of 修改 and 删除.
        QStringList texts = recorder.texts();
        texts.removeAll("是否中止修改并退出！");
        QCOMPARE(texts, messages);
        QCOMPARE(states, opened < 0 ? QList<int>{} : QList<int>{opened});
        // The confirming question as the last text means that no refusal followed it. With
        // "预付款余额不足，不能删除！" after it, the document must still be there.
        const bool gone = messages.last() == "是否确认删除！";
        QCOMPARE(count(set.db(), "select count(*) from ywhz where dh = :dh", {{"dh", number}}), gone ? 0 : 1);
        // X1-01 is the only document with a goods line to lose. A collection line from the setup
        // does not disturb the count, as it is stored under its own number SK2026120001.
        if (number == "X1-01" && list->config().hasLines)  // the lines go with the document
            QCOMPARE(count(set.db(), "select count(*) from ywmx where dh = :dh", {{"dh", number}}), gone ? 0 : 1);
    }

    // The query dialogs: period, number, customer, maker and audit state, every text bound as
    // typed; the opening-receivable dialog keeps a from-date before the opening date.
    void queryDialogs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("found");
        for (int i = 0; i < lists.size(); ++i) {
            const QString name = lists.at(i).dialog;
            const bool opening = lists.at(i).kind == "02";
            QTest::newRow(qPrintable(name + " period")) << i << "2026-12-01" << "" << "" << "" << ""
                                                        << QStringList{"X1-01", "X2-02", "X3-01"};
            // X5-05 of 2025-12-20 is found only by the opening-receivable dialog; the others raise
            // the from-date to the opening date, which drops it. The results are expected by date,
            // so X4-04 of November comes ahead of X1-01.
            QTest::newRow(qPrintable(name + " from before the opening date"))
                << i << "2020-01-01" << "" << "" << "" << ""
                << (opening ? QStringList{"X5-05", "X4-04", "X1-01", "X2-02", "X3-01"}
                            : QStringList{"X4-04", "X1-01", "X2-02", "X3-01"});
            // Lower case and only part of the name: the match has to ignore case and take partial
            // text, besides coping with the quote.
            QTest::newRow(qPrintable(name + " customer with a quote")) << i << "2026-11-01" << "" << "o'neil" << "" << ""
                                                                       << QStringList{"X1-01"};
            // "-01" alone fits X1-01 and X3-01; the maker text "别" then leaves X3-01, so the
            // conditions narrow each other.
            QTest::newRow(qPrintable(name + " number and maker")) << i << "2026-11-01" << "-01" << "" << "别" << ""
                                                                  << QStringList{"X3-01"};
        }
        QTest::newRow("delivery audited") << 1 << "2026-11-01" << "" << "" << "" << "已审核" << QStringList{"X2-02"};
        // "客户" rules out X1-01, whose customer is O'Neil 车行, the audit state rules out X2-02, and
        // the from-date rules out X5-05.
        QTest::newRow("return not audited") << 2 << "2026-11-01" << "" << "客户" << "" << "未审核"
                                            << QStringList{"X4-04", "X3-01"};
        QTest::newRow("other receipt all") << 3 << "2026-11-01" << "" << "" << "系统" << "全部"
                                           << QStringList{"X4-04", "X1-01", "X2-02"};
    }
    void queryDialogs()
    {
        QFETCH(int, index);
        QFETCH(QString, from);
        QFETCH(QString, number);
        QFETCH(QString, customer);
        QFETCH(QString, maker);
        QFETCH(QString, state);
        QFETCH(QStringList, found);
        const ListKind& k = lists.at(index);
        TestAccountSet set;
        addDocuments(set.db(), k.kind);
        auto* list = listOf(k.list);
        list->reload();
        // The test relies on the registry giving the same dialog object that the list opens: the
        // callback fills it through this pointer, and its from-date is read again after the query.
        auto* dialog = qobject_cast<DocumentQueryDialog*>(WindowRegistry::window(k.dialog));
        ModalDriver driver([&](QDialog*) {
            dialog->DBDateTimeEditEh1->setDate(QDate::fromString(from, Qt::ISODate));
            dialog->numberEdit->setText(number);
            dialog->partnerEdit->setText(customer);
            dialog->ComboBox3->setEditText(maker);
            // An empty state must leave ComboBox4 alone, since the pointer is null in the order
            // and opening-receivable dialogs.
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
        const QString shownFrom = dialog->DBDateTimeEditEh1->date().toString(Qt::ISODate);
        // ISO dates sort as text in calendar order, so a plain string comparison is enough. The
        // date 2020-01-01 shows as the opening date except for kind "02", which keeps it.
        QCOMPARE(shownFrom, from < G.OpeningDate && k.kind != "02" ? G.OpeningDate : from);
    }

    void dialogParticulars()
    {
        TestAccountSet set;
        // No 单据状态 in the order and opening-receivable dialogs.
        for (const char* name : {"Tfrm_xsddcx", "Tfrm_ysqccx"})
            QVERIFY2(!qobject_cast<DocumentQueryDialog*>(WindowRegistry::window(name))->ComboBox4, name);
        for (const char* name : {"Tfrm_xsdcx", "Tfrm_xsthdcx", "Tfrm_qtskdcx"})
            QVERIFY2(qobject_cast<DocumentQueryDialog*>(WindowRegistry::window(name))->ComboBox4, name);
        // The customer box of each dialog under its own name.
        QVERIFY(WindowRegistry::window("Tfrm_qtskdcx")->findChild<QLineEdit*>("edit1"));
        // findChild looks boxes up by object name, so renaming one in a dialog breaks these checks
        // even if the dialog still works.
        QVERIFY(WindowRegistry::window("Tfrm_qtskdcx")->findChild<QLineEdit*>("edit2"));
        QVERIFY(WindowRegistry::window("Tfrm_ysqccx")->findChild<QLineEdit*>("kh"));
        for (const char* name : {"Tfrm_xsddcx", "Tfrm_xsdcx", "Tfrm_xsthdcx"})
            QVERIFY2(WindowRegistry::window(name)->findChild<QLineEdit*>("gys"), name);
    }

    // A batch audit of a selection that holds an audited document changes nothing; the same for
    // a batch un-audit and an unaudited one; otherwise every ticked document is audited.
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
        // Ticks the listed documents, which gives a mixed selection: X2-02 is audited and the rest
        // are not, so both batch actions below have something to object to.
        list->ToolButton6Click();
        messages.queue(Messages::Answer::Yes);
        list->ToolButton8Click();
        messages.queue(Messages::Answer::Yes);
        list->ToolButton9Click();
        QCOMPARE(messages.texts(), QStringList({"是否确定对选中单据进行审核！", "所选记录中包括已审核单据，请先过滤！",
                                                "是否确定对选中单据进行反审核！", "所选记录中包括未审核单据，请先过滤！"}));
        // Still just X2-02: the refused audit added none, and the refused un-audit did not take
        // this one back.
        QCOMPARE(count(set.db(), "select count(*) from ywhz where sh <> 0"), 1);
        Query* h = list->config().header;
        QVERIFY(h->locate("dh", "X2-02"));
        // xz is the tick column. Without X2-02 the selection is unaudited throughout and the audit
        // can go ahead.
        h->setValue("xz", 0);
        messages.clear();
        messages.queue(Messages::Answer::Yes);
        list->ToolButton8Click();
        QCOMPARE(messages.last(), QString("审核完成！"));
        // X1, X3, X4 and X5 make the 4. X2-02 is audited too but keeps its earlier auditor 别人, so
        // the condition on shr leaves it out; X3-01 counts although another user made it.
        QCOMPARE(count(set.db(), "select count(*) from ywhz where sh <> 0 and shr = '系统管理员' and shrid = '001'"), 4);
    }
};

LC_TEST(SalesListsTest)
#include "SalesListsTest.moc"

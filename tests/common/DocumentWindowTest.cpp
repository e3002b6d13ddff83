/*
 * Drives a document window without a user by calling its toolbar and line-entry handlers directly,
 * then compares the messages, the edit state, the datasets and the stored rows. The window's
 * header and line datasets are reached through config(), and fillNew() puts a complete receipt
 * into them, which tests then save, spoil or replace. Questions are answered from the queue of a
 * MessageRecorder and dialogs by a ModalDriver, so both must be set up before the call that opens
 * them. Settings and the current number are shared through G, and each test creates its
 * TestAccountSet before the window.
 */
#include "DBControls.h"
#include "Grid.h"
#include "SampleDocument.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QToolButton>

LC_BOTH_BACKENDS

namespace {
// Writes the line's fields straight into the dataset, past the window's line-entry handlers, so no
// lookup or price calculation takes part.
void addLine(Query* lines, const QString& code, int qty, double amount)
{
    lines->append();
    lines->setValue("bh", code);
    lines->setValue("mc", "商品" + code);
    lines->setValue("sl", qty);
    lines->setValue("hsje", amount);
}

// A complete new receipt in memory, ready to save.
void fillNew(SampleDocument& w)
{
    // A failing QVERIFY returns only from this helper; the calling test runs on with an unfilled
    // window.
    QVERIFY(w.startNewDocument());
    Query* h = w.config().header;
    // The supplier, warehouse and goods it names are stored.
    Database& db = *h->database();
    // Codes and names match the header and line values set below, so the document names only
    // records that exist.
    StoreRecord(db, "wldw", "bh", {{"bh", "G1"}, {"mc", "供货公司"}});
    StoreRecord(db, "ckda", "bh", {{"bh", "C1"}, {"mc", "一号库"}});
    for (const char* goods : {"A1", "A2"})
        StoreRecord(db, "spda", "bh", {{"bh", goods}, {"spmc", QStringLiteral("商品") + goods}});
    // Partner and warehouse each need both their code and their name; the save checks look at the
    // name fields.
    h->setValue("wlid", "G1");
    h->setValue("wldw", "供货公司");
    h->setValue("ckid", "C1");
    h->setValue("ck", "一号库");
    addLine(w.config().lines, "A1", 2, 23.4);
    addLine(w.config().lines, "A2", 1, 10);
}

// Takes a whole query, not a table name, so that tests can add conditions.
int count(Database& db, const QString& sql)
{
    return db.scalar(sql).toInt();
}
} // namespace

class DocumentWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void newDocumentSavesInOneGo()
    {
        TestAccountSet set;
        SampleDocument w;
        MessageRecorder messages;
        fillNew(w);
        QCOMPARE(w.editState(), DocumentWindow::EditState::New);
        // The number is given when the document is started, before anything is stored, and is
        // published in G at the same time.
        QCOMPARE(w.config().header->str("dh"), QString("CG2026120001"));
        QCOMPARE(G.CurrentDocNo, QString("CG2026120001"));
        w.ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        QCOMPARE(w.editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(w.afterWrites, 1);
        Database& db = set.db();
        // fillNew() sets no total: 23.4 + 10 = 33.4 is worked out from the lines' hsje. QCOMPARE
        // compares doubles with a tolerance, so the sum need not be exact to the last bit.
        QCOMPARE(db.scalar("select je from ywhz where dh = 'CG2026120001' and djlx = '06'").toDouble(), 33.4);
        // The helper leaves number, kind and kind name of the lines unset, so finding both lines
        // by these values shows that the window or its save fills them in.
        QCOMPARE(count(db, "select count(*) from ywmx where dh = 'CG2026120001' and djlx = '06' and djlxmc = '采购入库单'"), 2);
        QCOMPARE(db.scalar("select zdr from ywhz").toString(), G.LoginUserName);
    }

    void saveChecksInOrder_data()
    {
        // Each row spoils one thing in an otherwise complete receipt and gives the only message
        // expected. A new save check needs a row here and a matching branch in the test below.
        QTest::addColumn<QString>("breakIt");
        QTest::addColumn<QString>("message");
        QTest::newRow("audited") << "sh" << "请先进行反审核！";
        QTest::newRow("before the opening date") << "rq" << "单据日期不能小于开帐日期！";
        QTest::newRow("no number") << "dh" << "单号不能为空，请输入！";
        QTest::newRow("no supplier") << "wldw" << "供应商不能为空，请选择！";
        QTest::newRow("department required") << "bm" << "部门不能为空，请选择！";
        QTest::newRow("no warehouse") << "ck" << "仓库不能为空，请选择！";
        QTest::newRow("kind's own check") << "fkje" << "付款金额不能为负！";
        QTest::newRow("no lines") << "lines" << "单据体不能为空，请输入！";
        QTest::newRow("number taken") << "taken" << "单号已存在，请重新输入！";
        QTest::newRow("incomplete line") << "line" << "单据体资料不完整，请确认！";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, breakIt);
        QFETCH(QString, message);
        TestAccountSet set;
        SampleDocument w;
        // fillNew() runs before the MessageRecorder is created, so only messages of the save are
        // compared.
        fillNew(w);
        Query* h = w.config().header;
        Query* l = w.config().lines;
        if (breakIt == "sh")
            h->setValue("sh", 1);
        else if (breakIt == "rq")
            h->setValue("rq", "2025-12-31");
        else if (breakIt == "dh")
            h->setValue("dh", "  ");
        else if (breakIt == "wldw")
            h->setValue("wldw", "");
        else if (breakIt == "bm")
            G.DepartmentRequired = true;
        else if (breakIt == "ck")
            h->setValue("ck", "");
        else if (breakIt == "fkje")
            h->setValue("fkje", -5);
        else if (breakIt == "lines") {
            // After the first remove() the second line becomes current, so two calls from the
            // first record empty the document.
            l->first();
            l->remove();
            l->remove();
        } else if (breakIt == "taken") {
            // The number is taken by a row written directly into the table, and the new receipt is
            // then given that number.
            set.db().exec("insert into ywhz (dh, djlx, rq) values ('CG2026120009', '06', '2026-12-01')");
            h->setValue("dh", "CG2026120009");
        } else if (breakIt == "line") {
            // Spoils the second line, so the check has to go on past a complete first line.
            l->last();
            l->setValue("sl", 0);
        }
        MessageRecorder messages;
        w.ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{message});
        // A refused save leaves the document open as new, with no line stored. The header count
        // leaves out CG2026120009 because the "number taken" case puts that row there itself.
        QCOMPARE(w.editState(), DocumentWindow::EditState::New);
        QCOMPARE(count(set.db(), "select count(*) from ywmx"), 0);
        QCOMPARE(count(set.db(), "select count(*) from ywhz where dh <> 'CG2026120009'"), 0);
    }

    void typedSupplierIsLookedUp()
    {
        TestAccountSet set;
        // "公司" occurs only in G1's name, while "供货" occurs in both suppliers. K1 is a customer, so
        // a search for suppliers must pass it over.
        set.db().exec("insert into wldw (bh, mc, sx) values ('G1', '供货公司', '供应商'), ('G2', '供货二厂', '供应商'),"
                      " ('K1', '客户甲', '客户')");
        SampleDocument w;
        QVERIFY(w.startNewDocument());
        Query* h = w.config().header;
        // Result 0 is QDialog::Rejected: a picker that opens is closed as if the user had
        // cancelled it.
        ModalDriver cancelPickers([](QDialog*) { return 0; });
        w.commitField("wldw", "公司");
        QCOMPARE(h->str("wlid"), QString("G1"));
        QCOMPARE(h->str("wldw"), QString("供货公司"));
        // The box shows the full stored name, not the part that was typed.
        QCOMPARE(w.editorOf("wldw")->text(), QString("供货公司"));
        // Several matches and no choice: the box keeps the partner it named.
        w.commitField("wldw", "供货");
        QCOMPARE(h->str("wlid"), QString("G1"));
        QCOMPARE(h->str("wldw"), QString("供货公司"));
        // Customers are not suppliers.
        w.commitField("wldw", "客户甲");
        QCOMPARE(h->str("wlid"), QString("G1"));
        // A blank entry clears the partner: code and name must go together, or the header would
        // keep a code without a name.
        w.commitField("wldw", " ");
        QCOMPARE(h->str("wlid"), QString());
        QCOMPARE(h->str("wldw"), QString());
    }

    void changeAndDeleteGuards()
    {
        TestAccountSet set;
        Database& db = set.db();
        // One receipt for each guard: the first was made by someone else, the second is audited,
        // the third is settled by the FK line that names it in cgdh. The third maker is stored
        // with blanks around the name and must still count as the current user.
        db.exec("insert into ywhz (dh, djlx, rq, zdr, sh) values ('CG2026120001', '06', '2026-12-01', '别人', 0),"
                " ('CG2026120002', '06', '2026-12-02', '系统管理员', 1),"
                " ('CG2026120003', '06', '2026-12-03', ' 系统管理员 ', 0)");
        db.exec("insert into ywmx (dh, djlx, cgdh) values ('FK2026120001', '08', 'CG2026120003')");
        SampleDocument w;
        Query* h = w.config().header;
        h->open("select * from ywhz where djlx = '06' order by rq, id");
        MessageRecorder messages;
        // On each receipt ToolButton3 asks for a change and ToolButton2 for a deletion, which
        // gives the expected messages in pairs. The question whether to delete is not among them,
        // so the refusal comes before it.
        w.ToolButton3Click();
        w.ToolButton2Click();
        h->next();
        w.ToolButton3Click();
        w.ToolButton2Click();
        h->next();
        w.ToolButton3Click();
        w.ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList({"不能修改别人填制的单据！", "不能删除别人填制的单据！", "请先进行反审核！",
                                                "请先进行反审核！", "单据已被结算，不能修改！", "单据已被结算，不能删除！"}));
        QCOMPARE(w.editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(count(db, "select count(*) from ywhz"), 3);
    }

    void deleteLastDocumentLeavesAnEmptyWindow()
    {
        TestAccountSet set;
        SampleDocument w;
        MessageRecorder messages;
        fillNew(w);
        w.ToolButton4Click();
        messages.clear();
        // The question is asked inside the click handler, so the answer has to be waiting before
        // the call.
        messages.queue(Messages::Answer::Yes);
        w.ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList{"是否确认删除！"});
        QCOMPARE(count(set.db(), "select count(*) from ywhz"), 0);
        QCOMPARE(count(set.db(), "select count(*) from ywmx"), 0);
        // With no document left to show, the shared number and the line dataset must be emptied
        // too, not left on the deleted receipt.
        QVERIFY(G.CurrentDocNo.isEmpty());
        QVERIFY(w.config().lines->isEmpty());
    }

    void auditLocksAndUnauditClears()
    {
        TestAccountSet set;
        SampleDocument w;
        MessageRecorder messages;
        fillNew(w);
        w.ToolButton9Click();  // not saved yet
        w.ToolButton4Click();
        w.ToolButton9Click();
        // The button's caption follows the state: after an audit it offers the reversal, and the
        // next click on the same button performs it.
        QCOMPARE(w.ToolButton9->text(), QString("反审"));
        QCOMPARE(set.db().scalar("select shr from ywhz").toString(), G.LoginUserName);
        // An audited receipt refuses a change; this click accounts for the fourth message in the
        // list below.
        w.ToolButton3Click();
        w.ToolButton9Click();
        QCOMPARE(w.ToolButton9->text(), QString("审核"));
        QCOMPARE(messages.texts(), QStringList({"请先进行存盘操作！", "存盘完成！", "审核完成！", "请先进行反审核！", "反审核完成！"}));
        // Joins auditor name, auditor code and flag into one text. coalesce() is needed because
        // joining with a null would make the whole result null; "0" means that both texts are
        // empty and the flag is cleared.
        QCOMPARE(set.db().scalar("select coalesce(shr, '') || coalesce(shrid, '') || sh from ywhz").toString(), QString("0"));
    }

    void abandoningQuestionsAndState_data()
    {
        QTest::addColumn<bool>("editing");  // a change of a saved document rather than a new one
        QTest::addColumn<bool>("yes");
        QTest::newRow("new, keep") << false << false;
        QTest::newRow("new, abandon") << false << true;
        QTest::newRow("change, keep") << true << false;
        QTest::newRow("change, abandon") << true << true;
    }
    void abandoningQuestionsAndState()
    {
        QFETCH(bool, editing);
        QFETCH(bool, yes);
        TestAccountSet set;
        SampleDocument w;
        MessageRecorder messages;
        fillNew(w);
        // To get to a change, the receipt is first saved and then opened for editing. The edit to
        // bz stays unsaved, so the stored value is still empty.
        if (editing) {
            w.ToolButton4Click();
            w.ToolButton3Click();
            w.config().header->setValue("bz", "改了");
        }
        messages.clear();
        // For "keep" no answer is queued, and the test expects the window to take that as a
        // refusal to leave.
        if (yes)
            messages.queue(Messages::Answer::Yes);
        // QWidget::close() returns false when the window refuses to close.
        const bool closes = w.close();
        QCOMPARE(messages.texts(), QStringList{editing ? "是否中止修改并退出！" : "是否中止新增并退出！"});
        // The abandon hook counts only for a change of a saved document, not for a new one that is
        // given up.
        QCOMPARE(w.abandons, editing && yes ? 1 : 0);
        if (!yes) {
            QVERIFY(!closes);
            QCOMPARE(w.editState(), editing ? DocumentWindow::EditState::Edit : DocumentWindow::EditState::New);
            return;
        }
        QCOMPARE(w.editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(G.PartnerKind, 3);
        QVERIFY(!w.config().header->hasPendingChanges());
        // Giving up a change leaves the stored receipt in the dataset, with bz empty again; giving
        // up a new document removes its row.
        QCOMPARE(w.config().header->recordCount(), editing ? 1 : 0);
        if (editing)
            QCOMPARE(w.config().header->str("bz"), QString());
    }

    // A quantity the line does not take (below one) shows no pack text and keeps no pack counts;
    // a fraction is refused, and the line keeps the quantity and pack text that stood.
    void packTextOfTypedQuantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("js");
        QTest::addColumn<QList<int>>("counts");  // bbz, sbz, sjs
        QTest::addColumn<QStringList>("said");
        // With 4 cans to a box, 5 is 1 × 4 + 1: one box and one can. The fraction rows expect what
        // the earlier quantity of 9 left, 2 × 4 + 1.
        QTest::newRow("five: a box and a can") << "5" << "1箱1桶" << QList<int>{1, 0, 1} << QStringList{};
        QTest::newRow("negative") << "-5" << "" << QList<int>{0, 0, 0} << QStringList{};
        QTest::newRow("zero") << "0" << "" << QList<int>{0, 0, 0} << QStringList{};
        QTest::newRow("a fraction below one") << "0.4" << "2箱1桶" << QList<int>{2, 0, 1}
                                              << QStringList{"'0.4'不是有效的整数！"};
        QTest::newRow("a negative fraction") << "-0.6" << "2箱1桶" << QList<int>{2, 0, 1}
                                             << QStringList{"'-0.6'不是有效的整数！"};
    }
    void packTextOfTypedQuantity()
    {
        QFETCH(QString, typed);
        QFETCH(QString, js);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, said);
        TestAccountSet set;
        set.db().exec("insert into spda (bh, spmc, dw, bdw, bbz) values ('A10', '机油', '桶', '箱', 4)");
        SampleDocument w;
        fillNew(w);
        Query* l = w.config().lines;
        l->first();
        l->remove();
        l->remove();
        // Turns the stock question off, so that only messages about the typed quantity are
        // recorded.
        G.WarnSafeStock = false;
        MessageRecorder messages;
        l->append();
        l->setValue("bh", "A10");
        // The argument is the code the line had before, empty for a new line. The code itself must
        // already be in the dataset, and pressing Enter then looks the goods up.
        w.lineCodeTyped("");
        w.lineEnterPressed();
        QCOMPARE(l->str("mc"), QString("机油"));
        w.lineCellEdited("sl", "9");  // a pack text that stood
        QCOMPARE(l->str("js"), QString("2箱1桶"));
        w.lineCellEdited("sl", typed);
        QCOMPARE(l->str("js"), js);
        // In the line, bbz holds the number of boxes, whereas in spda the field of that name holds
        // the pack size.
        QCOMPARE((QList<int>{l->field("bbz").asInteger(), l->field("sbz").asInteger(), l->field("sjs").asInteger()}),
                 counts);
        QCOMPARE(messages.texts(), said);
    }

    void goodsLineEntry()
    {
        TestAccountSet set;
        Database& db = set.db();
        // Both codes contain "10", which is what makes that entry ambiguous further down.
        db.exec("insert into spda (bh, spmc, gg, txm, dw, bdw, bbz, maxkc) values"
                " ('A10', '机油', '5L', '690001', '桶', '箱', 4, 10), ('1003', '滤芯', '', '', '个', '', 0, 0)");
        // Supplier G1 and warehouse C1 are those of fillNew(). With others, this receipt would
        // supply neither the price of 12.5 nor the stock of 8 that the checks below rely on.
        db.exec("insert into ywhz (dh, djlx, rq, wlid, ckid) values ('CG2026110001', '06', '2026-11-01', 'G1', 'C1')");
        db.exec("insert into ywmx (dh, djlx, bh, sl, dj) values ('CG2026110001', '06', 'A10', 8, 12.5)");
        SampleDocument w;
        fillNew(w);
        Query* l = w.config().lines;
        l->first();
        l->remove();
        l->remove();
        G.WarnSafeStock = true;
        MessageRecorder messages;
        ModalDriver cancelPickers([](QDialog*) { return 0; });

        l->append();
        // Typed in lower case; the lookup must find the goods and put the code back as it is
        // stored.
        l->setValue("bh", "a10");
        w.lineCodeTyped("");
        w.lineEnterPressed();
        QCOMPARE(l->str("bh"), QString("A10"));
        QCOMPARE(l->str("mc"), QString("机油"));
        QCOMPARE(l->str("bdw") + l->str("bbz1"), QString("箱4"));
        QCOMPARE(l->field("dj").asFloat(), 12.5);  // the supplier's newest receipt into the warehouse
        QCOMPARE(l->field("spsl").asInteger(), 13);
        QCOMPARE(l->field("zk").asInteger(), 100);

        // 8 in stock, maximum 10: a quantity of 3 asks, and No sets it to 0.
        messages.queue(Messages::Answer::No);
        w.lineCellEdited("sl", "3");
        QCOMPARE(messages.texts(), QStringList{"11大于最大库存：10是否继续？"});
        QCOMPARE(l->field("sl").asInteger(), 0);
        // 8 + 2 = 10 only reaches the maximum, so the quantity stands. The amount is 2 × 12.5 =
        // 25, and 2 cans do not fill a box of 4, so the pack text names cans alone.
        w.lineCellEdited("sl", "2");
        QCOMPARE(l->field("sl").asInteger(), 2);
        QCOMPARE(l->field("je").asFloat(), 25.0);
        QCOMPARE(l->str("js"), QString("2桶"));
        // 150 is not accepted and the line goes back to 100.
        w.lineCellEdited("zk", "150");
        QCOMPARE(l->field("zk").asInteger(), 100);
        // An emptied spsl counts as 0, which makes hsje equal to je, 25.
        w.lineCellEdited("spsl", "");
        QCOMPARE(l->field("spsl").asInteger(), 0);
        QCOMPARE(l->field("hsje").asFloat(), 25.0);

        // A code matching several goods and the picker cancelled: the previous code comes back.
        l->setValue("bh", "10");
        w.lineCodeTyped("A10");
        w.lineEnterPressed();
        QCOMPARE(l->str("bh"), QString("A10"));

        // Without a warehouse, the stock warning keeps lines from being entered.
        w.config().header->setValue("ckid", "");
        messages.clear();
        w.lineEnterPressed();
        QCOMPARE(messages.texts(), QStringList{"请先选择仓库！"});
        QVERIFY(w.DBGridEh1->isGridReadOnly());
    }

    void previousAndNextStayAtTheEnds()
    {
        TestAccountSet set;
        set.db().exec("insert into ywhz (dh, djlx, rq, zdr) values ('CG2026120001', '06', '2026-12-01', '系统管理员'),"
                      " ('CG2026120002', '06', '2026-12-02', '系统管理员')");
        // Only the second receipt has a line, so a count of 1 later shows that the lines follow
        // the header.
        set.db().exec("insert into ywmx (dh, djlx, bh, sl) values ('CG2026120002', '06', 'B', 1)");
        SampleDocument w;
        Query* h = w.config().header;
        h->open("select * from ywhz where djlx = '06' order by rq, id");
        // The dataset opens on the first receipt, so stepping back must stay there. Of the two
        // steps forward, the first reaches the last receipt and the second must stay on it.
        w.ToolButton6Click();
        QCOMPARE(G.CurrentDocNo, QString("CG2026120001"));
        w.ToolButton7Click();
        w.ToolButton7Click();
        QCOMPARE(G.CurrentDocNo, QString("CG2026120002"));
        QCOMPARE(w.config().lines->recordCount(), 1);
        // Abandoning a new document shows the one that is then current, without moving further.
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        QVERIFY(w.startNewDocument());
        // The new document adds a third header row that abandoning must take away again.
        // CG2026120002 is then current; a further step back would have shown CG2026120001.
        w.ToolButton6Click();
        QCOMPARE(messages.texts(), QStringList{"是否中止当前操作并上移一张！"});
        QCOMPARE(h->recordCount(), 2);
        QCOMPARE(G.CurrentDocNo, QString("CG2026120002"));
    }
};

LC_TEST(DocumentWindowTest)
#include "DocumentWindowTest.moc"

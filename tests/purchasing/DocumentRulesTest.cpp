/*
 * Works the purchase document windows through their button and cell handlers and checks the rules
 * for saving, changing, deleting and printing. Each test has its own account set, brings documents
 * in by typing or by SQL, and compares the recorded messages, the window's state and the stored
 * rows with what the rule demands. Answers to questions are queued in a recorder before the click
 * that asks them. Settings and print variables pass through the global G, which the tests write
 * and read directly.
 */
#include "GlobalState.h"
#include "Grid.h"
#include "PrintService.h"
#include "PurchaseFixture.h"
#include "Stock.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_cgd.h"
#include "Tfrm_cgdd.h"
#include "Tfrm_cgthd.h"
#include "Tfrm_qtfkd.h"
#include "Tfrm_yfqcd.h"
#include "WindowRegistry.h"

LC_BOTH_BACKENDS

using namespace PurchaseFixture;

namespace {
// qobject_cast gives null for a window of another class, so className has to name a document
// window.
DocumentWindow* window(const QString& className)
{
    return qobject_cast<DocumentWindow*>(WindowRegistry::window(className));
}

// The window's header dataset opened on the documents of its kind, standing on the number.
void standOn(DocumentWindow* w, const QString& number)
{
    Query* h = w->config().header;
    // The list is limited to the window's own kind, so a number stored under another kind is not
    // found and fails the check.
    h->open("select * from ywhz where djlx = :kind order by rq, id", {{"kind", w->config().kind}});
    QVERIFY(h->locate("dh", number));
    // The dataset was moved from outside the window, so the window has to reload for the row now
    // current; this must follow locate.
    w->ReloadDocument();
}

// The names keep the order of the global array, so an index into this list is also the index of
// the value in G.PrintVarValues.
QStringList printVariableNames()
{
    QStringList names;
    for (int i = 0; i < G.PrintVarCount; ++i)
        names << G.PrintVarNames[i];
    return names;
}
} // namespace

class DocumentRulesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // A receipt adds to the warehouse's stock and a return takes from it; a return of more than
    // the stock is refused unless negative stock is allowed, and one below the minimum asks.
    void receiptsAndReturnsMoveStock()
    {
        TestAccountSet set;
        addMasters(set.db());
        G.WarnSafeStock = true;
        MessageRecorder messages;
        auto* receipt = window("Tfrm_cgd");
        // ToolButton1Click starts a new document and ToolButton4Click stores it. In the tests
        // further down, ToolButton3Click is change, ToolButton2Click delete and ToolButton12Click
        // print.
        receipt->ToolButton1Click();
        typeHeader(*receipt, "供货公司");
        // The price of 80 must not turn up in the return below, whose line is checked to cost 10.
        typeLine(*receipt, "A3", 5, 80);
        receipt->ToolButton4Click();
        QCOMPARE(CurrentStock("bh", "A3", "C1"), 5);
        // Stock is kept by warehouse: the five pieces went into C1, so C2 still has none.
        QCOMPARE(CurrentStock("bh", "A3", "C2"), 0);

        auto* ret = window("Tfrm_cgthd");
        ret->ToolButton1Click();
        typeHeader(*ret, "供货公司");
        QCOMPARE(ret->config().lines->isEmpty(), true);
        messages.clear();
        typeLine(*ret, "A3", 6);
        // 5 in stock less 6 is -1, below the minimum of 2, so the question comes first. Its
        // default Yes leads on to the refusal, since negative stock is not allowed yet, and the
        // quantity ends at 0.
        QCOMPARE(messages.texts(), QStringList({"-1小于最小库存：2是否继续？", "库存不足，不能出库 ！"}));
        QCOMPARE(messages.boxes().at(1).caption, QString("提示"));
        QCOMPARE(ret->config().lines->field("sl").asInteger(), 0);
        // The return's price is the one of the supplier's newest return: none yet.
        QCOMPARE(ret->config().lines->field("dj").asFloat(), 10.0);
        messages.clear();
        // 5 less 4 leaves 1, which is allowed as stock but below the minimum of 2; the queued No
        // has to put the quantity back to 0.
        messages.queue(Messages::Answer::No);
        ret->lineCellEdited("sl", "4");
        QCOMPARE(messages.texts(), QStringList{"1小于最小库存：2是否继续？"});
        QCOMPARE(ret->config().lines->field("sl").asInteger(), 0);
        // 5 less 2 leaves 3, not below the minimum, so the line stands and the save brings the
        // stock to 3.
        ret->lineCellEdited("sl", "2");
        ret->ToolButton4Click();
        QCOMPARE(messages.last(), QString("存盘完成！"));
        QCOMPARE(CurrentStock("bh", "A3", "C1"), 3);

        G.AllowNegativeStock = true;
        ret->ToolButton1Click();
        typeHeader(*ret, "供货公司");
        messages.clear();
        typeLine(*ret, "A3", 9);
        // 3 less 9 is -6: the question about the minimum is still asked, but with negative stock
        // allowed no refusal follows and the 9 stays.
        QCOMPARE(messages.texts(), QStringList{"-6小于最小库存：2是否继续？"});  // Yes is the default
        QCOMPARE(ret->config().lines->field("sl").asInteger(), 9);
    }

    // An audited document refuses change and delete; so does another operator's document, and a
    // receipt or return a payment settles, and an order with something received.
    void changeAndDeleteRefusals_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("setup");  // SQL run on the stored document 'X'
        QTest::addColumn<QStringList>("messages");  // 修改, then 删除
        const QString audited = "update ywhz set sh = 1 where dh = 'X'";
        const QString other = "update ywhz set zdr = '别人' where dh = 'X'";
        // A payment line (kind 08) that names X in cgdh is what makes X count as settled.
        const QString settled = "insert into ywmx (dh, djlx, cgdh) values ('FK2026120001', '08', 'X')";
        const QStringList auditedTexts{"请先进行反审核！", "请先进行反审核！"};
        const QStringList otherTexts{"不能修改别人填制的单据！", "不能删除别人填制的单据！"};
        // Gives two rows for each window. The kind must be the window's own, because standOn looks
        // for X among the documents of that kind.
        for (const auto& [w, kind] : QList<QPair<QString, QString>>{{"Tfrm_cgd", "06"}, {"Tfrm_cgthd", "07"},
                                                                    {"Tfrm_cgdd", "05"}, {"Tfrm_qtfkd", "27"},
                                                                    {"Tfrm_yfqcd", "03"}}) {
            QTest::newRow(qPrintable(w + " audited")) << w << kind << audited << auditedTexts;
            QTest::newRow(qPrintable(w + " other maker")) << w << kind << other << otherTexts;
        }
        QTest::newRow("receipt settled") << "Tfrm_cgd" << "06" << settled
                                         << QStringList{"单据已被结算，不能修改！", "单据已被结算，不能删除！"};
        QTest::newRow("return settled") << "Tfrm_cgthd" << "07" << settled
                                        << QStringList{"单据已被结算，不能修改！", "单据已被结算，不能修改！"};
        // A received quantity on one line is enough for the order to count as executed.
        QTest::newRow("order executed") << "Tfrm_cgdd" << "05" << "update ywmx set dhsl = 1 where dh = 'X'"
                                        << QStringList{"单据已被执行，不能修改！", "单据已被执行，不能删除！"};
    }
    void changeAndDeleteRefusals()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        QFETCH(QString, setup);
        QFETCH(QStringList, messages);
        TestAccountSet set;
        Database& db = set.db();
        // The maker has to be the operator the window runs under; otherwise the refusal of
        // another's document could hide the rule under test.
        db.exec("insert into ywhz (dh, djlx, rq, zdr, wlid, wldw) values ('X', :kind, '2026-12-01', '系统管理员', 'G1', '供货公司')",
                {{"kind", kind}});
        db.exec("insert into ywmx (dh, djlx, bh, mc, sl) values ('X', :kind, 'A1', '机油', 1)", {{"kind", kind}});
        db.exec(setup);
        // The fetched local variable window hides the helper of that name, so the helper is called
        // with a leading ::.
        auto* w = ::window(window);
        standOn(w, "X");
        MessageRecorder recorder;
        // Should a delete question come up after all, this Yes would let the deletion go on, and
        // the row count at the end would show it.
        recorder.queue(Messages::Answer::Yes);
        w->ToolButton3Click();
        w->ToolButton2Click();
        QCOMPARE(recorder.texts(), messages);
        // A refused change must not leave the window in an editing state.
        QCOMPARE(w->editState(), DocumentWindow::EditState::Browse);
        QCOMPARE(count(db, "select count(*) from ywhz where dh = 'X'"), 1);
    }

    // A receipt paid later (fkje2 above fkje) is asked about and then refused.
    void receiptWithPaymentsIsKept()
    {
        TestAccountSet set;
        Database& db = set.db();
        // 100 was paid with the receipt and 150 in all, so 50 came later. No payment line is
        // stored, which keeps the refusal of settled documents out of this test.
        db.exec("insert into ywhz (dh, djlx, rq, zdr, fkje, fkje2) values ('CG2026120001', '06', '2026-12-01', '系统管理员', 100, 150)");
        auto* w = window("Tfrm_cgd");
        standOn(w, "CG2026120001");
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(messages.texts(), QStringList({"是否确认删除！", "本单存在付款记录，不能删除！"}));
        QCOMPARE(count(db, "select count(*) from ywhz"), 1);
    }

    // Deleting an order needs the supplier's prepayment balance (its orders' deposits less the
    // offsets of its payments) to cover the order's deposit.
    void orderDeleteNeedsPrepaymentBalance_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<double>("offsets");
        QTest::addColumn<bool>("deleted");
        // The deposits of G1 are 300 + 200 + 0 = 500; less offsets of 400, 100 is left, which does
        // not cover this order's 200.
        QTest::newRow("200 of 100 left") << "CD2026120002" << 400.0 << false;
        QTest::newRow("300 of 100 left") << "CD2026120001" << 400.0 << false;
        // 500 less 200 leaves 300, exactly the deposit of this order: an equal balance is enough.
        QTest::newRow("300 of 300 left") << "CD2026120001" << 200.0 << true;
        // The balance is 500 less 500 = 0, and an order without a deposit may still be deleted.
        QTest::newRow("no deposit, nothing left") << "CD2026120003" << 500.0 << true;
    }
    void orderDeleteNeedsPrepaymentBalance()
    {
        QFETCH(QString, order);
        QFETCH(double, offsets);
        QFETCH(bool, deleted);
        TestAccountSet set;
        Database& db = set.db();
        // The 900 belongs to another supplier and must not count: with it the balance in the
        // refused cases would be 1000 and both deletions would go through.
        db.exec("insert into ywhz (dh, djlx, rq, zdr, wlid, fkje) values"
                " ('CD2026120001', '05', '2026-12-01', '系统管理员', 'G1', 300),"
                " ('CD2026120002', '05', '2026-12-02', '系统管理员', 'G1', 200),"
                " ('CD2026120003', '05', '2026-12-03', '系统管理员', 'G1', 0),"
                " ('CD2026120004', '05', '2026-12-03', '系统管理员', 'G2', 900)");
        db.exec("insert into ywhz (dh, djlx, rq, wlid, yfcd) values ('FK2026120001', '08', '2026-12-05', 'G1', :o)", {{"o", offsets}});
        auto* w = window("Tfrm_cgdd");
        standOn(w, order);
        MessageRecorder messages;
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        // Other messages, such as the question before a deletion, are left open here; the balance
        // refusal and the stored row decide.
        QCOMPARE(messages.texts().contains("预付款余额不足，不能删除！"), !deleted);
        QCOMPARE(count(db, "select count(*) from ywhz where dh = :dh", {{"dh", order}}), deleted ? 0 : 1);
    }

    // Order lines: the price of the supplier's newest order, a closed line takes no entry, and a
    // save writes every line's received quantity as 0.
    void orderLines()
    {
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        db.exec("insert into ywhz (dh, djlx, rq, wlid, ckid) values ('CD2026110001', '05', '2026-11-01', 'G1', 'C1'),"
                " ('CG2026110001', '06', '2026-11-02', 'G1', 'C1')");
        // The receipt is a day newer than the order and has another price, so the 31.5 expected
        // below shows that the price is taken from orders and not from the newest document.
        db.exec("insert into ywmx (dh, djlx, bh, sl, dj) values ('CD2026110001', '05', 'A1', 5, 31.5),"
                " ('CG2026110001', '06', 'A1', 5, 29)");
        MessageRecorder messages;
        auto* w = window("Tfrm_cgdd");
        w->ToolButton1Click();
        typeHeader(*w, "供货公司");
        Query* l = w->config().lines;
        w->N1Click();
        l->setValue("bh", "A1");
        // The argument is the code that stood in the cell before, none on a new line; Enter then
        // looks up the code now in the dataset.
        w->lineCodeTyped("");
        w->lineEnterPressed();
        QCOMPARE(l->field("dj").asFloat(), 31.5);
        w->lineCellEdited("sl", "3");

        // Ticked closed: the code cannot be looked up again and the cells are locked.
        l->setValue("gb", 1);
        l->setValue("bh", "A2");
        w->lineCodeTyped("A1");
        w->lineEnterPressed();
        // The code field already says A2, but the name is still that of A1: on a closed line Enter
        // looked nothing up.
        QCOMPARE(l->str("mc"), QString("机油"));
        QVERIFY(w->DBGridEh1->column("sl")->readOnly);
        QVERIFY(!w->DBGridEh1->column("bh")->ellipsis);
        // Open again, the typed code is looked up on the next click.
        l->setValue("gb", 0);
        w->lineCellClicked();
        QCOMPARE(l->str("mc"), QString("滤芯"));
        QVERIFY(!w->DBGridEh1->column("sl")->readOnly);
        QVERIFY(w->DBGridEh1->column("bh")->ellipsis);
        w->lineCellEdited("sl", "3");

        w->ToolButton4Click();
        QCOMPARE(messages.last(), QString("存盘完成！"));
        // In SQL a null on either side of || makes the whole text null, so "0/0" shows that both
        // columns were stored as 0 and not left empty.
        QCOMPARE(db.scalar("select dhsl || '/' || xz from ywmx where dh = :dh", {{"dh", w->config().header->str("dh")}}).toString(),
                 QString("0/0"));
    }

    // The print hands over the lines (the header for documents without lines) and the pairs in
    // the order the templates read them.
    void printHandOver_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("names");
        // These six pairs lead each list, which is why the test can read the partner's name at
        // index 1 and the contact at index 2.
        const QStringList partner{"单位编号", "单位名称", "联系人", "单位地址", "单位电话", "单位邮箱"};
        QTest::newRow("receipt") << "Tfrm_cgd"
                                 << partner + QStringList{"付款帐户", "付款金额", "单据日期", "单据编号", "部门", "经办人",
                                                          "仓库", "制单人", "审核人", "备注"};
        // A return brings money back, so its account and amount are labelled 收款, where the receipt
        // has 付款.
        QTest::newRow("return") << "Tfrm_cgthd"
                                << partner + QStringList{"收款帐户", "收款金额", "单据日期", "单据编号", "部门", "经办人",
                                                         "仓库", "制单人", "审核人", "备注"};
        QTest::newRow("order") << "Tfrm_cgdd"
                               << partner + QStringList{"付款帐户", "预付金额", "单据日期", "单据编号", "部门", "经办人",
                                                        "仓库", "制单人", "审核人", "备注"};
        QTest::newRow("other payment") << "Tfrm_qtfkd"
                                       << partner + QStringList{"单据日期", "单据编号", "供应商", "部门", "经办人",
                                                                "付款帐户", "付款金额", "制单人", "审核人", "备注"};
        QTest::newRow("payment") << "Tfrm_cgfkd"
                                 << partner + QStringList{"付款帐户", "票据号", "付款合计", "预付抵应付", "采购折让", "付款金额",
                                                          "应付款余额", "预付款余额", "单据日期", "单据编号", "部门", "经办人",
                                                          "制单人", "审核人", "备注"};
        QTest::newRow("opening payable") << "Tfrm_yfqcd"
                                         << partner + QStringList{"单据日期", "单据编号", "供应商", "部门", "经办人",
                                                                  "应付金额", "制单人", "审核人", "备注"};
    }
    void printHandOver()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, names);
        TestAccountSet set;
        Database& db = set.db();
        addMasters(db);
        // Contact and telephone are put on the partner's record and not on the document, so the 张三
        // expected below has to be fetched from there.
        db.exec("update wldw set lxr = '张三', tel = '021-1234' where bh = 'G1'");
        // The table has no column for the kind, so it is taken from the window; standOn finds D1
        // through the same value.
        db.exec("insert into ywhz (dh, djlx, rq, zdr, wlid, wldw, ck, yhzh, bz) values"
                " ('D1', :kind, '2026-12-01', '系统管理员', 'G1', '供货公司', '一号库', '现金', '备注一')",
                {{"kind", ::window(window)->config().kind}});
        auto* w = ::window(window);
        standOn(w, "D1");
        // The click opens a modal dialog and would wait for a user; the driver closes it with 0,
        // and the values handed over are still in G to be checked.
        ModalDriver driver([](QDialog*) { return 0; });
        w->ToolButton12Click();
        QCOMPARE(driver.shown(), QStringList{"Tfrm_printform"});
        QCOMPARE(G.PrintReportKey, w->config().key);
        QCOMPARE(printVariableNames(), names);
        QCOMPARE(G.PrintVarValues[1], QString("供货公司"));
        QCOMPARE(G.PrintVarValues[2], QString("张三"));
        // Looking up the place in the expected names is valid because the comparison above has
        // shown both lists to be equal, order included.
        QCOMPARE(G.PrintVarValues[names.indexOf("单据编号")], QString("D1"));
        QCOMPARE(G.PrintVarValues[names.indexOf("备注")], QString("备注一"));
        // A window without lines has a null lines dataset in its config, and then the header is
        // what gets printed.
        QCOMPARE(PrintDataSet(1), w->config().lines ? w->config().lines : w->config().header);
    }
};

LC_TEST(DocumentRulesTest)
#include "DocumentRulesTest.moc"

/*
 * Checks the quick search pickers and the windows that call them: which rows a picker lists for a
 * typed text, and where the chosen record goes. A test fills the tables, sets G.PickTarget or
 * prepares a document or dialog, and then opens the picker through the code under test.
 * PickerDriver steps in during the modal call, notes the search text and the listed codes, and
 * runs the choose or cancel step the test has put in act. Afterwards the test compares the header,
 * line or edits with what the choice should have written. G keeps its values between steps, so a
 * test sets the target it needs before opening a picker.
 */
#include "DBControls.h"
#include "GlobalState.h"
#include "Grid.h"
#include "PickerDocument.h"
#include "PickTargets.h"
#include "PickerFixture.h"
#include "Query.h"
#include "QuickSearchDialog.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_bmcx.h"
#include "Tfrm_ckcx.h"
#include "Tfrm_spcx.h"
#include "Tfrm_spda.h"
#include "Tfrm_spslfzll.h"
#include "Tfrm_wldwcx.h"
#include "Tfrm_wldwzl.h"
#include "Tfrm_zycx.h"
#include "Tfrm_zyda.h"

#include <QLabel>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace PickerFixture;

namespace {
// Returns the codes in the order the query holds them, so a comparison without sorted also checks
// the order of the list.
QStringList codes(Query* q)
{
    QStringList list;
    for (int r = 0; r < q->recordCount(); ++r)
        list << q->valueAt(r, q->fieldIndex("bh")).toString();
    return list;
}

// Takes its list by value and sorts the copy. Used where the order of a list is not part of what
// is tested.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Shows every picker through the modal hook: records what it searched and listed, then lets the
// test act on it (choose or cancel).
struct PickerDriver {
    // Read anew at each picker, so a test can change it between two searches. Left empty, the
    // picker is recorded and nothing is pressed.
    std::function<void(QuickSearchDialog*)> act;
    QStringList searched;
    QList<QStringList> listed;
    // The lambda keeps a pointer to this object, so a PickerDriver must stay where it was created
    // and not be copied. Being the last member, the driver is built after the fields its lambda
    // uses and destroyed before them.
    ModalDriver driver{[this](QDialog* d) {
        if (auto* picker = qobject_cast<QuickSearchDialog*>(d)) {
            // Text and rows are noted before act runs, so they show what the picker opened with
            // and not the result of typing in it.
            searched << picker->Edit1->text();
            listed << codes(picker->dataSet);
            if (act)
                act(picker);
        }
        return 0;
    }};
};

std::function<void(QuickSearchDialog*)> choose(const QString& code)
{
    return [code](QuickSearchDialog* p) {
        // A failing QVERIFY returns from this lambda only: the test is marked as failed and the
        // picker is left without a choice.
        QVERIFY(p->dataSet->locate("bh", code));
        p->BitBtn1Click();
    };
}

void cancel(QuickSearchDialog* p)
{
    p->BitBtn2Click();
}

// The retail window as the goods quick search sees it: the boxes it reads and resets and the title.
QWidget* retailWindow()
{
    // The name can be registered once and stays known for later data rows, so the window is
    // created through the registry and shared between them. A test must therefore set every box it
    // depends on.
    if (!WindowRegistry::isRegistered("Tfrm_lsd"))
        WindowRegistry::registerWindow("Tfrm_lsd", [] {
            auto* d = new QDialog;
            // The boxes are found by object name. DBEditEh5 holds the goods code, DBEditEh6 the
            // quantity, DBEditEh7 the discount and DBEditEh8 the price.
            for (const char* name : {"DBEditEh5", "DBEditEh6", "DBEditEh7", "DBEditEh8"})
                (new QLineEdit(d))->setObjectName(name);
            (new QLabel(d))->setObjectName("Label1");
            return d;
        });
    return WindowRegistry::window("Tfrm_lsd");
}

void setBox(QWidget* w, const char* name, const QString& text)
{
    w->findChild<QLineEdit*>(name)->setText(text);
}
} // namespace

class QuickSearchTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void typedPartner()
    {
        TestAccountSet set;
        // K1 shares 甲 with the two suppliers, so it would appear in the second search if customers
        // were not filtered out. The doubled quotes are SQL for a single one in the name.
        set.db().exec("insert into wldw (bh, mc, sx) values ('G1', '甲公司', '供应商'), ('G2', '甲商行', '供应商'),"
                      " ('K1', '甲客户', '客户'), ('Q1', 'O''Neil 配件', '供应商'), ('Q2', 'O''Neil 商行', '供应商')");
        PickerDocument w;
        w.show();
        QVERIFY(w.startNewDocument());
        w.ApplyEditState();
        Query* h = w.config().header;
        PickerDriver pickers;

        // One match fills the box without a picker.
        w.commitField("wldw", "公司");
        QVERIFY(pickers.driver.shown().isEmpty());
        QCOMPARE(h->str("wlid") + h->str("wldw"), QString("G1甲公司"));

        // Several: the picker starts from the typed text and lists no customer for a supplier.
        pickers.act = choose("G2");
        // Three names contain 甲, but K1 is a customer and the document wants a supplier, which
        // leaves G1 and G2.
        w.commitField("wldw", "甲");
        QCOMPARE(pickers.driver.shown(), QStringList{"Tfrm_wldwcx"});
        QCOMPARE(pickers.searched.last(), QString("甲"));
        QCOMPARE(sorted(pickers.listed.last()), QStringList({"G1", "G2"}));
        QCOMPARE(h->str("wlid") + h->str("wldw"), QString("G2甲商行"));
        QCOMPARE(w.editorOf("wldw")->text(), QString("甲商行"));

        // None: cancelling shows the partner the box named before.
        pickers.act = cancel;
        w.commitField("wldw", "无此单位");
        QCOMPARE(pickers.searched.last(), QString("无此单位"));
        QVERIFY(pickers.listed.last().isEmpty());
        // Header and editor are both checked: the rejected text must neither clear the stored
        // partner nor stay visible in the box.
        QCOMPARE(h->str("wlid") + h->str("wldw"), QString("G2甲商行"));
        QCOMPARE(w.editorOf("wldw")->text(), QString("甲商行"));

        // A quote in the text is searched for as typed.
        pickers.act = choose("Q2");
        w.commitField("wldw", "o'neil");
        // The typed lower case finds the names written O'Neil, so the search ignores case.
        QCOMPARE(sorted(pickers.listed.last()), QStringList({"Q1", "Q2"}));
        QCOMPARE(h->str("wlid") + h->str("wldw"), QString("Q2O'Neil 商行"));
    }

    void typedGoodsCode()
    {
        TestAccountSet set;
        // A10 is inserted before A1 so that a list in table order would differ from one sorted by
        // code.
        set.db().exec("insert into spda (bh, spmc, dw) values ('A10', '机滤', '个'), ('A1', '机油', '桶'),"
                      " ('B2', 'O''Ring 密封圈', '个'), ('B3', 'O''Ring 垫片', '个')");
        G.DefaultTaxRate = 13;
        PickerDocument w;
        w.show();
        QVERIFY(w.startNewDocument());
        w.ApplyEditState();
        Query* l = w.config().lines;
        PickerDriver pickers;

        l->append();
        l->setValue("bh", "a10");
        // The argument is the code the line held before typing, empty on a new line.
        // lineEnterPressed then starts the search, so the two calls belong in this order.
        w.lineCodeTyped("");
        w.lineEnterPressed();
        // a10 occurs in one code only, so the goods is taken without a picker and the code is
        // stored as it is on file, in capitals.
        QVERIFY(pickers.driver.shown().isEmpty());
        QCOMPARE(l->str("bh") + l->str("mc"), QString("A10机滤"));

        // Typed over with a code of several goods: listed by code; cancelling brings the code back.
        l->setValue("bh", "a1");
        w.lineCodeTyped("A10");
        pickers.act = cancel;
        w.lineEnterPressed();
        QCOMPARE(pickers.searched.last(), QString("a1"));
        // a1 is the full code of one goods, yet the picker still opens because A10 contains it
        // too.
        QCOMPARE(pickers.listed.last(), QStringList({"A1", "A10"}));
        QCOMPARE(l->str("bh") + l->str("mc"), QString("A10机滤"));

        l->setValue("bh", "a1");
        w.lineCodeTyped("A10");
        pickers.act = choose("A1");
        w.lineEnterPressed();
        QCOMPARE(l->str("bh") + l->str("mc") + l->str("dw"), QString("A1机油桶"));
        // The goods on file has no tax rate here, so the line gets the default set above.
        QCOMPARE(l->field("spsl").asInteger(), 13);

        l->setValue("bh", "o'ring");
        w.lineCodeTyped("A1");
        pickers.act = choose("B3");
        w.lineEnterPressed();
        // No code contains the text; both goods are found by name.
        QCOMPARE(pickers.listed.last(), QStringList({"B2", "B3"}));
        QCOMPARE(l->str("bh") + l->str("mc"), QString("B3O'Ring 垫片"));
        // Once the choice is made, the remembered code must be gone, or a later cancel could bring
        // back a code of an earlier edit.
        QCOMPARE(G.CodeBeforeEdit, QString());
    }

    void typedWarehouse()
    {
        TestAccountSet set;
        set.db().exec("insert into ckda (bh, mc) values ('01', '总库'), ('101', '门市库'), ('02', '二号库')");
        PickerDocument w;
        w.show();
        QVERIFY(w.startNewDocument());
        w.ApplyEditState();
        Query* h = w.config().header;
        PickerDriver pickers;

        // Two warehouses contain "01": Enter in the list takes the one the cursor is on.
        pickers.act = [](QuickSearchDialog* p) {
            // Row 1 is the second row. The cursor is moved there first so that taking the first
            // row by default would be noticed.
            p->DBGridEh1->setCurrentIndex(p->DBGridEh1->model()->index(1, 0));
            p->DBGridEh1->enterPressed();
        };
        w.commitField("ck", "01");
        QCOMPARE(pickers.driver.shown(), QStringList{"Tfrm_ckcx"});
        QCOMPARE(pickers.searched.last(), QString("01"));
        QCOMPARE(sorted(pickers.listed.last()), QStringList({"01", "101"}));
        // The order of the two is not fixed by the test, so the expected code is read from the
        // list the picker showed.
        const QString second = pickers.listed.last().at(1);
        QCOMPARE(h->str("ckid"), second);

        // A partial name, then 取消: the field shows the stored warehouse again.
        pickers.act = cancel;
        // All three names contain 库, so the picker opens instead of a single match being taken.
        w.commitField("ck", "库");
        QCOMPARE(h->str("ckid"), second);
        QCOMPARE(w.editorOf("ck")->text(), h->str("ck"));
    }

    void partnerKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("0: no customers") << 0 << "" << QStringList{"S1", "X1", "Z1"};
        QTest::newRow("1: no suppliers") << 1 << "" << QStringList{"C1", "X1", "Z1"};
        // Z1 carries no kind at all. It belongs in every list, although a plain SQL comparison
        // with null is never true and would drop it.
        QTest::newRow("2: all") << 2 << "" << QStringList{"C1", "S1", "X1", "Z1"};
        // Kind 3 with the vehicle owner's key lists everybody; the next row shows that kind 1
        // still narrows the list with that key.
        QTest::newRow("vehicle owner, kind not chosen") << 3 << "clzl1" << QStringList{"C1", "S1", "X1", "Z1"};
        QTest::newRow("vehicle owner, kind 1") << 1 << "clzl1" << QStringList{"C1", "X1", "Z1"};
    }
    void partnerKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QStringList, listed);
        TestAccountSet set;
        set.db().exec("insert into wldw (bh, mc, sx) values ('S1', '供方', '供应商'), ('C1', '客方', '客户'),"
                      " ('X1', '两方', '供应商及客户'), ('Z1', '无属性', null)");
        G.PartnerKind = kind;
        G.PickTarget = key;
        openWithRow("ado_clda");
        PickerDriver pickers;
        pickers.act = [](QuickSearchDialog* p) {
            // The kind filter must survive typing: three names contain 方 and 无属性 does not, so the
            // expected result is the first list without Z1.
            p->Edit1->setText("方");  // the list follows the typing
            p->BitBtn2Click();
        };
        WindowRegistry::open("Tfrm_wldwcx");
        // This is the list from before the typing, recorded by PickerDriver ahead of act.
        QCOMPARE(sorted(pickers.listed.first()), listed);
        const QStringList named = listed.filter(QRegularExpression("^[SCX]"));
        // The query still holds its last result after the picker has closed, so the narrowed list
        // can be read here.
        QCOMPARE(sorted(codes(dm->query("ado_wldwcx"))), named);
        // The partner file as browse picker narrows its list the same way, the partner that
        // carries no kind included.
        if (key.isEmpty()) {
            auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
            w->wlzlsx();
            QCOMPARE(sorted(codes(w->ado_wldw)), listed);
        }
    }

    void masterSearches_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        // The employees are inserted as E3, E1, E2, so this order shows that the list is sorted by
        // code.
        QTest::newRow("employees by sex, by code") << "Tfrm_zycx" << "女" << QStringList{"E2", "E3"};
        // Blanks alone count as no search text and list everything.
        QTest::newRow("employees, blanks") << "Tfrm_zycx" << "  " << QStringList{"E1", "E2", "E3"};
        QTest::newRow("warehouses, a quote") << "Tfrm_ckcx" << "'" << QStringList{"C3"};
        QTest::newRow("warehouses, blanks") << "Tfrm_ckcx" << " " << QStringList{"C1", "C2", "C3"};
        QTest::newRow("departments by name") << "Tfrm_bmcx" << "部" << QStringList{"B1", "B2"};
        // No code or name contains a literal 1%. The sign acts as the SQL wildcard, so each
        // department with a 1 in its code is found.
        QTest::newRow("departments, a percent sign") << "Tfrm_bmcx" << "1%" << QStringList{"B1", "B10"};
    }
    void masterSearches()
    {
        QFETCH(QString, picker);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into zyda (bh, xm, xb) values ('E3', '王芳', '女'), ('E1', '张三', '男'), ('E2', '李四', '女')");
        db.exec("insert into ckda (bh, mc) values ('C1', '一号库'), ('C2', '二号库'), ('C3', '老王''s库')");
        db.exec("insert into bmda (bh, mc) values ('B1', '维修部'), ('B2', '销售部'), ('B10', '仓储')");
        PickerDriver pickers;
        pickers.act = [&](QuickSearchDialog* p) {
            p->Edit1->setText(typed);
            p->BitBtn2Click();
        };
        WindowRegistry::open(picker);
        const QStringList found = codes(dm->query(picker == "Tfrm_zycx" ? "ado_zycx" : picker == "Tfrm_ckcx" ? "ado_ckcx" : "ado_bmcx"));
        // Only the employee list is compared in its own order; the other two are sorted first.
        QCOMPARE(picker == "Tfrm_zycx" ? found : sorted(found), listed);
    }

    // The dispatch dialog keeps its picks in edits; 取消 leaves them as they are.
    void dispatchDialog()
    {
        TestAccountSet set;
        set.db().exec("insert into zyda (bh, xm) values ('E1', '张三'), ('E2', '李四')");
        set.db().exec("insert into bmda (bh, mc) values ('B1', '维修部')");
        QWidget* dialog = windowOf("Tfrm_pg", {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"});
        dialog->show();
        PickerDriver pickers;
        // This key sends an employee to Edit1 and Edit2 and a department to Edit3 and Edit4, name
        // first and code second. The key pg1 below sends an employee to Edit5 and Edit6.
        G.PickTarget = "pg";
        PickTargets::setDialogText(dialog, "Edit1", "李");
        pickers.act = choose("E2");
        WindowRegistry::open("Tfrm_zycx");
        QCOMPARE(pickers.searched.last(), QString("李"));
        pickers.act = choose("B1");
        WindowRegistry::open("Tfrm_bmcx");
        G.PickTarget = "pg1";
        auto* employees = WindowRegistry::instance<Tfrm_zyda>();
        employees->dataSet->open("select * from zyda");
        employees->dataSet->locate("bh", "E1");
        // Chooses E1 in the employee file itself instead of a quick search, which fills Edit5 and
        // Edit6.
        employees->sys_zydaxz();
        // Typing over the name leaves the code from the earlier choice in Edit6. The cancelled
        // search must change neither, hence 张 next to E1 in the expected texts.
        PickTargets::setDialogText(dialog, "Edit5", "张");
        pickers.act = cancel;
        WindowRegistry::open("Tfrm_zycx");
        QStringList texts;
        for (const char* e : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"})
            texts << textOf(dialog, e);
        QCOMPARE(texts, QStringList({"李四", "E2", "维修部", "B1", "张", "E1"}));
        // Hidden again because pickers write into dialogs that are on screen, and a later test
        // should not find this one.
        dialog->hide();
    }

    // Opened from a filter dialog, the partner search writes into the dialogs on screen only, even
    // while the retail sale's key is still set.
    void partnerIntoFilterDialogs()
    {
        TestAccountSet set;
        set.db().exec("insert into wldw (bh, mc, sx) values ('G1', '甲公司', '供应商'), ('G2', '乙公司', '供应商')");
        Query* sale = openWithRow("ado_lsd");
        // K0 is a marker: if the partner went to the sale because of its key, this value would be
        // replaced.
        sale->setValue("wlid", "K0");
        G.PickTarget = "lsd";
        G.PartnerKind = 0;
        QWidget* detail = windowOf("Tfrm_cgmxbcx", {"gys"});
        QWidget* payables = windowOf("Tfrm_yfhzbcx", {"gys", "gys1"});
        PickerDriver pickers;

        detail->show();
        pickers.act = choose("G2");
        WindowRegistry::open("Tfrm_wldwcx");
        // The search starts from the empty box of the visible dialog and not from anything in the
        // sale.
        QCOMPARE(pickers.searched.last(), QString());
        QCOMPARE(sorted(pickers.listed.last()), QStringList({"G1", "G2"}));
        QCOMPARE(textOf(detail, "gys"), QString("乙公司"));
        // The second dialog exists but is hidden, so it must stay empty even though it has a box
        // of the same name.
        QCOMPARE(textOf(payables, "gys") + textOf(payables, "gys1"), QString());
        detail->hide();

        payables->show();
        pickers.act = choose("G1");
        WindowRegistry::open("Tfrm_wldwcx");
        // This dialog has a second box for the code and gets both; the first one, now hidden,
        // keeps its earlier partner.
        QCOMPARE(textOf(payables, "gys") + "/" + textOf(payables, "gys1"), QString("甲公司/G1"));
        QCOMPARE(textOf(detail, "gys"), QString("乙公司"));
        payables->hide();
        QCOMPARE(sale->str("wlid"), QString("K0"));
    }

    void retailSale_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<double>("salePrice");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");  // "" when none is added: kind/quantity/price/discount/amount
        QTest::addColumn<bool>("staysOpen");
        // A price of 0 in the box means the price on file: 2 × 30 at 90 percent is 54. Kind 13 is
        // a sale and 23 a return.
        QTest::newRow("sale") << "零售单" << "0" << "2" << "90" << 30.0 << "" << "13/2/30/90/54" << false;
        // A price other than 0 replaces the one on file: 4 × 25.5 = 102. The 4 units are the
        // entire stock, which is still allowed.
        QTest::newRow("typed price") << "零售单" << "25.5" << "4" << "100" << 30.0 << "" << "13/4/25.5/100/102" << false;
        // Neither the box nor the goods has a price, so there is nothing to sell at.
        QTest::newRow("no price") << "零售单" << "0" << "1" << "100" << 0.0 << "单价不能为0！" << "" << true;
        QTest::newRow("short of stock") << "零售单" << "0" << "5" << "100" << 30.0 << "库存不足，不能出库 ！" << "" << true;
        // 5 is more than the 4 in stock, but a return brings goods in and is not checked against
        // it.
        QTest::newRow("return above stock") << "零售退货单" << "0" << "5" << "100" << 30.0 << "" << "23/5/30/100/150" << false;
        // A wrong discount closes the picker and resets the boxes without adding a line, while the
        // refusals marked true keep both as they are.
        QTest::newRow("discount 0") << "零售单" << "0" << "1" << "0" << 30.0 << "折扣输入不正确！" << "" << false;
        QTest::newRow("discount 101") << "零售单" << "0" << "1" << "101" << 30.0 << "折扣输入不正确！" << "" << false;
        QTest::newRow("discount no number") << "零售单" << "0" << "1" << "九折" << 30.0 << "折扣输入不正确！" << "" << false;
        QTest::newRow("price inf") << "零售单" << "inf" << "1" << "100" << 30.0 << "请输入数字！" << "" << true;
        QTest::newRow("price beyond 1e12") << "零售单" << "1e13" << "1" << "100" << 30.0 << "单价超出范围！" << "" << true;
        // Uses a return because the stock check does not apply there, so the message can only come
        // from the range check.
        QTest::newRow("barcode as the quantity") << "零售退货单" << "0" << "6901234567890" << "100" << 30.0
                                                 << "数量超出范围！" << "" << true;
    }
    void retailSale()
    {
        QFETCH(QString, title);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, discount);
        QFETCH(double, salePrice);
        QFETCH(QString, message);
        QFETCH(QString, line);
        QFETCH(bool, staysOpen);
        TestAccountSet set;
        Database& db = set.db();
        db.exec("insert into spda (bh, spmc, dw, xsdj) values ('A1', '机油', '桶', :p)", {{"p", salePrice}});
        db.exec("insert into ywhz (dh, djlx, rq, ckid) values ('CG1', '06', '2026-12-01', 'C1')");
        db.exec("insert into ywmx (dh, djlx, bh, sl) values ('CG1', '06', 'A1', 4)");
        Query* sale = openWithRow("ado_lsd");
        sale->setValue("dh", "LS2026120001");
        sale->setValue("ckid", "C1");
        Query* lines = dm->query("ado_lsdmx");
        // The condition is never true, so the query opens with the columns of ywmx and no rows,
        // ready for a line to be added.
        lines->open("select * from ywmx where 1 <> 1");
        QWidget* pos = retailWindow();
        pos->findChild<QLabel*>("Label1")->setText(title);
        setBox(pos, "DBEditEh5", "a1");
        setBox(pos, "DBEditEh6", quantity);
        setBox(pos, "DBEditEh7", discount);
        setBox(pos, "DBEditEh8", price);
        G.PickTarget = "lsd";
        MessageRecorder messages;
        PickerDriver pickers;
        bool open = false;
        pickers.act = [&](QuickSearchDialog* p) {
            p->dataSet->locate("bh", "A1");
            p->BitBtn1Click();
            // A refusal leaves the picker open. The state is noted first and the picker then
            // cancelled, so that the modal call can end.
            open = p->isVisible();
            if (open)
                p->BitBtn2Click();
        };
        WindowRegistry::open("Tfrm_spcx");
        QCOMPARE(pickers.searched.last(), QString("a1"));
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(open, staysOpen);
        if (line.isEmpty()) {
            QVERIFY(lines->isEmpty());
        } else {
            QCOMPARE(lines->recordCount(), 1);
            QCOMPARE(QStringList({lines->str("djlx"), lines->str("sl"), lines->str("dj"), lines->str("zk"), lines->str("je")})
                         .join('/'),
                     line);
            QCOMPARE(lines->str("dh") + lines->str("mc") + lines->str("spsl") + lines->str("gb"), QString("LS2026120001机油00"));
            // Browse state means the new line has been posted and is not still being edited.
            QCOMPARE(lines->state(), Query::State::Browse);
        }
        // Unless refused, the boxes are ready for the next goods.
        const QStringList boxes{pos->findChild<QLineEdit*>("DBEditEh5")->text(), pos->findChild<QLineEdit*>("DBEditEh6")->text(),
                                pos->findChild<QLineEdit*>("DBEditEh7")->text(), pos->findChild<QLineEdit*>("DBEditEh8")->text()};
        // The reset values are an empty code, quantity 1, discount 100 and price 0, where 0 again
        // stands for the price on file.
        QCOMPARE(boxes, staysOpen ? QStringList({"a1", quantity, discount, price}) : QStringList({"", "1", "100", "0"}));
    }

    void repairMaterialsQuery()
    {
        TestAccountSet set;
        set.db().exec("insert into spda (bh, spmc) values ('B1', '刹车片'), ('A1', '机油')");
        QWidget* dialog = windowOf("Tfrm_wxcllbcx", {"Edit1", "Edit2", "Edit3"});
        dialog->show();
        G.PickTarget = "wxcllb";
        PickerDriver pickers;
        pickers.act = cancel;
        WindowRegistry::open("Tfrm_spcx");
        // B1 is inserted first, so the expected order shows that an empty search lists the goods
        // by code.
        QCOMPARE(pickers.listed.last(), QStringList({"A1", "B1"}));
        QCOMPARE(textOf(dialog, "Edit2") + textOf(dialog, "Edit3"), QString());
        pickers.act = choose("B1");
        WindowRegistry::open("Tfrm_spcx");
        QCOMPARE(textOf(dialog, "Edit2") + "/" + textOf(dialog, "Edit3"), QString("B1/刹车片"));
        dialog->hide();
    }

    // The document's browse buttons and line ellipses show the master windows as pickers.
    void browsePickersFromTheDocument()
    {
        TestAccountSet set;
        set.db().exec("insert into wldw (bh, mc, sx) values ('G1', '甲公司', '供应商')");
        // The goods has a big pack of 4 and no small one, so the quantity dialog gets its units
        // from this row by way of the line.
        set.db().exec("insert into spda (bh, spmc, bbz, bdw, dw) values ('A1', '机油', 4, '箱', '桶')");
        PickerDocument w;
        w.show();
        QVERIFY(w.startNewDocument());
        w.ApplyEditState();
        QStringList hints;
        // A plain ModalDriver is used because three different kinds of window appear, each needing
        // its own action.
        ModalDriver driver([&](QDialog* d) {
            if (auto* partners = qobject_cast<Tfrm_wldwzl*>(d)) {
                hints << partners->DBGridEh2->toolTip();
                partners->ado_wldw->locate("bh", "G1");
                // The signal is emitted by hand in place of a real double click. Each table has a
                // single record, so row 0 is the one just located.
                emit partners->DBGridEh2->rowDoubleClicked(0);
            } else if (auto* goods = qobject_cast<Tfrm_spda*>(d)) {
                hints << goods->DBGridEh2->toolTip();
                goods->ado_spda->locate("bh", "A1");
                emit goods->DBGridEh2->rowDoubleClicked(0);
            } else if (auto* quantity = qobject_cast<Tfrm_spslfzll*>(d)) {
                hints << quantity->Label6->text();
                quantity->Edit6->setText("2");
                quantity->BitBtn1Click();
            }
            return 0;
        });
        w.findChild<QToolButton*>("BitBtn1")->click();
        // The goods must be chosen before the quantity: the quantity dialog shows the units this
        // step puts on the line.
        w.lineEllipsis("bh");
        w.lineEllipsis("sl");
        QCOMPARE(driver.shown(), QStringList({"Tfrm_wldwzl", "Tfrm_spda", "Tfrm_spslfzll"}));
        QCOMPARE(hints, QStringList({"双击或回车选择", "双击或回车选择", "箱"}));
        QCOMPARE(w.editorOf("wldw")->text(), QString("甲公司"));
        Query* l = w.config().lines;
        // 2 big packs of 4 make 8 units, and the pack text names the packs alone.
        QCOMPARE(l->str("bh") + "/" + l->str("sl") + "/" + l->str("js"), QString("A1/8/2箱"));
        // After the quantity is entered, the grid cursor has to stand in column gg.
        QCOMPARE(w.DBGridEh1->currentIndex().column(), w.DBGridEh1->columnIndex("gg"));
    }
};

LC_TEST(QuickSearchTest)
#include "QuickSearchTest.moc"

/*
 * Runs one set of tests over four category tables, spfl, wlfl, dxfl and szfl, by the same steps a
 * clerk takes. Opening a table yields its tree page and a function that presses a numbered toolbar
 * button, so the tests need not know which window lies behind it. They select a node, press, write
 * to the page's data set, then compare the tree, the grid, the recorded messages and the stored
 * rows. Categories meant to be there from the start must be stored before the page is opened. A
 * question with no queued answer counts as No, so a Yes has to be queued before the step that
 * asks.
 */
#include "CategoryTree.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "KeyScript.h"
#include "MasterFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_dxsz.h"
#include "Tfrm_spda.h"
#include "Tfrm_wldwzl.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

LC_BOTH_BACKENDS

using namespace MasterFixture;

namespace {
// One category tree as its window offers it: the page and the window's toolbar handlers
// (1 新增, 2 删除, 3 修改, 4 保存). The income and expense items' window belongs to the cash
// subsystem; its page is made here with the settings that window uses.
struct TreeUnderTest {
    // Not owned here: it belongs to the registry's window or, for szfl, to the widget held in own.
    CategoryTree* page = nullptr;
    // Takes a Button value from 1 to 4. It holds a plain pointer to the window or page, so it may
    // be called only while that still exists.
    std::function<void(int)> press;
    std::unique_ptr<QWidget> own;  // the stand-in window of szfl
};

// Shows the tree page of the given table and binds press to its handlers. Any name other than
// spfl, wlfl or dxfl gets the szfl page.
TreeUnderTest open(const QString& table)
{
    TreeUnderTest t;
    if (table == "spfl") {
        auto* w = WindowRegistry::instance<Tfrm_spda>();
        w->selectPage(w->TabSheet1);
        w->show();
        t.page = w->TabSheet1;
        t.press = [w](int b) {
            // The button number less one is used directly as the index, so the order of this array
            // must agree with the Button values: Delete is 2 and runs the second entry.
            const std::function<void()> handlers[] = {[w] { w->ToolButton1Click(); }, [w] { w->ToolButton2Click(); },
                                                      [w] { w->ToolButton3Click(); }, [w] { w->ToolButton4Click(); }};
            handlers[b - 1]();
        };
    } else if (table == "wlfl") {
        auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
        w->selectPage(w->TabSheet1);
        w->show();
        t.page = w->TabSheet1;
        t.press = [w](int b) {
            const std::function<void()> handlers[] = {[w] { w->ToolButton1Click(); }, [w] { w->ToolButton2Click(); },
                                                      [w] { w->ToolButton3Click(); }, [w] { w->ToolButton4Click(); }};
            handlers[b - 1]();
        };
    } else if (table == "dxfl") {
        auto* w = shown<Tfrm_dxsz>();
        t.page = w->TabSheet1;
        t.press = [w](int b) {
            const std::function<void()> handlers[] = {[w] { w->ToolButton1Click(); }, [w] { w->ToolButton2Click(); },
                                                      [w] { w->ToolButton3Click(); }, [w] { w->ToolButton4Click(); }};
            handlers[b - 1]();
        };
    } else {
        // This widget is the parent of both buttons and is handed to the page as well. Being on
        // the heap it keeps its address when the result is returned, so the pointers in page and
        // press stay valid.
        t.own = std::make_unique<QWidget>();
        auto* addButton = new QToolButton(t.own.get());
        auto* changeButton = new QToolButton(t.own.get());
        CategoryTreeConfig c;
        c.table = "szfl";
        c.rootText = "收支项目";
        c.dataSetName = "ado_szxm";
        c.codeTitle = "编码";
        c.nameTitle = "收支项目";
        c.rightNew = "070801";
        c.rightDelete = "070802";
        c.rightChange = "070803";
        // With this off a full code can be stored twice, which is why codesExtendTheirParent
        // expects two rows 01 for szfl and one for the other tables.
        c.duplicateTest = false;
        auto* page = new CategoryTree(c, addButton, changeButton, t.own.get());
        // No window class fills this page, so its tree and its rows are loaded by hand. Rows
        // stored after this point show only after another load.
        page->AddTreeItem(page->TreeView1);
        page->loadAll();
        t.page = page;
        t.press = [page](int b) {
            const std::function<void()> handlers[] = {[page] { page->add(); }, [page] { page->remove(); },
                                                      [page] { page->change(); }, [page] { page->save(); }};
            handlers[b - 1]();
        };
    }
    return t;
}

// The values are the arguments of press and must keep the order of the handler arrays in open.
enum Button { New = 1, Delete = 2, Change = 3, Save = 4 };

// Starts adding a category below the node that carries the parent code ("" for the root).
void startAdd(TreeUnderTest& t, const QString& parent)
{
    // A failed check returns from this helper only; the test is marked failed but its caller runs
    // on. No edit may be open at this point, because selecting a node would then ask whether to
    // abandon it.
    QVERIFY(selectNode(t.page->TreeView1, parent));
    t.press(New);
    QVERIFY(t.page->adding());
}

// Types the code of one level, not the full code: "01" below parent "01" is stored as 0101. The
// outcome of the save is not checked here. A refused save leaves the page adding, and the caller
// has to abandon it before the next add.
void addBelow(TreeUnderTest& t, const QString& parent, const QString& code, const QString& name)
{
    startAdd(t, parent);
    t.page->dataSet()->setValue("bjbm", code);
    t.page->dataSet()->setValue("flmc", name);
    t.press(Save);
}

// Gives a node's text followed by its parent's in angle brackets, such as "0101 机油 <01 油品>", so
// one comparison checks both the caption and the place in the tree. An unknown code gives an empty
// string.
QString nodeText(QTreeWidget* view, const QString& code)
{
    QTreeWidgetItem* node = CategoryTree::findNode(view, code);
    return node ? node->text(0) + " <" + (node->parent() ? node->parent()->text(0) : QString()) + ">" : QString();
}

// Data rows for the tests whose steps are the same on all four tables.
void tables()
{
    QTest::addColumn<QString>("table");
    for (const char* t : {"spfl", "wlfl", "dxfl", "szfl"})
        QTest::newRow(t) << t;
}
} // namespace

// Every data row works on an account set of its own, so codes such as 01 can be used again without
// meeting rows of another test.
class CategoryTreeTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void codesExtendTheirParent_data() { tables(); }
    void codesExtendTheirParent()
    {
        QFETCH(QString, table);
        TestAccountSet set;
        Database& db = set.db();
        MessageRecorder messages;
        TreeUnderTest t = open(table);
        // An empty table still shows the root node, with nothing below it.
        QCOMPARE(t.page->TreeView1->topLevelItemCount(), 1);
        QCOMPARE(t.page->TreeView1->topLevelItem(0)->childCount(), 0);

        addBelow(t, "", " 01 ", "油品");
        addBelow(t, "01", "01", "机油");
        QCOMPARE(messages.texts(), QStringList{});
        // The blanks around " 01 " are gone. A top-level category has parent code 0 and a full
        // code equal to its level code; the second one joins parent 01 and level code 01 to 0101.
        QCOMPARE(column(db, "select bm || '|' || bjbm || '|' || sjbm || '|' || flmc from " + table + " order by bm"),
                 (QStringList{"01|01|0|油品", "0101|01|01|机油"}));
        const QString root = t.page->config().rootText;
        QCOMPARE(nodeText(t.page->TreeView1, "01"), "01 油品 <" + root + ">");
        QCOMPARE(nodeText(t.page->TreeView1, "0101"), QString("0101 机油 <01 油品>"));
        QVERIFY(!t.page->editing());

        // The same full code again: refused where the tree tests it, and the code is cleared.
        addBelow(t, "", "01", "重复");
        // The expectation follows the page's own setting. Where duplicates are tested, the message
        // appears, the add stays open and one row 01 remains; otherwise the save goes through
        // silently and there are two.
        const bool tested = t.page->config().duplicateTest;
        QCOMPARE(messages.texts(), tested ? QStringList{"编号已存在，请重新输入！"} : QStringList{});
        QCOMPARE(t.page->adding(), tested);
        if (tested) {
            QCOMPARE(t.page->dataSet()->str("bjbm"), QString());
            // Without this the add would still be open, and selecting the root for the next
            // category would bring up a question instead of starting a new add.
            t.page->abandon();
        }
        QCOMPARE(db.scalar("select count(*) from " + table + " where bm = '01'").toInt(), tested ? 1 : 2);

        // The same level code below another parent is another full code.
        messages.clear();
        addBelow(t, "", "02", "滤清器");
        addBelow(t, "02", "01", "机滤");
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(db.scalar("select sjbm from " + table + " where bm = '0201'").toString(), QString("02"));

        // Missing code, then missing name.
        QVERIFY(selectNode(t.page->TreeView1, "02"));
        t.press(New);
        // The code is checked before the name. The refusal keeps the same new row open, so setting
        // 09 on it and saving again reaches the check of the name.
        t.press(Save);
        t.page->dataSet()->setValue("bjbm", "09");
        t.press(Save);
        QCOMPARE(messages.texts(), (QStringList{"编号不能为空，请输入！", "分类名称不能为空，请重新输入！"}));
        QVERIFY(t.page->adding());
        t.page->abandon();
    }

    void renameReachesOnlyItsCategory_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("copies");  // the stored copies of the name, as one text
        // A goods category's name is copied both to the goods and to the document lines, so both
        // are read. Each result is the record's key and the copied name, such as G1:甲一.
        QTest::newRow("spfl") << "spfl"
                              << "select bh || ':' || lxmc from spda union all select dh || ':' || lxmc from ywmx";
        QTest::newRow("wlfl") << "wlfl" << "select bh || ':' || lxmc from wldw";
        QTest::newRow("dxfl") << "dxfl" << "select bh || ':' || dxfl from wldw";
        QTest::newRow("szfl") << "szfl" << "select dh || ':' || mc from ywmx";
    }
    void renameReachesOnlyItsCategory()
    {
        QFETCH(QString, table);
        QFETCH(QString, copies);
        TestAccountSet set;
        Database& db = set.db();
        category(db, table, "01", "0", "甲");
        category(db, table, "0101", "01", "甲一");
        category(db, table, "0102", "01", "甲二");
        // One record uses the category to be renamed, 0101, and one its parent 01, whose copy of
        // the name must not change.
        db.exec("insert into spda (bh, spmc, lxbm, lxmc) values ('G1', '一', '0101', '甲一'), ('G2', '二', '01', '甲')");
        db.exec("insert into wldw (bh, mc, lxbm, lxmc, dxbm, dxfl) values ('W1', '一', '0101', '甲一', '0101', '甲一'),"
                " ('W2', '二', '01', '甲', '01', '甲')");
        const bool items = table == "szfl";
        // D3 is the line that must stay as it is in either reading. For goods categories its lxbm
        // is 0102, not the renamed 0101. For szfl its bh is 0101, but its type 10 is not an income
        // or expense line.
        db.exec(QString("insert into ywmx (dh, djlx, bh, mc, lxbm, lxmc) values ('D1', '%1', '0101', '甲一', '0101', '甲一'),"
                        " ('D2', '%1', '01', '甲', '01', '甲'), ('D3', '10', '0101', '甲一', '0102', '甲二')")
                    .arg(items ? "21" : "06"));
        MessageRecorder messages;
        TreeUnderTest t = open(table);
        QVERIFY(selectNode(t.page->TreeView1, "01"));  // its two children are listed
        QCOMPARE(t.page->dataSet()->recordCount(), 2);
        QVERIFY(t.page->dataSet()->locate("bm", "0101"));
        t.press(Change);
        QVERIFY(t.page->changing());
        // While changing, the name can be edited but the code cannot: the tree and the records
        // that use the category refer to it by that code.
        QVERIFY(!t.page->DBGridEh1->column("flmc")->readOnly);
        QVERIFY(t.page->DBGridEh1->column("bjbm")->readOnly);
        t.page->dataSet()->setValue("flmc", " 新名 ");
        t.page->dataSet()->next();  // the cursor moves on before 保存
        t.press(Save);
        QCOMPARE(messages.texts(), QStringList{});
        // The new name lands on 0101 although the cursor had moved to 0102, so the save must go by
        // the category the change began with. The blanks around the name are trimmed.
        QCOMPARE(db.scalar("select flmc from " + table + " where bm = '0101'").toString(), QString("新名"));
        QStringList expected;
        if (table == "spfl")
            expected = {"G1:新名", "G2:甲", "D1:新名", "D2:甲", "D3:甲二"};
        else if (table == "szfl")
            expected = {"D1:新名", "D2:甲", "D3:甲一"};  // only income and expense lines
        else
            expected = {"W1:新名", "W2:甲"};
        QStringList stored = column(db, copies);
        // The queries give no order, so both lists are sorted before they are compared.
        stored.sort();
        expected.sort();
        QCOMPARE(stored, expected);

        // After the change no node is selected and every category is listed; a parent still
        // cannot be deleted.
        QVERIFY(!t.page->editing());
        QVERIFY(!t.page->TreeView1->currentItem());
        QCOMPARE(t.page->dataSet()->recordCount(), 3);
        QCOMPARE(nodeText(t.page->TreeView1, "0101"), QString("0101 新名 <01 甲>"));
        // No node is selected now, so the row located in the grid tells which category to delete.
        QVERIFY(t.page->dataSet()->locate("bm", "01"));
        t.press(Delete);
        QCOMPARE(messages.texts(), QStringList{"不能删除非末级分类！"});

        // A name cleared while changing is saved empty.
        QVERIFY(t.page->dataSet()->locate("bm", "0102"));
        t.press(Change);
        t.page->dataSet()->setValue("flmc", "");
        t.press(Save);
        // An add insists on a name, a change does not. The coalesce tells an empty name from a
        // null one, which would read "null".
        QCOMPARE(db.scalar("select coalesce(flmc, 'null') from " + table + " where bm = '0102'").toString(), QString());
    }

    void deleteRules_data()
    {
        QTest::addColumn<QString>("table");
        // Only a goods record blocks a goods category and only a partner record a partner
        // category. Document lines block neither a goods category nor an item, and a partner's
        // region does not block the region.
        QTest::addColumn<QString>("use");      // a record that names the leaf 0101
        QTest::addColumn<bool>("refused");
        QTest::newRow("goods use a goods category") << "spfl" << "insert into spda (bh, spmc, lxbm) values ('G1', '一', '0101')" << true;
        QTest::newRow("only lines use a goods category")
            << "spfl" << "insert into ywmx (dh, djlx, bh, lxbm) values ('D1', '06', 'G9', '0101')" << false;
        // 010101 begins with 0101, so this row would be refused if use were looked up by the start
        // of the code rather than by the whole of it.
        QTest::newRow("a goods of a sub-code does not count")
            << "spfl" << "insert into spda (bh, spmc, lxbm) values ('G1', '一', '010101')" << false;
        QTest::newRow("partners use a partner category")
            << "wlfl" << "insert into wldw (bh, mc, lxbm) values ('W1', '一', '0101')" << true;
        QTest::newRow("partners use a region") << "dxfl" << "insert into wldw (bh, mc, dxbm) values ('W1', '一', '0101')" << false;
        QTest::newRow("lines use an item") << "szfl" << "insert into ywmx (dh, djlx, bh) values ('D1', '20', '0101')" << false;
    }
    void deleteRules()
    {
        QFETCH(QString, table);
        QFETCH(QString, use);
        QFETCH(bool, refused);
        TestAccountSet set;
        Database& db = set.db();
        category(db, table, "01", "0", "甲");
        category(db, table, "0101", "01", "甲一");
        db.exec(use);
        MessageRecorder messages;
        TreeUnderTest t = open(table);

        QVERIFY(selectNode(t.page->TreeView1, "01"));
        // The selected node decides here: 0101, listed below it, is a leaf, yet the refusal is the
        // one for a category with children.
        t.press(Delete);
        QCOMPARE(messages.texts(), QStringList{"不能删除非末级分类！"});

        messages.clear();
        QVERIFY(selectNode(t.page->TreeView1, "0101"));
        // Answers the confirmation. Where the category is in use the refusal comes without any
        // question, and this answer is left over.
        messages.queue(Messages::Answer::Yes);
        t.press(Delete);
        QCOMPARE(messages.texts(), refused ? QStringList{"不能删除已使用分类！"} : QStringList{"您确定要删除吗？删除后不可恢复！"});
        QCOMPARE(db.scalar("select count(*) from " + table + " where bm = '0101'").toInt(), refused ? 1 : 0);
        // The node has to go exactly when the row does.
        QCOMPARE(CategoryTree::findNode(t.page->TreeView1, "0101") != nullptr, refused);
    }

    void abandoningAnEdit_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("reloads");  // a node click that abandons reloads the grid
        QTest::newRow("spfl") << "spfl" << true;
        QTest::newRow("wlfl") << "wlfl" << false;
        QTest::newRow("dxfl") << "dxfl" << true;
    }
    void abandoningAnEdit()
    {
        QFETCH(QString, table);
        QFETCH(bool, reloads);
        TestAccountSet set;
        Database& db = set.db();
        category(db, table, "01", "0", "甲");
        category(db, table, "02", "0", "乙");
        MessageRecorder messages;
        TreeUnderTest t = open(table);

        // Adding below a leaf empties the grid and appends the new row.
        startAdd(t, "01");
        QCOMPARE(t.page->dataSet()->recordCount(), 1);
        QVERIFY(selectNode(t.page->TreeView1, "02"));  // No: the add goes on
        QCOMPARE(messages.texts(), QStringList{"是否中止当前操作！"});
        QVERIFY(t.page->adding());
        QCOMPARE(t.page->dataSet()->recordCount(), 1);
        messages.queue(Messages::Answer::Yes);
        QVERIFY(selectNode(t.page->TreeView1, "01"));
        QVERIFY(!t.page->editing());
        // The abandoned row is dropped in each case. With a reload the grid then lists one row for
        // 01; without it the grid stays as the add had emptied it, with none.
        QCOMPARE(t.page->dataSet()->recordCount(), reloads ? 1 : 0);
        QVERIFY(t.page->DBGridEh1->isGridReadOnly());

        // 修改 while adding, 新增 while changing, 删除 while adding.
        messages.clear();
        // The root is selected so that the grid lists both categories and the later Change has a
        // row to work on.
        QVERIFY(selectNode(t.page->TreeView1, ""));
        t.press(New);
        t.press(Change);  // No
        QVERIFY(t.page->adding());
        messages.queue(Messages::Answer::Yes);
        // Yes only ends the add. The page is then idle, and it takes another press of Change to
        // begin changing.
        t.press(Change);
        QVERIFY(!t.page->editing());
        t.press(Change);
        QVERIFY(t.page->changing());
        t.press(New);  // No
        QVERIFY(t.page->changing());
        messages.queue(Messages::Answer::Yes);
        // The page is changing at this moment. Yes ends the change and deletes nothing, as the
        // count of 2 below confirms.
        t.press(Delete);
        QVERIFY(!t.page->editing());
        QCOMPARE(messages.texts(), (QStringList{"是否停止新增,并选择要修改分类！", "是否停止新增,并选择要修改分类！",
                                                "是否停止修改,并新增！", "是否中止当前操作！"}));
        QCOMPARE(db.scalar("select count(*) from " + table).toInt(), 2);
    }

    void pageSwitchAndClosing()
    {
        TestAccountSet set;
        Database& db = set.db();
        category(db, "spfl", "01", "0", "甲");
        MessageRecorder messages;
        TreeUnderTest t = open("spfl");
        auto* w = WindowRegistry::instance<Tfrm_spda>();

        startAdd(t, "");
        // The question is asked during the page switch itself. On No the control is put back on
        // the categories with the add still open.
        w->PageControl1->setCurrentWidget(w->TabSheet2);  // No: back on the categories
        QCOMPARE(w->PageControl1->currentWidget(), static_cast<QWidget*>(w->TabSheet1));
        QVERIFY(t.page->adding());
        messages.queue(Messages::Answer::Yes);
        w->PageControl1->setCurrentWidget(w->TabSheet2);
        QVERIFY(w->onGoodsPage());
        QVERIFY(!t.page->editing());

        w->selectPage(w->TabSheet1);
        startAdd(t, "");
        // This button asks with a text of its own, the third in the list below; closing the window
        // directly adds no fourth.
        w->ToolButton7Click();  // No: stays
        QVERIFY(w->isVisible());
        QVERIFY(t.page->adding());
        w->close();  // the close box asks nothing and drops the add
        QVERIFY(!w->isVisible());
        QVERIFY(!t.page->editing());
        // The window object outlives its closing, so an unsaved row left in the data set would
        // still be there afterwards.
        QVERIFY(!t.page->dataSet()->hasPendingChanges());
        QCOMPARE(messages.texts(), (QStringList{"是否中止当前操作！", "是否中止当前操作！", "是否中止当前操作,并关闭！"}));
        QCOMPARE(db.scalar("select count(*) from spfl").toInt(), 1);
    }

    void regionsDifferOnEmptyGridAndEnter_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("emptyChange");  // what 修改 on an empty grid shows
        QTest::addColumn<QString>("afterEnter");       // the column Enter in the code column leads to
        QTest::newRow("spfl") << "spfl" << QStringList{"分类不能为空值,请重新选择要修改分类！"} << "flmc";
        QTest::newRow("wlfl") << "wlfl" << QStringList{"分类不能为空值,请重新选择要修改分类！"} << "flmc";
        QTest::newRow("dxfl") << "dxfl" << QStringList{} << "bjbm";
    }
    void regionsDifferOnEmptyGridAndEnter()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, emptyChange);
        QFETCH(QString, afterEnter);
        TestAccountSet set;
        MessageRecorder messages;
        TreeUnderTest t = open(table);
        // The table is still empty here. Goods and partner categories complain, regions stay
        // silent, and none of them enters the changing state.
        t.press(Change);
        QCOMPARE(messages.texts(), emptyChange);
        QVERIFY(!t.page->editing());

        category(set.db(), table, "01", "0", "甲");
        // The category was stored behind the page's back, so the grid needs a reload before it has
        // a row 0 to stand on.
        t.page->loadAll();
        Grid* grid = t.page->DBGridEh1;
        grid->setCurrentIndex(grid->model()->index(0, grid->columnIndex("bjbm")));
        grid->enterPressed();
        // Enter in the code column goes on to the name for goods and partner categories but stays
        // on the code for regions.
        QCOMPARE(grid->columnAt(grid->currentIndex().column()).fieldName, afterEnter);
    }

    // A name typed into the cell editor and never left is what 保存 stores, for an add and for a
    // rename alike.
    void saveTakesTheOpenCellEditor_data() { tables(); }
    void saveTakesTheOpenCellEditor()
    {
        QFETCH(QString, table);
        TestAccountSet set;
        Database& db = set.db();
        category(db, table, "01", "0", "甲");
        MessageRecorder messages;
        TreeUnderTest t = open(table);
        if (t.own)
            t.own->show();
        QVERIFY(KeyScript::activate(t.page->window()));
        Grid* grid = t.page->DBGridEh1;

        startAdd(t, "");
        QCOMPARE(KeyScript::gridCell(), QString("bjbm"));
        KeyScript::type("05");
        // Leaving the code cell closes its editor and hands 05 to the row. The name typed next is
        // left in its editor, so only the save can bring it into the row.
        GridCells::click(grid, t.page->dataSet()->row(), "flmc");
        KeyScript::type("刹车片");
        QVERIFY(qobject_cast<QLineEdit*>(KeyScript::focused()));  // the editor is still open
        t.press(Save);
        QCOMPARE(messages.texts(), QStringList{});
        QVERIFY(!t.page->editing());
        QCOMPARE(column(db, "select bm || '|' || flmc from " + table + " order by bm"),
                 (QStringList{"01|甲", "05|刹车片"}));
        QVERIFY(CategoryTree::findNode(t.page->TreeView1, "05"));

        QVERIFY(selectNode(t.page->TreeView1, ""));
        QVERIFY(t.page->dataSet()->locate("bm", "01"));
        t.press(Change);
        QVERIFY(t.page->changing());
        auto* editor = qobject_cast<QLineEdit*>(KeyScript::focused());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("甲"));
        // The editor opens holding the present name; selecting it all makes the typed text replace
        // 甲 rather than join it.
        editor->selectAll();
        KeyScript::type("机油");
        t.press(Save);
        QCOMPARE(messages.texts(), QStringList{});
        QVERIFY(!t.page->editing());
        QCOMPARE(db.scalar("select flmc from " + table + " where bm = '01'").toString(), QString("机油"));
        QCOMPARE(nodeText(t.page->TreeView1, "01"), "01 机油 <" + t.page->config().rootText + ">");
    }

    // Top-level categories carry parent code 0, so a category whose own code is 0 looks like its
    // own parent and that of 01. A tree built by following parent codes alone would descend
    // without end. Both must hang directly below the root, and 0 must have no children.
    void topLevelCodeZeroStaysFinite()
    {
        TestAccountSet set;
        Database& db = set.db();
        category(db, "spfl", "0", "0", "零");
        category(db, "spfl", "01", "0", "甲");
        MessageRecorder messages;
        TreeUnderTest t = open("spfl");
        QTreeWidgetItem* root = t.page->TreeView1->topLevelItem(0);
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->child(0)->text(0), QString("0 零"));
        QCOMPARE(root->child(0)->childCount(), 0);
    }
};

LC_TEST(CategoryTreeTest)
#include "CategoryTreeTest.moc"

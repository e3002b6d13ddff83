/*
 * Plays a clerk at the goods list window and its modal editor, then checks both the messages shown
 * and the rows left in the database. Each test makes its own account set, so nothing carries over
 * from one test or data row to the next. A ModalDriver callback does the typing inside the editor
 * while the click on the list button is still running. The driver therefore has to exist before
 * the click, and an answer has to be queued before the step that asks the question. What the
 * callback sees is copied into locals and compared after the click returns.
 */
#include "GlobalState.h"
#include "Grid.h"
#include "MasterFixture.h"
#include "Query.h"
#include "RecordBinder.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spda.h"
#include "Tfrm_spzl.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace MasterFixture;

namespace {
// Everything is text, so a row can hold input the editor has to refuse, such as "inf" as a price
// or a code of blanks. Brace initialisers fill it by position, so a new field in the middle would
// shift the values of the existing ones.
struct GoodsInput {
    QString code, name, unit, category, small, smallCount, big, bigCount, price;
};

// Only types the values; the caller clicks BitBtn1Click to save. Each field is written, so an
// empty string overwrites whatever the editor had preset. The lookups are set by code through
// RecordBinder, the other fields as plain text.
void fill(Tfrm_spzl* e, const GoodsInput& in)
{
    e->DBEditEh1->setText(in.code);
    e->spmcEdit->setText(in.name);
    RecordBinder::setLookupCode(e->dwBox, in.unit);
    RecordBinder::setLookupCode(e->DBLookupComboboxEh1, in.category);
    RecordBinder::setLookupCode(e->sdwBox, in.small);
    e->sbzEdit->setText(in.smallCount);
    RecordBinder::setLookupCode(e->bdwBox, in.big);
    e->bbzEdit->setText(in.bigCount);
    e->xsdjEdit->setText(in.price);
}
} // namespace

// Lets GoodsInput travel through addColumn and QFETCH. The macro has to stand at global scope,
// which is why the unnamed namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(GoodsInput)

namespace {
// Has to run before an entry is typed, because the editor's lookups need these units and
// categories. 0101 and 0102 are both leaves under 01, which lets a test move goods from one leaf
// to another.
void seed(Database& db)
{
    for (const char* unit : {"个", "盒", "箱", "桶"})
        db.exec("insert into dw (mc) values (:mc)", {{"mc", QString::fromUtf8(unit)}});
    category(db, "spfl", "01", "0", "油品");
    category(db, "spfl", "0101", "01", "机油");
    category(db, "spfl", "0102", "01", "机滤");
}

// The goods window on its goods page, as the main menu shows it.
Tfrm_spda* goodsWindow()
{
    auto* w = WindowRegistry::instance<Tfrm_spda>();
    w->selectPage(w->TabSheet2);
    w->show();
    return w;
}

// Both buttons being enabled is taken as the sign that no entry is in progress. The tests check it
// after the editor has closed, whether the entry was saved or given up.
bool browsing(Tfrm_spda* w)
{
    return w->ToolButton1->isEnabled() && w->ToolButton3->isEnabled();
}
} // namespace

class GoodsFileTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so the backend check is made
    // every time.
    void init() { LC_REQUIRE_BACKEND(); }

    // The steps build on one another: the goods added first are the duplicate of the second step,
    // the record changed in the third and the one deleted at the end. A failure early on therefore
    // ends the whole round.
    void wholeRound()
    {
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        MessageRecorder messages;
        Tfrm_spda* w = goodsWindow();
        QVERIFY(selectNode(w->TreeView2, "0101"));

        // New goods: the selected leaf category is preset, an empty price is stored as 0.
        GoodsInput input{" JY001 ", "美孚机油", "桶", "", "", "", "箱", "4", ""};
        QString presetCategory;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_spzl*>(d);
            // Read before fill() runs, because fill() overwrites this lookup. The value is then
            // put back into the copy, so the goods are saved under the category the window preset.
            presetCategory = RecordBinder::lookupCode(e->DBLookupComboboxEh1);
            GoodsInput in = input;
            in.category = presetCategory;
            fill(e, in);
            e->BitBtn1Click();
            if (e->isVisible()) {  // refused: give up the entry
                // Leaving an unsaved entry asks whether to stop adding, so the Yes has to be
                // queued before BitBtn3Click raises that question.
                messages.queue(Messages::Answer::Yes);
                e->BitBtn3Click();
            }
            return 0;
        });
        w->ToolButton1Click();
        QCOMPARE(presetCategory, QString("0101"));
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QVERIFY(browsing(w));
        // The row is found under 'JY001' although " JY001 " was typed, so the save trims the code.
        // Only the category code 0101 was chosen; its name 机油 is filled in from the category.
        QCOMPARE(db.scalar("select spmc || '/' || lxbm || '/' || lxmc || '/' || bdw from spda where bh = 'JY001'").toString(),
                 QString("美孚机油/0101/机油/箱"));
        QCOMPARE(db.scalar("select xsdj from spda where bh = 'JY001'").toDouble(), 0.0);

        // The same code again is refused; leaving the editor drops the new row.
        messages.clear();
        // The driver's callback holds input by reference, so this changes what the same driver
        // types on the next click.
        input.code = "JY001";
        w->ToolButton1Click();
        // The first text is the refusal of the save, the second the question that BitBtn3Click
        // asks on the way out.
        QCOMPARE(messages.texts(), (QStringList{"商品编码重复,请重输！", "是否停止新增,并退出！"}));
        QVERIFY(browsing(w));
        QCOMPARE(db.scalar("select count(*) from spda").toInt(), 1);

        // A change is carried into the document lines that carry the goods.
        db.exec("insert into ywmx (dh, djlx, bh, mc, gg, dw, txm, lxbm, lxmc) values"
                " ('CG2026120001', '06', 'JY001', '美孚机油', '', '桶', '', '0101', '机油'),"
                " ('CG2026120002', '06', 'JY002', '别的', '', '个', '', '0101', '机油')");
        messages.clear();
        bool packsLocked = false;
        ModalDriver changeDriver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_spzl*>(d);
            // Read before anything is typed. For goods that already exist, the code and the pack
            // fields tested here are closed, while the base unit can still be changed.
            packsLocked = !e->sdwBox->isEnabled() && !e->bbzEdit->isEnabled() && !e->DBEditEh1->isEnabled()
                && e->dwBox->isEnabled();
            e->spmcEdit->setText("美孚1号机油");
            e->ggEdit->setText("5W-30 4L");
            e->txmEdit->setText("6901");
            RecordBinder::setLookupCode(e->dwBox, "个");
            RecordBinder::setLookupCode(e->DBLookupComboboxEh1, "0102");
            e->BitBtn1Click();
            return 0;
        });
        // ToolButton3Click edits the list's current record, so the list has to stand on JY001
        // first.
        QVERIFY(w->ado_spda->locate("bh", "JY001"));
        w->ToolButton3Click();
        QVERIFY(packsLocked);
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        // Covers the six copied columns in one comparison. The name 机滤 was never typed; it follows
        // from the new category code 0102.
        QCOMPARE(db.scalar("select mc || '/' || gg || '/' || txm || '/' || dw || '/' || lxbm || '/' || lxmc from ywmx"
                           " where bh = 'JY001'").toString(),
                 QString("美孚1号机油/5W-30 4L/6901/个/0102/机滤"));
        // This line has the same old category as the other one but a different goods code, so the
        // rewrite must go by code and leave it alone.
        QCOMPARE(db.scalar("select mc from ywmx where bh = 'JY002'").toString(), QString("别的"));

        // Delete: refused after the question while a line carries the goods, done once none does.
        messages.clear();
        QVERIFY(w->ado_spda->locate("bh", "JY001"));
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(messages.texts(), (QStringList{"您确定要删除吗？删除后不可恢复！", "该产品已被使用，不能删除！"}));
        QCOMPARE(db.scalar("select count(*) from spda").toInt(), 1);
        // Only the line of JY001 goes; the one of JY002 stays. The delete below succeeds all the
        // same, so the check for use looks at the code of the goods and not at whether lines
        // exist.
        db.exec("delete from ywmx where bh = 'JY001'");
        messages.queue(Messages::Answer::Yes);
        w->ToolButton2Click();
        QCOMPARE(db.scalar("select count(*) from spda").toInt(), 0);
        QVERIFY(w->ado_spda->isEmpty());
    }

    // Each refused row departs from a valid entry in one respect, so the first message shown
    // belongs to that check. The last two rows are entries that must be saved.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<GoodsInput>("input");
        QTest::addColumn<QString>("message");
        const GoodsInput ok{"A1", "机油", "桶", "0101", "", "", "", "", "12.5"};
        // Works on a copy of ok, so a change made for one row does not leak into the next.
        const auto with = [&](auto change) {
            GoodsInput in = ok;
            change(in);
            return in;
        };
        // Two blanks count as no code, in line with the trimming of a code on save.
        QTest::newRow("no code") << with([](GoodsInput& i) { i.code = "  "; }) << "商品编码不能为空,请重输！";
        QTest::newRow("no name") << with([](GoodsInput& i) { i.name = ""; }) << "商品名称不能为空,请重输！";
        QTest::newRow("no unit") << with([](GoodsInput& i) { i.unit = ""; }) << "单位不能为空,请重输！";
        QTest::newRow("no category") << with([](GoodsInput& i) { i.category = ""; }) << "所属分类不能为空,请选择！";
        QTest::newRow("small is base") << with([](GoodsInput& i) { i.small = "桶"; i.smallCount = "4"; })
                                       << "单位类型不能相同！";
        QTest::newRow("big is base") << with([](GoodsInput& i) { i.big = "桶"; i.bigCount = "4"; }) << "单位类型不能相同！";
        // Both units differ from the base unit 桶 and both counts are valid, so only the match
        // between small and big can cause the refusal.
        QTest::newRow("small is big") << with([](GoodsInput& i) {
            i.small = "盒";
            i.smallCount = "4";
            i.big = "盒";
            i.bigCount = "40";
        }) << "单位类型不能相同！";
        // A count of 0 is treated like a missing one, since a pack of nothing gives no conversion
        // rate.
        QTest::newRow("small without count") << with([](GoodsInput& i) { i.small = "盒"; i.smallCount = "0"; })
                                             << "请确定小件单位及换算率已经设置完成！";
        QTest::newRow("big without count") << with([](GoodsInput& i) { i.big = "箱"; }) << "请确定大件单位及换算率已经设置完成！";
        QTest::newRow("price inf") << with([](GoodsInput& i) { i.price = "inf"; }) << "请输入数字！";
        // 1e13 is a proper finite number, ten times the limit, so it gets the range message
        // instead of the one for text that is no number.
        QTest::newRow("price beyond 1e12") << with([](GoodsInput& i) { i.price = "1e13"; }) << "销售单价超出范围！";
        // 6901234567890 is far above 2147483647, the largest signed 32-bit value, so it could not
        // be held in such a column or variable.
        QTest::newRow("pack count beyond 32 bits") << with([](GoodsInput& i) {
            i.small = "盒";
            i.smallCount = "6901234567890";
        }) << "内装数超出范围！";
        QTest::newRow("no packs") << ok << "保存成功！";
        QTest::newRow("both packs") << with([](GoodsInput& i) {
            i.small = "盒";
            i.smallCount = "4";
            i.big = "箱";
            i.bigCount = "48";
        }) << "保存成功！";
    }
    void saveChecksInOrder()
    {
        QFETCH(GoodsInput, input);
        QFETCH(QString, message);
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        MessageRecorder messages;
        Tfrm_spda* w = goodsWindow();
        bool stayedOpen = false;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_spzl*>(d);
            fill(e, input);
            e->BitBtn1Click();
            // Has to be read before BitBtn3Click below, which closes the editor and would make a
            // refused save look like an accepted one.
            stayedOpen = e->isVisible();
            if (stayedOpen) {
                messages.queue(Messages::Answer::Yes);
                e->BitBtn3Click();
            }
            return 0;
        });
        w->ToolButton1Click();
        // Only the first text is compared, because a refused entry adds the question about leaving
        // as a second one. With no message at all, value(0) gives an empty string and the
        // comparison fails.
        QCOMPARE(messages.texts().value(0), message);
        const bool saved = message == QString("保存成功！");
        QCOMPARE(stayedOpen, !saved);
        QCOMPARE(db.scalar("select count(*) from spda").toInt(), saved ? 1 : 0);
        QVERIFY(browsing(w));
    }

    // A save writes the goods row and then the document lines. If the second write fails, the
    // first must be undone too, otherwise the goods and the lines would carry different names.
    void failedCascadeWritesNothing()
    {
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        db.exec("insert into spda (bh, spmc, dw, lxbm, lxmc) values ('A1', '机油', '桶', '0101', '机油')");
        db.exec("insert into ywmx (dh, djlx, bh, mc, dw) values ('CG2026120001', '06', 'A1', '机油', '桶')");
        // The goods row is written first; carrying the new name onto the line then fails.
        if (db.dialect() == Dialect::SQLite) {
            // In SQLite, raise(abort) undoes only the failing statement and leaves earlier ones of
            // the transaction in place. The goods row thus returns to its old name only if the
            // save itself rolls back.
            db.exec("create trigger refuse_line_rewrite before update on ywmx begin select raise(abort, 'refused'); end");
        } else {
            // PostgreSQL triggers call a function, so that has to be created first. It needs no
            // return value, because it raises an exception on each call.
            db.exec("create function refuse_line_rewrite() returns trigger as $$ begin raise exception 'refused'; end $$"
                    " language plpgsql");
            db.exec("create trigger refuse_line_rewrite before update on ywmx for each row execute function"
                    " refuse_line_rewrite()");
        }
        MessageRecorder messages;
        Tfrm_spda* w = goodsWindow();
        bool stayedOpen = false;
        QString kept;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_spzl*>(d);
            e->spmcEdit->setText("机油(新)");
            e->BitBtn1Click();
            stayedOpen = e->isVisible();
            // Shows that a failed save loses no typing: the editor still holds the code and the
            // new name. It is read before the editor is closed.
            kept = e->DBEditEh1->text() + "/" + e->spmcEdit->text();
            messages.queue(Messages::Answer::Yes);
            e->BitBtn3Click();
            return 0;
        });
        QVERIFY(w->ado_spda->locate("bh", "A1"));
        w->ToolButton3Click();
        QVERIFY(stayedOpen);
        QCOMPARE(kept, QString("A1/机油(新)"));
        QCOMPARE(messages.boxes().value(0).icon, Messages::Icon::Error);
        QVERIFY(!messages.texts().contains("保存成功！"));
        QCOMPARE(db.scalar("select spmc from spda").toString(), QString("机油"));
    }

    // A save of the goods carries onto the document lines only what it changed, and only where a
    // line still reads the value it replaces: a price change touches no line (every line keeps its
    // row version), a rename reaches the lines that carried the old name and leaves the name the
    // clerk typed on a line.
    void goodsSaveCarriesOnlyWhatChanged()
    {
        TestAccountSet set;
        Database& db = set.db();
        seed(db);
        db.exec("insert into spda (bh, spmc, gg, dw, lxbm, lxmc, xsdj) values ('A1', '机油', '5L', '桶', '0101', '机油', 50)");
        db.exec("insert into ywmx (dh, djlx, bh, mc, gg, dw, lxbm, lxmc) values"
                " ('XS2026120001', '10', 'A1', '机油(特价)', '4L', '桶', '0101', '机油'),"
                " ('XS2026120002', '10', 'A1', '机油', '5L', '桶', '0101', '机油')");
        // Gives one string per line, such as "XS2026120002/机油/5L/" followed by the row version.
        // Ordering by dh fixes the positions, so index 0 is the line with the special name and
        // index 1 the one that matches the goods. Because rowver is included, even a rewrite with
        // the same values would show up.
        const auto lines = [&db] {
            QStringList rows;
            QSqlQuery q = db.run("select dh, mc, gg, rowver from ywmx order by dh");
            while (q.next())
                rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                    q.value(3).toString()}.join('/');
            return rows;
        };
        const QStringList before = lines();
        MessageRecorder messages;
        Tfrm_spda* w = goodsWindow();
        QString name, price;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_spzl*>(d);
            // name and price are captured by reference and typed only when not empty, so one
            // driver serves both saves and each save changes a single field.
            if (!name.isEmpty())
                e->spmcEdit->setText(name);
            if (!price.isEmpty())
                e->xsdjEdit->setText(price);
            e->BitBtn1Click();
            return 0;
        });
        price = "60";
        QVERIFY(w->ado_spda->locate("bh", "A1"));
        w->ToolButton3Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        QCOMPARE(db.scalar("select xsdj from spda").toDouble(), 60.0);
        QCOMPARE(lines(), before);

        messages.clear();
        price.clear();
        name = "机油Pro";
        QVERIFY(w->ado_spda->locate("bh", "A1"));
        w->ToolButton3Click();
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        const QStringList after = lines();
        QCOMPARE(after.value(0), before.value(0));
        // Sections 0 to 2 leave out the row version, which is not expected to stay the same on a
        // line that was rewritten.
        QCOMPARE(after.value(1).section('/', 0, 2), QString("XS2026120002/机油Pro/5L"));
    }

    // The codes are chosen to overlap: 10 starts with 1 but is a top-level category of its own,
    // while 101 really is a child of 10.
    void treeListsGoodsByPrefix()
    {
        TestAccountSet set;
        Database& db = set.db();
        category(db, "spfl", "1", "0", "甲");
        category(db, "spfl", "10", "0", "乙");
        category(db, "spfl", "101", "10", "乙一");
        category(db, "spfl", "2", "0", "丙");
        db.exec("insert into spda (bh, spmc, lxbm) values ('G1', '一', '1'), ('G10', '十', '10'),"
                " ('G101', '百零一', '101'), ('G2', '二', '2')");
        MessageRecorder messages;
        Tfrm_spda* w = goodsWindow();
        // Walks the list's own data set, so it sees just what the tree filter lets through. It
        // also moves the current record, which matters to any step that relies on the list's
        // position.
        const auto listed = [w] {
            QStringList codes;
            for (bool more = w->ado_spda->first(); more; more = w->ado_spda->next())
                codes << w->ado_spda->str("bh");
            return codes;
        };
        QCOMPARE(listed(), (QStringList{"G1", "G10", "G101", "G2"}));
        QVERIFY(selectNode(w->TreeView2, "10"));
        QCOMPARE(listed(), (QStringList{"G10", "G101"}));
        QVERIFY(selectNode(w->TreeView2, "1"));  // shares its prefix with 10
        QCOMPARE(listed(), (QStringList{"G1", "G10", "G101"}));
        QVERIFY(selectNode(w->TreeView2, ""));
        QCOMPARE(listed().size(), 4);
        // The footer follows the filter: under the name column it shows the number of goods
        // listed, here 4 with the root selected.
        QCOMPARE(w->DBGridEh2->footerValue("bh"), QString("合计："));
        QCOMPARE(w->DBGridEh2->footerValue("spmc"), QString("4"));

        // Adding while the root or a parent category is selected presets no category.
        QVERIFY(selectNode(w->TreeView2, "10"));
        // The "?" tells an empty preset apart from a callback that never ran.
        QString preset = "?";
        ModalDriver driver([&](QDialog* d) {
            preset = qobject_cast<Tfrm_spzl*>(d)->DBLookupComboboxEh1->currentText();
            messages.queue(Messages::Answer::Yes);
            qobject_cast<Tfrm_spzl*>(d)->BitBtn3Click();
            return 0;
        });
        w->ToolButton1Click();
        QCOMPARE(preset, QString());
    }
};

LC_TEST(GoodsFileTest)
#include "GoodsFileTest.moc"

#include "CategoryTree.h"
#include "GlobalState.h"
#include "MasterFixture.h"
#include "Messages.h"
#include "OtherSeat.h"
#include "Query.h"
#include "RecordBinder.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spda.h"
#include "Tfrm_spzl.h"
#include "Tfrm_szxm.h"
#include "Tfrm_wldwzl.h"
#include "Tfrm_wlzl.h"
#include "Tfrm_zyzl.h"
#include "SimpleMasterList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <utility>

LC_BOTH_BACKENDS

// What a master-file save or delete relies on, held on two workstations: this one works in its
// windows, the other changes the rows on its own connection meanwhile. The pack units of goods that
// a document took since the editor opened, a category (or parent) deleted or given sub-categories
// since it was chosen, a category used since its delete was asked: refused with a message that
// names what changed, nothing written, and the window goes on from what is stored. What the other
// seat does elsewhere is accepted.

using namespace MasterFixture;

namespace {
const QString kSaved = QStringLiteral("保存成功！");
const QString kDeleteQuestion = QStringLiteral("您确定要删除吗？删除后不可恢复！");

// Goods 01 (oil, by the barrel, 6 to the case) and 02 under category 0101; categories 0102 and
// 0103 hold no goods.
void seedGoods(Database& db)
{
    for (const char* unit : {"个", "桶", "箱"})
        db.exec("insert into dw (mc) values (:mc)", {{"mc", QString::fromUtf8(unit)}});
    category(db, "spfl", "01", "0", "油品");
    category(db, "spfl", "0101", "01", "机油");
    category(db, "spfl", "0102", "01", "滤清器");
    category(db, "spfl", "0103", "01", "防冻液");
    db.exec("insert into spda (bh, spmc, dw, bdw, bbz, sbz, lxbm, lxmc) values"
            " ('01', '美孚机油', '桶', '箱', 6, 0, '0101', '机油'), ('02', '嘉实多', '桶', '箱', 4, 0, '0101', '机油')");
}

// A purchase receipt of the other seat carrying "1箱1桶" of the goods.
void putOnDocument(Database& other, const QString& goods)
{
    other.exec("insert into ywhz (dh, djlx, rq) values ('CG2026120001', '06', '2026-12-01')");
    other.exec("insert into ywmx (dh, djlx, bh, mc, dw, sl, bdw, bbz, bbz1) values"
               " ('CG2026120001', '06', :bh, '美孚机油', '桶', 7, '箱', 6, 1)",
               {{"bh", goods}});
}

Tfrm_spda* goodsWindow()
{
    auto* w = WindowRegistry::instance<Tfrm_spda>();
    w->selectPage(w->TabSheet2);
    w->show();
    return w;
}

CategoryTree* treeOf(const QString& table)
{
    if (table == QLatin1String("spfl")) {
        auto* w = WindowRegistry::instance<Tfrm_spda>();
        w->selectPage(w->TabSheet1);
        w->show();
        return w->TabSheet1;
    }
    auto* w = WindowRegistry::instance<Tfrm_szxm>();
    w->show();
    return w->TabSheet1;
}

QString stored(Database& db, const QString& sql)
{
    return db.scalar(sql).toString();
}

// The category codes a tree shows, and those stored, each in code order.
QStringList treeCodes(QTreeWidget* view)
{
    QStringList codes;
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        if (!CategoryTree::isRoot(*it))
            codes << CategoryTree::codeOf(*it);
    codes.sort();
    return codes;
}

QStringList storedCodes(Database& db, const QString& table)
{
    QStringList codes;
    QSqlQuery q = db.run(QStringLiteral("select bm from %1 order by bm").arg(table));
    while (q.next())
        codes << q.value(0).toString().trimmed();
    return codes;
}

// Answers every box as the recorder does, and runs `during` when the delete's question comes up,
// as if the other seat acted while this clerk read it.
class DuringQuestion {
public:
    DuringQuestion(std::function<void()> during) : m_during(std::move(during))
    {
        m_previous = Messages::setResponder([this](const Messages::Box& box) {
            if (box.text == kDeleteQuestion && m_during)
                std::exchange(m_during, nullptr)();
            return m_previous(box);
        });
    }
    ~DuringQuestion() { Messages::setResponder(std::move(m_previous)); }

private:
    std::function<void()> m_during;
    Messages::Responder m_previous;
};
} // namespace

class MastersHeldOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // 修改 of goods 01, whose pack units the editor offers (no document carried them when it
    // opened); the other seat then puts goods on a receipt; this seat saves.
    void packUnitsHeldAtSave_data()
    {
        QTest::addColumn<QString>("goodsOnDocument");
        QTest::addColumn<bool>("packChanged");
        QTest::addColumn<bool>("refused");
        QTest::newRow("these goods taken by a document, 内装数 changed") << "01" << true << true;
        QTest::newRow("these goods taken by a document, only the name changed") << "01" << false << false;
        QTest::newRow("other goods taken by a document, 内装数 changed") << "02" << true << false;
    }
    void packUnitsHeldAtSave()
    {
        QFETCH(QString, goodsOnDocument);
        QFETCH(bool, packChanged);
        QFETCH(bool, refused);
        TestAccountSet set;
        Database& db = set.db();
        seedGoods(db);
        auto other = set.openSecondConnection();
        MessageRecorder messages;
        Tfrm_spda* w = goodsWindow();

        bool packsOffered = false, leftOpen = false, packsLockedAfter = false;
        QString bigCountShown, storedAtRefusal;
        QStringList afterRefusal;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_spzl*>(d);
            packsOffered = e->bbzEdit->isEnabled() && e->bdwBox->isEnabled();
            e->spmcEdit->setText("美孚1号机油");
            if (packChanged)
                e->bbzEdit->setText("12");
            putOnDocument(*other, goodsOnDocument);
            e->BitBtn1Click();
            leftOpen = e->isVisible();
            if (!leftOpen)
                return 0;
            packsLockedAfter = !e->bbzEdit->isEnabled() && !e->bdwBox->isEnabled() && !e->sbzEdit->isEnabled()
                && !e->sdwBox->isEnabled();
            bigCountShown = e->bbzEdit->text();
            storedAtRefusal = stored(db, "select spmc || '/' || bbz from spda where bh = '01'");
            // The clerk goes on: what is left of the input is saved.
            messages.clear();
            e->BitBtn1Click();
            afterRefusal = messages.texts();
            if (e->isVisible()) {
                messages.queue(Messages::Answer::Yes);
                e->close();
            }
            return 0;
        });
        QVERIFY(w->ado_spda->locate("bh", "01"));
        w->ToolButton3Click();

        QVERIFY(packsOffered);
        QCOMPARE(leftOpen, refused);
        if (refused) {
            QVERIFY(packsLockedAfter);
            QCOMPARE(bigCountShown, QString("6"));
            QCOMPARE(storedAtRefusal, QString("美孚机油/6"));  // nothing of the refused save
            QCOMPARE(afterRefusal, QStringList{kSaved});
            QCOMPARE(stored(db, "select spmc || '/' || bbz from spda where bh = '01'"), QString("美孚1号机油/6"));
        } else {
            QCOMPARE(messages.texts(), QStringList{kSaved});
            QCOMPARE(stored(db, "select spmc || '/' || bbz from spda where bh = '01'"),
                     QString("美孚1号机油/%1").arg(packChanged ? 12 : 6));
        }
        // The other seat's document keeps what it stored.
        QCOMPARE(stored(db, "select bbz || '/' || bbz1 from ywmx where dh = 'CG2026120001'"), QString("6/1"));
        QVERIFY(w->ToolButton1->isEnabled() && w->ToolButton3->isEnabled());
    }

    // Goods saved under a category that the other seat deleted, or gave a sub-category, after the
    // editor listed it.
    void goodsCategoryHeldAtSave_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("otherDoes");
        QTest::addColumn<QString>("refusal");
        const QString gone = QStringLiteral("商品分类 0102 滤清器 已被其他工作站删除，请重新选择所属分类！");
        const QString parent = QStringLiteral("商品分类 0102 滤清器 已被其他工作站增加了下级分类，请重新选择所属分类！");
        const QString deleteFilters = QStringLiteral("delete from spfl where bm = '0102'");
        const QString splitFilters = QStringLiteral("insert into spfl (bm, bjbm, sjbm, flmc) values ('010201', '01', '0102', '机滤')");
        const QString deleteAntifreeze = QStringLiteral("delete from spfl where bm = '0103'");
        QTest::newRow("new goods, category deleted") << true << "0102" << deleteFilters << gone;
        QTest::newRow("new goods, category given a sub-category") << true << "0102" << splitFilters << parent;
        QTest::newRow("goods moved, category deleted") << false << "0102" << deleteFilters << gone;
        QTest::newRow("new goods, another category deleted") << true << "0102" << deleteAntifreeze << QString();
        QTest::newRow("goods renamed in their category, another deleted") << false << "0101" << deleteAntifreeze << QString();
    }
    void goodsCategoryHeldAtSave()
    {
        QFETCH(bool, adding);
        QFETCH(QString, chosen);
        QFETCH(QString, otherDoes);
        QFETCH(QString, refusal);
        TestAccountSet set;
        Database& db = set.db();
        seedGoods(db);
        auto other = set.openSecondConnection();
        MessageRecorder messages;
        Tfrm_spda* w = goodsWindow();
        const QString code = adding ? "03" : "01";

        QStringList first, second;
        QString categoryShown;
        QStringList treeAtRefusal;
        int writtenAtRefusal = -1;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_spzl*>(d);
            if (adding) {
                e->DBEditEh1->setText(code);
                RecordBinder::setLookupCode(e->dwBox, "个");
            }
            e->spmcEdit->setText("新机滤");
            RecordBinder::setLookupCode(e->DBLookupComboboxEh1, chosen);
            other->exec(otherDoes);
            e->BitBtn1Click();
            first = messages.texts();
            if (!e->isVisible())
                return 0;
            categoryShown = RecordBinder::lookupCode(e->DBLookupComboboxEh1);
            treeAtRefusal = treeCodes(w->TreeView2);
            // Nothing of the save was written.
            writtenAtRefusal = db.scalar("select count(*) from spda where bh = :bh and spmc = '新机滤'", {{"bh", code}}).toInt();
            // The clerk chooses another category and saves the rest of the input.
            messages.clear();
            RecordBinder::setLookupCode(e->DBLookupComboboxEh1, "0103");
            e->BitBtn1Click();
            second = messages.texts();
            if (e->isVisible()) {
                messages.queue(Messages::Answer::Yes);
                e->close();
            }
            return 0;
        });
        if (adding) {
            w->ToolButton1Click();
        } else {
            QVERIFY(w->ado_spda->locate("bh", "01"));
            w->ToolButton3Click();
        }

        if (refusal.isEmpty()) {
            QCOMPARE(first, QStringList{kSaved});
            QCOMPARE(stored(db, QString("select spmc || '/' || lxbm from spda where bh = '%1'").arg(code)),
                     QString("新机滤/%1").arg(chosen));
            return;
        }
        QCOMPARE(first, QStringList{refusal});
        QCOMPARE(writtenAtRefusal, 0);
        QCOMPARE(categoryShown, QString());  // to be chosen again, from the categories stored
        QCOMPARE(treeAtRefusal, storedCodes(db, "spfl"));  // the window's tree as well
        QCOMPARE(second, QStringList{kSaved});
        QCOMPARE(stored(db, QString("select spmc || '/' || lxbm || '/' || lxmc from spda where bh = '%1'").arg(code)),
                 QString("新机滤/0103/防冻液"));
        QVERIFY(w->ToolButton1->isEnabled() && w->ToolButton3->isEnabled());
    }

    // New goods saved under a category that the other seat renamed after the editor listed it:
    // saved with the category's name as stored, not the name the editor read.
    void goodsTakeTheirCategoryNameAsStored()
    {
        TestAccountSet set;
        Database& db = set.db();
        seedGoods(db);
        auto other = set.openSecondConnection();
        MessageRecorder messages;
        Tfrm_spda* w = goodsWindow();
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_spzl*>(d);
            e->DBEditEh1->setText("03");
            RecordBinder::setLookupCode(e->dwBox, "个");
            e->spmcEdit->setText("新机滤");
            RecordBinder::setLookupCode(e->DBLookupComboboxEh1, "0102");
            other->exec("update spfl set flmc = '机油滤清器' where bm = '0102'");
            e->BitBtn1Click();
            if (e->isVisible()) {
                messages.queue(Messages::Answer::Yes);
                e->close();
            }
            return 0;
        });
        w->ToolButton1Click();
        QCOMPARE(messages.texts(), QStringList{kSaved});
        QCOMPARE(stored(db, "select lxbm || '/' || lxmc from spda where bh = '03'"), QString("0102/机油滤清器"));
    }

    // A new partner saved under a partner category that the other seat deleted after the editor
    // listed it.
    void partnerCategoryHeldAtSave()
    {
        TestAccountSet set;
        Database& db = set.db();
        category(db, "wlfl", "01", "0", "供应商");
        category(db, "wlfl", "02", "0", "客户");
        auto other = set.openSecondConnection();
        MessageRecorder messages;
        G.PartnerKind = 2;
        auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
        w->selectPage(w->TabSheet2);
        w->show();

        QStringList first, second;
        QStringList treeAtRefusal;
        int writtenAtRefusal = -1;
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_wlzl*>(d);
            e->DBEditEh1->setText("GY001");
            e->mcEdit->setText("华东配件");
            RecordBinder::setLookupCode(e->lxbmBox, "01");
            e->sxBox->setCurrentText("供应商");
            other->exec("delete from wlfl where bm = '01'");
            e->BitBtn1Click();
            first = messages.texts();
            if (!e->isVisible())
                return 0;
            writtenAtRefusal = db.scalar("select count(*) from wldw").toInt();
            treeAtRefusal = treeCodes(w->TreeView2);
            messages.clear();
            RecordBinder::setLookupCode(e->lxbmBox, "02");
            e->BitBtn1Click();
            second = messages.texts();
            if (e->isVisible()) {
                messages.queue(Messages::Answer::Yes);
                e->close();
            }
            return 0;
        });
        w->ToolButton1Click();
        QCOMPARE(first, QStringList{"往来单位分类 01 供应商 已被其他工作站删除，请重新选择所属分类！"});
        QCOMPARE(writtenAtRefusal, 0);
        QCOMPARE(treeAtRefusal, QStringList{"02"});  // the deleted category gone from the window's tree
        QCOMPARE(second, QStringList{kSaved});
        QCOMPARE(stored(db, "select mc || '/' || lxbm from wldw where bh = 'GY001'"), QString("华东配件/02"));
    }

    // 新增 under a parent category (or income and expense item) that the other seat deletes
    // before the save.
    void addUnderParentHeld_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("parentDeleted");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("收支项目, parent deleted") << "szfl" << true << "收支项目 01 办公费 已被其他工作站删除，不能在其下增加！";
        QTest::newRow("收支项目, another item deleted") << "szfl" << false << QString();
        QTest::newRow("商品分类, parent deleted") << "spfl" << true << "商品分类 01 办公费 已被其他工作站删除，不能在其下增加！";
        QTest::newRow("商品分类, another category deleted") << "spfl" << false << QString();
    }
    void addUnderParentHeld()
    {
        QFETCH(QString, table);
        QFETCH(bool, parentDeleted);
        QFETCH(QString, refusal);
        TestAccountSet set;
        Database& db = set.db();
        category(db, table, "01", "0", "办公费");
        category(db, table, "02", "0", "差旅费");
        auto other = set.openSecondConnection();
        MessageRecorder messages;
        CategoryTree* tree = treeOf(table);
        Query* q = tree->dataSet();

        QVERIFY(selectNode(tree->TreeView1, "01"));
        tree->add();
        QVERIFY(tree->adding());
        q->setValue("bjbm", "01");
        q->setValue("flmc", "文具");
        other->exec(QString("delete from %1 where bm = '%2'").arg(table, parentDeleted ? "01" : "02"));
        tree->save();

        QVERIFY(!tree->editing());
        QVERIFY(!q->hasPendingChanges());
        if (refusal.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList());
            QCOMPARE(stored(db, "select flmc || '/' || sjbm from " + table + " where bm = '0101'"), QString("文具/01"));
            QVERIFY(CategoryTree::findNode(tree->TreeView1, "0101"));
            return;
        }
        QCOMPARE(messages.texts(), QStringList{refusal});
        QCOMPARE(db.scalar("select count(*) from " + table + " where sjbm = '01'").toInt(), 0);
        // The page shows what is stored: the parent is gone from the tree and the grid.
        QVERIFY(!CategoryTree::findNode(tree->TreeView1, "01"));
        QVERIFY(CategoryTree::findNode(tree->TreeView1, "02"));
        QVERIFY(!q->locate("bm", "01"));

        // The clerk goes on: an item added under what is left is stored.
        QVERIFY(selectNode(tree->TreeView1, "02"));
        tree->add();
        q->setValue("bjbm", "01");
        q->setValue("flmc", "文具");
        tree->save();
        QCOMPARE(messages.texts(), QStringList{refusal});
        QCOMPARE(stored(db, "select flmc from " + table + " where bm = '0201'"), QString("文具"));
    }

    // 删除 of a leaf category that nothing uses; while the question is read the other seat puts
    // goods or a sub-category under it (or goods elsewhere). The leaf and use checks are asked
    // again inside the delete.
    void deleteRecheckedAfterQuestion_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("otherDoes");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("商品分类, goods put under it")
            << "spfl" << "insert into spda (bh, spmc, dw, lxbm, lxmc) values ('09', '新滤芯', '个', '0102', '滤清器')"
            << "商品分类 0102 滤清器 已被其他工作站使用，不能删除已使用分类！";
        QTest::newRow("商品分类, a sub-category put under it")
            << "spfl" << "insert into spfl (bm, bjbm, sjbm, flmc) values ('010201', '01', '0102', '机滤')"
            << "商品分类 0102 滤清器 已被其他工作站增加了下级分类，不能删除非末级分类！";
        QTest::newRow("收支项目, an item put under it")
            << "szfl" << "insert into szfl (bm, bjbm, sjbm, flmc) values ('010201', '01', '0102', '机滤')"
            << "收支项目 0102 滤清器 已被其他工作站增加了下级分类，不能删除非末级分类！";
        QTest::newRow("商品分类, goods put under another category")
            << "spfl" << "insert into spda (bh, spmc, dw, lxbm, lxmc) values ('09', '新机油', '个', '0101', '机油')" << QString();
    }
    void deleteRecheckedAfterQuestion()
    {
        QFETCH(QString, table);
        QFETCH(QString, otherDoes);
        QFETCH(QString, refusal);
        TestAccountSet set;
        Database& db = set.db();
        category(db, table, "01", "0", "油品");
        category(db, table, "0101", "01", "机油");
        category(db, table, "0102", "01", "滤清器");
        auto other = set.openSecondConnection();
        MessageRecorder messages;
        CategoryTree* tree = treeOf(table);
        Query* q = tree->dataSet();

        QVERIFY(selectNode(tree->TreeView1, "0102"));
        QVERIFY(q->locate("bm", "0102"));
        {
            DuringQuestion during([&] { other->exec(otherDoes); });
            messages.queue(Messages::Answer::Yes);
            tree->remove();
        }
        if (refusal.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{kDeleteQuestion});
            QCOMPARE(db.scalar("select count(*) from " + table + " where bm = '0102'").toInt(), 0);
            QVERIFY(!CategoryTree::findNode(tree->TreeView1, "0102"));
            return;
        }
        QCOMPARE(messages.texts(), (QStringList{kDeleteQuestion, refusal}));
        QCOMPARE(db.scalar("select count(*) from " + table + " where bm = '0102'").toInt(), 1);
        // The page shows what is stored, the other seat's rows with it.
        QVERIFY(CategoryTree::findNode(tree->TreeView1, "0102"));
        QVERIFY(q->locate("bm", "0102"));
        if (otherDoes.contains("010201"))
            QVERIFY(CategoryTree::findNode(tree->TreeView1, "010201"));
        // Asked again now, the first checks say it at once.
        messages.clear();
        QVERIFY(q->locate("bm", "0102"));
        tree->remove();
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.last().startsWith("不能删除"));
    }

    // The two writes at the same moment: the other seat's save of goods under category 0102 is
    // still open (it holds the category as the goods editor's save does) when this seat deletes
    // the category; the delete waits for it, then finds the goods.
    void deleteWaitsForGoodsSaveUnderIt()
    {
        TestAccountSet set;
        Database& db = set.db();
        seedGoods(db);
        MessageRecorder messages;
        CategoryTree* tree = treeOf("spfl");
        Query* q = tree->dataSet();
        QVERIFY(selectNode(tree->TreeView1, "0102"));
        QVERIFY(q->locate("bm", "0102"));

        OtherSeat other(set, [](Database& o) {
            o.scalar("select bm from spfl where bm = '0102'" + o.lockRows());
            o.exec("insert into spda (bh, spmc, dw, lxbm, lxmc) values ('09', '新滤芯', '个', '0102', '滤清器')");
        });
        other.letGoWhenThisSeatBegins(300);
        messages.queue(Messages::Answer::Yes);
        tree->remove();
        QCOMPARE(other.finish(), QString());
        QCOMPARE(messages.texts(),
                 (QStringList{kDeleteQuestion, "商品分类 0102 滤清器 已被其他工作站使用，不能删除已使用分类！"}));
        QCOMPARE(db.scalar("select count(*) from spfl where bm = '0102'").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from spda where lxbm = '0102'").toInt(), 1);
    }

    // The other way round: the other seat's delete of category 0102 is still open when this seat
    // saves new goods under it; the save waits for it, then finds the category gone.
    void goodsSaveWaitsForCategoryDelete()
    {
        TestAccountSet set;
        Database& db = set.db();
        seedGoods(db);
        MessageRecorder messages;
        Tfrm_spda* w = goodsWindow();

        std::unique_ptr<OtherSeat> other;
        QStringList said;
        QString otherError = "not run";
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_spzl*>(d);
            e->DBEditEh1->setText("09");
            e->spmcEdit->setText("新滤芯");
            RecordBinder::setLookupCode(e->dwBox, "个");
            RecordBinder::setLookupCode(e->DBLookupComboboxEh1, "0102");
            other = std::make_unique<OtherSeat>(set, [](Database& o) {
                o.scalar("select bm from spfl where bm = '0102'" + o.lockRows());
                o.exec("delete from spfl where bm = '0102'");
            });
            other->letGoWhenThisSeatBegins(300);
            e->BitBtn1Click();
            said = messages.texts();
            otherError = other->finish();
            if (e->isVisible()) {
                messages.queue(Messages::Answer::Yes);
                e->close();
            }
            return 0;
        });
        w->ToolButton1Click();
        QCOMPARE(otherError, QString());
        QCOMPARE(said, QStringList{"商品分类 0102 滤清器 已被其他工作站删除，请重新选择所属分类！"});
        QCOMPARE(db.scalar("select count(*) from spda where bh = '09'").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from spfl where bm = '0102'").toInt(), 0);
    }

    // A partner saved naming a handler (经办人) or a region (地区), an employee naming a department,
    // that the other seat deleted or renamed after the editor listed it: a deleted one refuses the
    // save naming it, nothing written; a renamed one is saved with the name as stored.
    void namedRecordsHeldAtSave_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        const auto gone = [](const char* record) {
            return QStringLiteral("%1 已被其他工作站删除，记录没有保存。请去掉与它有关的内容后再保存！").arg(QString::fromUtf8(record));
        };
        QTest::newRow("partner, handler deleted") << "partner" << "delete from zyda where bh = 'E1'" << gone("职员 E1") << "";
        QTest::newRow("partner, region deleted") << "partner" << "delete from dxfl where bm = 'R1'" << gone("地区 R1") << "";
        QTest::newRow("partner, handler renamed")
            << "partner" << "update zyda set xm = '赵敏' where bh = 'E1'" << "" << "E1赵敏/R1浦东";
        QTest::newRow("partner, region renamed")
            << "partner" << "update dxfl set flmc = '浦东新区' where bm = 'R1'" << "" << "E1张三/R1浦东新区";
        QTest::newRow("employee, department deleted")
            << "employee" << "delete from bmda where bh = 'D1'" << gone("部门 D1") << "";
        QTest::newRow("employee, department renamed")
            << "employee" << "update bmda set mc = '维修车间' where bh = 'D1'" << "" << "D1维修车间";
    }
    void namedRecordsHeldAtSave()
    {
        QFETCH(QString, editor);
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TestAccountSet set;
        Database& db = set.db();
        category(db, "wlfl", "01", "0", "供应商");
        db.exec("insert into zyda (bh, xm) values ('E1', '张三')");
        db.exec("insert into dxfl (bm, bjbm, sjbm, flmc) values ('R1', 'R1', '0', '浦东')");
        db.exec("insert into bmda (bh, mc) values ('D1', '车间')");
        auto other = set.openSecondConnection();
        MessageRecorder messages;
        QString written;
        // The other workstation acts, then 保存; an editor left open by a refusal is closed.
        const auto saveAfterOther = [&](QWidget* e, const std::function<void()>& save) {
            other->exec(meanwhile);
            save();
            if (e->isVisible()) {
                messages.queue(Messages::Answer::Yes);
                e->close();
            }
        };
        if (editor == "partner") {
            G.PartnerKind = 2;
            auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
            w->selectPage(w->TabSheet2);
            w->show();
            ModalDriver driver([&](QDialog* d) {
                auto* e = qobject_cast<Tfrm_wlzl*>(d);
                e->DBEditEh1->setText("GY001");
                e->mcEdit->setText("华东配件");
                RecordBinder::setLookupCode(e->lxbmBox, "01");
                e->sxBox->setCurrentText("供应商");
                RecordBinder::setLookupCode(e->jbrBox, "E1");
                RecordBinder::setLookupCode(e->dxbmBox, "R1");
                saveAfterOther(e, [e] { e->BitBtn1Click(); });
                return 0;
            });
            w->ToolButton1Click();
            written = db.scalar("select jbrbh || jbr || '/' || dxbm || dxfl from wldw where bh = 'GY001'").toString();
        } else {
            auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window("Tfrm_zyda"));
            l->show();
            ModalDriver driver([&](QDialog* d) {
                auto* e = qobject_cast<Tfrm_zyzl*>(d);
                e->codeEdit->setText("E2");
                e->nameEdit->setText("李四");
                RecordBinder::setLookupCode(e->bmbhBox, "D1");
                saveAfterOther(e, [e] { e->BitBtn1Click(); });
                return 0;
            });
            l->ToolButton1Click();
            written = db.scalar("select bmbh || bmmc from zyda where bh = 'E2'").toString();
        }
        if (refusal.isEmpty()) {
            // The partner's editor says it saved; the employee's closes without a word.
            QCOMPARE(messages.texts(), editor == "partner" ? QStringList{kSaved} : QStringList{});
            QCOMPARE(written, stored);
        } else {
            QCOMPARE(messages.texts().value(0), refusal);
            QCOMPARE(written, QString());
        }
    }

    // Two regions may share a code: a partner given the second one keeps that region's name, and
    // the first one's when it is given the first.
    void partnerTakesTheRegionChosen_data()
    {
        QTest::addColumn<QString>("region");
        QTest::newRow("second of a shared code") << "浦西";
        QTest::newRow("first of a shared code") << "浦东";
    }
    void partnerTakesTheRegionChosen()
    {
        QFETCH(QString, region);
        TestAccountSet set;
        Database& db = set.db();
        category(db, "wlfl", "01", "0", "供应商");
        db.exec("insert into dxfl (bm, bjbm, sjbm, flmc) values ('R1', 'R1', '0', '浦东'), ('R1', 'R1', '0', '浦西')");
        MessageRecorder messages;
        G.PartnerKind = 2;
        auto* w = WindowRegistry::instance<Tfrm_wldwzl>();
        w->selectPage(w->TabSheet2);
        w->show();
        ModalDriver driver([&](QDialog* d) {
            auto* e = qobject_cast<Tfrm_wlzl*>(d);
            e->DBEditEh1->setText("GY001");
            e->mcEdit->setText("华东配件");
            RecordBinder::setLookupCode(e->lxbmBox, "01");
            e->sxBox->setCurrentText("供应商");
            e->dxbmBox->setCurrentIndex(e->dxbmBox->findText(region));
            e->BitBtn1Click();
            return 0;
        });
        w->ToolButton1Click();
        QCOMPARE(messages.texts(), QStringList{kSaved});
        QCOMPARE(db.scalar("select dxbm || dxfl from wldw where bh = 'GY001'").toString(), "R1" + region);
    }
};

LC_TEST(MastersHeldOnScreenTest)
#include "MastersHeldOnScreenTest.moc"

/*
 * Drives the goods filter, the goods picker and the category picker over one small set of goods,
 * and checks what they list and what they hand back to the calling window. Each test creates its
 * ModalDriver before opening the dialog, because the modal call does not return until the dialog
 * is done. The driver's callback works the dialog from inside that call and records what it sees
 * in local variables, which are compared afterwards.
 */
#include "CategoryTree.h"
#include "GlobalState.h"
#include "Grid.h"
#include "MasterFixture.h"
#include "PickerFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spda.h"
#include "Tfrm_spdacx.h"
#include "Tfrm_spdagycx.h"
#include "Tfrm_spflcx.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

LC_BOTH_BACKENDS

using namespace PickerFixture;

namespace {
// "A1" sits in a different column of four goods: the barcode of D1, the code of A1, the name of B1
// and the specification of C1. A search for it therefore shows which columns are looked at. The
// rows go in out of code order, so a list in code order cannot come from insertion order.
void seed(Database& db)
{
    MasterFixture::category(db, "spfl", "01", "0", "油品");
    MasterFixture::category(db, "spfl", "0101", "01", "机油");
    MasterFixture::category(db, "spfl", "0102", "01", "机滤");
    MasterFixture::category(db, "spfl", "02", "0", "制动");
    db.exec("insert into spda (bh, spmc, gg, txm, lxbm, lxmc, bz) values"
            " ('D1', '雨刷', '', 'A1-9', '02', '制动', ''),"
            " ('A1', '机油', '5L', '111', '0101', '机油', '常用'),"
            " ('B1', 'A1机滤', '', '222', '0102', '机滤', ''),"
            " ('C1', '刹车片', 'A1型', '333', '02', '制动', ''),"
            " ('E1', 'O''Ring', '', '', '02', '制动', '')");
}

// Keeps the order of the dataset, so comparing the result directly checks the sorting as well as
// the rows.
QStringList codes(Query* q)
{
    QStringList list;
    for (int r = 0; r < q->recordCount(); ++r)
        list << q->valueAt(r, q->fieldIndex("bh")).toString();
    return list;
}

// For comparisons where only the content counts, not the order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
} // namespace

class FilterPickersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void goodsFilter_data()
    {
        QTest::addColumn<QStringList>("fields");  // code, name, barcode, category, specification, remark
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all empty: every goods by code") << QStringList{"", "", "", "", "", ""}
                                                        << QStringList{"A1", "B1", "C1", "D1", "E1"};
        QTest::newRow("name") << QStringList{"", "机", "", "", "", ""} << QStringList{"A1", "B1"};
        // "机" is part of both 机油 and 机滤, so goods of two categories are listed.
        QTest::newRow("category by part of its name") << QStringList{"", "", "", "机", "", ""} << QStringList{"A1", "B1"};
        // The code must match despite the spaces and the lower case. "制" alone would leave C1, D1
        // and E1; only C1 also meets the other two conditions.
        QTest::newRow("fields together") << QStringList{" c ", "", "", "制", "型", ""} << QStringList{"C1"};
        QTest::newRow("barcode and remark") << QStringList{"", "", "11", "", "", "常用"} << QStringList{"A1"};
        // The quote has to reach the database as part of the value; it finds O'Ring, again
        // regardless of case.
        QTest::newRow("a quote") << QStringList{"", "o'r", "", "", "", ""} << QStringList{"E1"};
    }
    void goodsFilter()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, listed);
        TestAccountSet set;
        seed(set.db());
        auto* goods = WindowRegistry::instance<Tfrm_spda>();
        goods->selectPage(goods->TabSheet2);
        goods->show();
        QStringList categories;
        ModalDriver driver([&](QDialog* d) {
            auto* f = qobject_cast<Tfrm_spdacx*>(d);
            for (int i = 0; i < f->ComboBox1->count(); ++i)
                categories << f->ComboBox1->itemText(i);
            f->Edit1->setText(fields.at(0));
            f->Edit2->setText(fields.at(1));
            f->Edit3->setText(fields.at(2));
            // Typed rather than selected, since the rows use parts of names that are not items of
            // the list.
            f->ComboBox1->setEditText(fields.at(3));
            f->Edit4->setText(fields.at(4));
            f->Edit5->setText(fields.at(5));
            f->BitBtn1Click();
            return 0;
        });
        goods->ToolButton5Click();
        QCOMPARE(driver.shown(), QStringList{"Tfrm_spdacx"});
        // 油品 is missing because it has children; 制动 is top-level but has none, so it counts as a
        // leaf.
        QCOMPARE(sorted(categories), sorted({"机油", "机滤", "制动"}));  // the leaf categories
        QCOMPARE(codes(goods->ado_spda), listed);
    }

    void goodsPicker()
    {
        TestAccountSet set;
        seed(set.db());
        QWidget* ledger = windowOf("Tfrm_zmkcmxbcx", {"edit1", "edit2"});
        QWidget* transfers = windowOf("Tfrm_dbhzbcx", {"edit1", "edit3"});
        QStringList listed;
        // This callback serves both openings of the picker below. The second run appends to listed
        // again, so the list is compared before it.
        ModalDriver driver([&](QDialog* d) {
            auto* p = qobject_cast<Tfrm_spdagycx*>(d);
            listed << codes(p->ado_spdagycx).join(' ');
            p->Edit1->setText("a1");
            listed << sorted(codes(p->ado_spdagycx)).join(' ');
            p->BitBtn8Click();
            listed << sorted(codes(p->ado_spdagycx)).join(' ');
            // C1 is still in the list after the search because its specification is A1型.
            p->ado_spdagycx->locate("bh", "C1");
            p->BitBtn1Click();
            return 0;
        });
        ledger->show();
        WindowRegistry::open("Tfrm_spdagycx");
        // Shown: every goods by code; typing looks at the barcode too, the search button does not.
        QCOMPARE(listed, QStringList({"A1 B1 C1 D1 E1", "A1 B1 C1 D1", "A1 B1 C1"}));
        QCOMPARE(textOf(ledger, "edit1") + "/" + textOf(ledger, "edit2"), QString("刹车片/C1"));
        // Hidden before the other window is shown, so just one possible receiver is visible at
        // each opening.
        ledger->hide();
        transfers->show();
        WindowRegistry::open("Tfrm_spdagycx");
        // This window takes the name in edit3, while edit1 stays empty: the code is not written
        // there.
        QCOMPARE(textOf(transfers, "edit3") + "/" + textOf(transfers, "edit1"), QString("刹车片/"));
        transfers->hide();
    }

    void categoryPicker_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("written");  // the edits' texts, then PickedCategoryCode
        QTest::newRow("purchase detail") << "Tfrm_cgmxbcx" << QStringList{"spfl", "spmc"} << "机油,,0101";
        QTest::newRow("transfer summary: the name only") << "Tfrm_dbhzbcx" << QStringList{"edit1", "edit3"} << "机油,,";
        // Two edits are filled and the third stays empty, as does PickedCategoryCode, hence the
        // two closing commas. The 0101 expected by the first row must not carry over to here.
        QTest::newRow("goods margin: the code hidden") << "Tfrm_spxsmlbcx" << QStringList{"edit2", "Edit5", "edit3"}
                                                       << "机油,0101,,";
    }
    void categoryPicker()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, edits);
        QFETCH(QString, written);
        TestAccountSet set;
        seed(set.db());
        QWidget* d = windowOf(dialog, edits);
        d->show();
        QStringList nodes;
        bool rootKeptOpen = false;
        ModalDriver driver([&](QDialog* w) {
            auto* p = qobject_cast<Tfrm_spflcx*>(w);
            // The iterator walks depth first, so 机油 and 机滤 come right after their parent 油品 and
            // before 制动.
            for (QTreeWidgetItemIterator it(p->TreeView1); *it; ++it)
                nodes << (*it)->text(0);
            // Accepting the root must leave the dialog open. Visibility is read before the second
            // click, which accepts a real category.
            p->TreeView1->setCurrentItem(p->TreeView1->topLevelItem(0));
            p->BitBtn1Click();
            rootKeptOpen = p->isVisible();
            p->TreeView1->setCurrentItem(CategoryTree::findNode(p->TreeView1, "0101"));
            p->BitBtn1Click();
            return 0;
        });
        WindowRegistry::open("Tfrm_spflcx");
        QCOMPARE(nodes, QStringList({"商品分类", "油品", "机油", "机滤", "制动"}));
        QVERIFY(rootKeptOpen);
        QStringList texts;
        for (const QString& e : edits)
            texts << textOf(d, e);
        QCOMPARE(texts.join(',') + "," + G.PickedCategoryCode, written);
        d->hide();
    }
};

LC_TEST(FilterPickersTest)
#include "FilterPickersTest.moc"

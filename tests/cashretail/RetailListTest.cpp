/*
 * Drives the retail list from its query dialog to the rows it shows. Each test rings up documents
 * through a PosSession on its own queries, fills the dialog, calls its button handlers directly
 * and reads the result from the list window, which the registry hands out as a shared instance.
 * Windows that open modally on the way, the detail window and the two pickers, are answered by a
 * ModalDriver that has to exist before the click that opens them.
 */
#include "GlobalState.h"
#include "PosFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_lsdjmx.h"
#include "Tfrm_lsdjylb.h"
#include "Tfrm_lsdjylbcx.h"
#include "Tfrm_spdagycx.h"
#include "Tfrm_spflcx.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

LC_BOTH_BACKENDS

namespace {
// The retail rows of the list as "dh bh js sl je zkje".
QStringList shown(Query* q)
{
    // The three texts go into one arg call, so a percent sign in one of them is not taken for a
    // later placeholder. Empty texts leave their spaces standing: a document without lines reads
    // as its number, three spaces and the zeros.
    QStringList rows;
    for (bool more = q->first(); more; more = q->next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(q->str("dh"), q->str("bh"), q->str("js"))
                    .arg(q->field("sl").asInteger())
                    .arg(q->field("je").asFloat())
                    .arg(q->field("zkje").asFloat());
    return rows;
}
} // namespace

class RetailListTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // A sale at 90 %, a return of two, a paid sale without lines and a suspended sale: one row per
    // line, returns negative, je worked out again, zkje as stored; filters by number and maker.
    void listAndDetail_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("rows");
        // Two A1 at 50 less 10 % make 90, and one A2 at 12.5 makes 11.25. The return is at full
        // price, 2 x 50 = 100, shown negative in sl, je and zkje but not in js. The rows stand in
        // the order the documents were made, not by number.
        const QStringList all = {"LS2026120001 A1 2桶 2 90 90", "LS2026120001 A2 1个 1 11.25 11.25",
                                 "LT2026120001 A1 2桶 -2 -100 -100", "LS2026120002   0 0 0", "LS2026120003 A2 1个 1 12.5 12.5"};
        QTest::newRow("everything") << "" << "" << all;
        QTest::newRow("one number") << "LT2026120001" << "" << QStringList{all.at(2)};
        QTest::newRow("the store by its name") << "" << "门市库" << all;
        // 门市 is only the beginning of the stored name 门市库, so an empty result shows that the whole
        // name has to match.
        QTest::newRow("another store") << "" << "门市" << QStringList{};
    }
    void listAndDetail()
    {
        QFETCH(QString, number);
        QFETCH(QString, warehouse);
        QFETCH(QStringList, rows);
        TestAccountSet set;
        PosFixture::addMasters(set.db());
        Query header(dm->ADOConnection1);
        Query lines(dm->ADOConnection1);
        PosSession s(&header, &lines);
        QVERIFY(s.startSale());
        // Quantity and discount are set ahead of the goods they apply to. The 2 holds for A1
        // alone, as A2 comes out with quantity 1 in the expected rows; the discount is given again
        // for A2.
        QVERIFY(s.setQuantity("2").ok && s.setDiscount("90").ok && s.addGoods("A1").ok);
        QVERIFY(s.setDiscount("90").ok && s.addGoods("A2").ok);
        QVERIFY(s.pay("101.25"));
        QVERIFY(s.switchMode());
        QVERIFY(s.setQuantity("2").ok && s.addGoods("A1").ok);
        QVERIFY(s.pay("100"));
        // Paid with no goods added, this stores LS2026120002 without lines. It takes an LS number
        // although switchMode is not called again after the return.
        QVERIFY(s.pay("0"));
        QVERIFY(s.addGoods("A2").ok);
        s.suspend();

        auto* dialog = WindowRegistry::instance<Tfrm_lsdjylbcx>();
        dialog->show();
        dialog->Edit5->setText(number);
        // setEditText works only on an editable combo box, while setCurrentText also selects a
        // matching entry in one that is not editable.
        dialog->ComboBox3->setEditText(warehouse);
        dialog->ComboBox3->setCurrentText(warehouse);
        dialog->BitBtn1Click();
        dialog->hide();
        auto* list = WindowRegistry::instance<Tfrm_lsdjylb>();
        QCOMPARE(shown(list->result()), rows);
        // Only the unfiltered cases go on to the detail window; the single return and the empty
        // result end here.
        if (rows.size() < 3)
            return;

        // 明细 of the return shows the return's lines.
        list->result()->locate("dh", "LT2026120001");
        // Stays -1 if the detail window never opens, so the comparison after the click fails
        // instead of passing on a leftover count.
        int shownLines = -1;
        QString amount;
        ModalDriver driver([&](QDialog* d) {
            if (auto* detail = qobject_cast<Tfrm_lsdjmx*>(d)) {
                shownLines = dm->query("ado_lsdjmx")->recordCount();
                amount = detail->je->text();
            }
            return 0;
        });
        list->ToolButton4Click();
        QCOMPARE(shownLines, 1);
        QCOMPARE(amount, QString("-100.00"));
    }

    // The dialog's pickers fill its category and goods rows, name and code; the list keeps the
    // lines of the picked code. A5 shares its name 机油 with A1, in another category.
    void pickedGoodsAndCategory_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("filled");  // edit1, Edit3, edit2, Edit4
        QTest::addColumn<QStringList>("goods");   // the goods of the listed lines
        // A1 and A5 give the same name in edit2, so only the code in Edit4 can tell them apart;
        // listing just one of them shows that the filter goes by code.
        QTest::newRow("goods A1") << "Tfrm_spdagycx" << "A1" << QStringList{"", "", "机油", "A1"} << QStringList{"A1"};
        QTest::newRow("goods A5") << "Tfrm_spdagycx" << "A5" << QStringList{"", "", "机油", "A5"} << QStringList{"A5"};
        QTest::newRow("category 02") << "Tfrm_spflcx" << "02" << QStringList{"配件", "02", "", ""}
                                     << QStringList{"A2", "A5"};
    }
    void pickedGoodsAndCategory()
    {
        QFETCH(QString, picker);
        QFETCH(QString, code);
        QFETCH(QStringList, filled);
        QFETCH(QStringList, goods);
        TestAccountSet set;
        PosFixture::addMasters(set.db());
        set.db().exec("insert into spfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '油品'), ('02', '02', '0', '配件')");
        set.db().exec("insert into spda (bh, spmc, gg, dw, txm, xsdj, lxbm, lxmc)"
                      " values ('A5', '机油', '4L', '桶', '6905', 40, '02', '配件')");
        // Lines of type '14' count into stock, so this document puts 5 of A5 into C1 and the sale
        // below has something to draw on.
        set.db().exec("insert into ywhz (dh, djlx, rq, ckid, ck) values ('QI202611010005', '14', '2026-11-01', 'C1', '门市库')");
        set.db().exec("insert into ywmx (dh, djlx, bh, mc, txm, sl, dj, je)"
                      " values ('QI202611010005', '14', 'A5', '机油', '6905', 5, 10, 50)");
        Query header(dm->ADOConnection1);
        Query lines(dm->ADOConnection1);
        PosSession s(&header, &lines);
        QVERIFY(s.startSale());
        QVERIFY(s.addGoods("A1").ok && s.addGoods("A2").ok && s.addGoods("A5").ok);
        // The three lines come to 102.5 (50, 12.5 and 40), which 200 covers.
        QVERIFY(s.pay("200"));

        auto* dialog = WindowRegistry::instance<Tfrm_lsdjylbcx>();
        dialog->show();
        // The goods picker is searched by code, because the name would fit two goods. The category
        // picker is searched by name through the whole tree, nested items included. If the goods
        // code is not found nothing is clicked, and the comparison of the filled fields fails.
        ModalDriver driver([&](QDialog* d) {
            if (auto* p = qobject_cast<Tfrm_spdagycx*>(d)) {
                if (p->ado_spdagycx->locate("bh", code))
                    p->BitBtn1Click();
            } else if (auto* p = qobject_cast<Tfrm_spflcx*>(d)) {
                for (QTreeWidgetItemIterator it(p->TreeView1); *it; ++it)
                    if ((*it)->text(0) == filled.at(0))
                        p->TreeView1->setCurrentItem(*it);
                p->BitBtn1Click();
            }
            return 1;
        });
        if (picker == "Tfrm_spdagycx")
            dialog->BitBtn4Click();
        else
            dialog->BitBtn3Click();
        // Exactly one window, of the expected class, may have opened.
        QCOMPARE(driver.shown(), QStringList{picker});
        QStringList texts;
        for (const char* name : {"edit1", "Edit3", "edit2", "Edit4"})
            texts << dialog->findChild<QLineEdit*>(name)->text();
        QCOMPARE(texts, filled);
        dialog->BitBtn1Click();
        dialog->hide();
        QStringList listed;
        Query* result = WindowRegistry::instance<Tfrm_lsdjylb>()->result();
        for (bool more = result->first(); more; more = result->next())
            listed << result->str("bh");
        // The order counts too: A2 before A5, as they were sold.
        QCOMPARE(listed, goods);
    }
};

LC_TEST(RetailListTest)
#include "RetailListTest.moc"

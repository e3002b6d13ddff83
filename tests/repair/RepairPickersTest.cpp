/*
 * Opens the windows that choose repair items, faults and fees for an order, and checks what they
 * write into the line sets held by dm. G.PickTarget tells a picker which order and lines to fill,
 * and G.CodeBeforeEdit holds the code to put back if nothing is picked. The windows are modal, so
 * a ModalDriver must be set up before the call that opens one; its callback acts as the user, and
 * the checks follow once the call returns.
 */
#include "Database.h"
#include "GlobalState.h"
#include "Grid.h"
#include "QuickSearchDialog.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_wxxm.h"
#include "Tfrm_wxxmzlcx.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>

LC_BOTH_BACKENDS

namespace {
// The catalogues share the codes x1 and x2, so one search text, "x", finds two records whichever
// picker is opened.
void addCatalogues(Database& db)
{
    db.exec("insert into wxxm (bh, mc, gs, gsdj, wxgyid, wxgymc, bz) values ('x1', '换机油', 1.2, 33.33, 'p1', '机修', ''),"
            " ('x2', '喷漆', 2, 100, 'p2', '喷漆工艺', '整面')");
    db.exec("insert into wxgz (bh, mc) values ('x1', '异响'), ('x2', '漏油')");
    db.exec("insert into qtfy (bh, mc, je) values ('x1', '拖车费', 200), ('x2', '检测费', 100)");
    db.exec("insert into wxlx (bh, mc) values ('x1', '保养'), ('x2', '大修')");
    db.exec("insert into wxgy (bh, mc) values ('p1', '机修'), ('p2', '喷漆工艺')");
}
} // namespace

class RepairPickersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    // G outlives the single test, and a failed check returns early, so the pick key and saved code
    // are cleared here to keep them out of the next case.
    void cleanup()
    {
        G.PickTarget.clear();
        G.CodeBeforeEdit.clear();
    }

    // The line pickers start from the code typed on the line, write the chosen record into it, and
    // when closed without a pick give the line back the code it held before.
    void lineQuickPickers_data()
    {
        QTest::addColumn<QString>("pickerClass");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("picked");
        // The expected line mixes sources: QX9 comes from the order header, the rest from item x2
        // or the picker, and the amount is 2 hours at 100, which is 200.
        QTest::newRow("repair items") << "Tfrm_wxxmcx" << "jcd" << "ado_jcdxmmx" << "wxxmmx" << "dh bh mc wxgymc xz gs dj je"
                                      << "QX9/x2/喷漆/喷漆工艺/维修/2/100/200";
        QTest::newRow("repair items, dispatch") << "Tfrm_wxxmcx" << "pgd" << "ado_pgdmx" << "wxxmmx" << "dh bh je"
                                                << "QW9/x2/200";
        QTest::newRow("faults") << "Tfrm_wxgzcx" << "cjwx" << "ado_cjwxgzmx" << "wxgzmx" << "dh bh mc" << "QW9/x2/漏油";
        QTest::newRow("fees") << "Tfrm_fycx" << "jcd" << "ado_jcdfymx" << "wxfymx" << "dh bh mc je" << "QX9/x2/检测费/100";
    }
    void lineQuickPickers()
    {
        QFETCH(QString, pickerClass);
        QFETCH(QString, key);
        QFETCH(QString, lines);
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QFETCH(QString, picked);
        TestAccountSet set;
        addCatalogues(set.db());
        // Both headers get an unsaved row with different numbers, so the dh found on the line
        // shows which one the picker used: QX9 for the key jcd, QW9 for pgd and cjwx.
        for (const auto& [order, number] : {std::pair{"ado_jcd", "QX9"}, std::pair{"ado_cjwx", "QW9"}}) {
            Query* header = dm->query(order);
            header->open("select * from wxhz where 1 = 0");
            header->append();
            header->setValue("dh", number);
        }
        Query* l = dm->query(lines);
        l->open(QString("select * from %1 where 1 = 0").arg(table));
        l->append();
        l->setValue("bh", "x");  // typed over the code "OLD"
        G.CodeBeforeEdit = "OLD";
        G.PickTarget = key;
        // The window is fetched before it is opened so that both callbacks can read its edit field
        // and records while it is up.
        auto* picker = qobject_cast<QuickSearchDialog*>(WindowRegistry::window(pickerClass));
        QString searched;
        int found = 0;
        ModalDriver cancel([&](QDialog*) {
            // Search text and count are noted inside the callback, before the window is closed,
            // and compared later outside it.
            searched = picker->Edit1->text();
            found = picker->dataSet->recordCount();
            picker->BitBtn2Click();
            return 0;
        });
        WindowRegistry::open(pickerClass);
        QCOMPARE(searched, QString("x"));
        QCOMPARE(found, 2);
        QCOMPARE(l->str("bh"), QString("OLD"));

        // The second opening replaces the search text with x2 and confirms, so the record wanted
        // is the one match left.
        ModalDriver pick([&](QDialog*) {
            picker->Edit1->setText("x2");
            picker->BitBtn1Click();
            return 0;
        });
        WindowRegistry::open(pickerClass);
        QStringList values;
        l->first();
        for (const QString& column : columns.split(' '))
            values << l->str(column);
        QCOMPARE(values.join('/'), picked);
    }

    // A labour line picked from the list: the amount is the price times the hours in cents.
    void labourAmountInCents()
    {
        // Item x1 has 1.2 hours at 33.33, which is 39.996; the line must hold 40.00, rounded to
        // cents.
        TestAccountSet set;
        addCatalogues(set.db());
        Query* header = dm->query("ado_jcd");
        header->open("select * from wxhz where 1 = 0");
        header->append();
        // No line is appended here, unlike in the quick pickers' test: the list has to add the
        // line itself.
        Query* lines = dm->query("ado_jcdxmmx");
        lines->open("select * from wxxmmx where 1 = 0");
        auto* list = WindowRegistry::instance<Tfrm_wxxm>();
        bool stayed = false;
        ModalDriver driver([&](QDialog*) {
            G.PickTarget = "nosuch";  // a key the list does not know: nothing happens
            list->sys_wxxmxz();
            // Recorded while the list is still up, since after showAsPicker returns it is closed
            // in either case.
            stayed = list->isVisible();
            G.PickTarget = "jcd";
            list->dataSet->locate("bh", "x1");
            list->sys_wxxmxz();
            return 0;
        });
        list->showAsPicker();
        QVERIFY(stayed);
        // A completed pick must clear the key, or a later opening could write into the wrong
        // order.
        QVERIFY(G.PickTarget.isEmpty());
        lines->first();
        QCOMPARE(lines->field("dj").asFloat(), 33.33);
        QCOMPARE(lines->field("je").asFloat(), 40.0);
    }

    void repairItemFilter()
    {
        TestAccountSet set;
        addCatalogues(set.db());
        auto* list = WindowRegistry::instance<Tfrm_wxxm>();
        list->show();
        QStringList choices;
        ModalDriver driver([&](QDialog* d) {
            auto* f = qobject_cast<Tfrm_wxxmzlcx*>(d);
            for (int i = 0; i < f->ComboBox1->count(); ++i)
                choices << f->ComboBox1->itemText(i);
            // Both texts occur in x2 and not in x1; 整 is just a part of its remark 整面, so the
            // filter has to match inside the text.
            f->ComboBox1->setEditText("喷漆");
            f->Edit3->setText("整");
            f->BitBtn1Click();
            return 0;
        });
        list->ToolButton4Click();
        // 机修 comes from the stored data, which shows that the choices were filled before the user
        // typed.
        QVERIFY(choices.contains("机修"));
        QCOMPARE(list->dataSet->recordCount(), 1);
        QCOMPARE(list->dataSet->str("bh"), QString("x2"));
    }
};

LC_TEST(RepairPickersTest)
#include "RepairPickersTest.moc"

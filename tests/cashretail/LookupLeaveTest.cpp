/*
 * Takes three windows (a delivery document, the retail counter and its settings) through the same
 * steps: click into a lookup box, type over its text, click another box, then compare the focus,
 * the pickers shown, the record and the box. The test slot runs once for each row of its _data
 * function, with an account set of its own. Only the setup differs by window: it leaves customer
 * K1 and warehouse C1 standing and yields the record that the shared steps read.
 */
#include "DBControls.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "KeyScript.h"
#include "PosFixture.h"
#include "Query.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_lsd.h"
#include "Tfrm_pospz.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <QToolButton>
#include <tuple>

LC_BOTH_BACKENDS

using namespace KeyScript;

// A name typed over a lookup box and left by a click, without Enter: looked up as on Enter. One
// match fills code and name; no match opens the quick picker on the text, and nothing picked puts
// back the pair that stood. A document header, the retail counter and its settings.
class LookupLeaveTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // The "found" rows type part of a name that one record alone holds: 修理 fits K2 修理厂 and not K1
    // 零售客户, 二号 fits C2 二号库 and not C1 门市库. XYZ and ABC fit no name, so there pair is the one that
    // stood before and pickers names the one dialog expected.
    void typedOverAndLeftByAClick_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("clickOn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pair");  // the code and name stored when the box was left
        QTest::addColumn<QStringList>("pickers");
        const QStringList none;
        const QStringList partners{"Tfrm_wldwcx"}, warehouses{"Tfrm_ckcx"};
        QTest::newRow("delivery: customer found") << "Tfrm_xsd" << "DBEditEh2" << "DBEditEh1" << "修理" << "K2 修理厂" << none;
        QTest::newRow("delivery: customer not found") << "Tfrm_xsd" << "DBEditEh2" << "DBEditEh1" << "XYZ" << "K1 零售客户"
                                                      << partners;
        QTest::newRow("delivery: warehouse not found") << "Tfrm_xsd" << "DBEditEh5" << "DBEditEh1" << "ABC" << "C1 门市库"
                                                       << warehouses;
        QTest::newRow("counter: customer found") << "Tfrm_lsd" << "DBEditEh2" << "DBEditEh4" << "修理" << "K2 修理厂" << none;
        QTest::newRow("counter: customer not found") << "Tfrm_lsd" << "DBEditEh2" << "DBEditEh4" << "XYZ" << "K1 零售客户"
                                                     << partners;
        QTest::newRow("counter: warehouse found") << "Tfrm_lsd" << "DBEditEh3" << "DBEditEh4" << "二号" << "C2 二号库" << none;
        QTest::newRow("counter: warehouse not found") << "Tfrm_lsd" << "DBEditEh3" << "DBEditEh4" << "ABC" << "C1 门市库"
                                                      << warehouses;
        QTest::newRow("settings: customer not found") << "Tfrm_pospz" << "DBEditEh1" << "DBEditEh2" << "XYZ" << "K1 零售客户"
                                                      << partners;
        QTest::newRow("settings: warehouse found") << "Tfrm_pospz" << "DBEditEh2" << "DBEditEh1" << "二号" << "C2 二号库"
                                                   << none;
    }
    void typedOverAndLeftByAClick()
    {
        // QFETCH finds a column by the variable's name, so these names and types must stay equal
        // to those of addColumn.
        QFETCH(QString, window);
        QFETCH(QString, editor);
        QFETCH(QString, clickOn);
        QFETCH(QString, typed);
        QFETCH(QString, pair);
        QFETCH(QStringList, pickers);
        TestAccountSet set;
        Database& db = set.db();
        PosFixture::addMasters(db);
        // A second customer and warehouse make a match visible: a lookup that did nothing would
        // leave K1 or C1 and fail the "found" rows.
        db.exec("insert into wldw (bh, mc) values ('K2', '修理厂')");
        db.exec("insert into ckda (bh, mc) values ('C2', '二号库')");
        dm->query("ado_yhzh2")->open("select * from yhzh");
        MessageRecorder messages;
        // 0 is QDialog::Rejected, so every picker ends with nothing picked.
        ModalDriver cancelled([](QDialog*) { return 0; });

        QWidget* w = WindowRegistry::window(window);
        Query* record = nullptr;
        if (auto* doc = qobject_cast<DocumentWindow*>(w)) {
            doc->show();
            QVERIFY(activate(doc));
            QTest::mouseClick(doc->ToolButton1, Qt::LeftButton);  // 新增
            record = doc->config().header;
            // The new header gets the pairs that PosFixture makes the counter's defaults, so that
            // a "not found" row can expect the same pair in each window.
            for (auto [code, name, codeValue, nameValue] : {std::tuple{"wlid", "wldw", "K1", "零售客户"},
                                                            std::tuple{"ckid", "ck", "C1", "门市库"}}) {
                record->setValue(code, codeValue);
                record->setValue(name, nameValue);
            }
            // These are the boxes that the delivery rows type over; refreshing them from the
            // record makes them show the standing names first.
            for (const char* name : {"DBEditEh2", "DBEditEh5"})
                doc->findChild<DBEdit*>(name)->link()->refresh();
        } else if (auto* counter = qobject_cast<Tfrm_lsd*>(w)) {
            QVERIFY(counter->session().startSale());
            counter->show();
            QVERIFY(activate(counter));
            record = counter->session().header();
        } else {
            w->show();
            QVERIFY(activate(w));
            record = dm->query("ado_pospz");
        }
        // The bound field decides, as the same box name differs by window: DBEditEh2 holds the
        // customer at the counter but the warehouse in the settings.
        const bool customer = w->findChild<DBEdit*>(editor)->link()->dataField() == "wldw";
        const char* codeField = customer ? "wlid" : "ckid";
        const char* nameField = customer ? "wldw" : "ck";

        auto* box = w->findChild<QLineEdit*>(editor);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(focused(), box);
        // With everything selected, the first key typed replaces the old name instead of adding to
        // it.
        box->selectAll();
        type(typed);
        QTest::mouseClick(w->findChild<QWidget*>(clickOn), Qt::LeftButton);
        // The focus must end on the box clicked, also in the rows where a picker came up in
        // between.
        QCOMPARE(focusName(), clickOn);
        QCOMPARE(cancelled.shown(), pickers);
        QCOMPARE(record->str(codeField) + " " + record->str(nameField), pair);
        // The box shows the name alone: "K2 修理厂" gives "修理厂".
        QCOMPARE(box->text(), pair.section(' ', 1));
        if (window == "Tfrm_pospz") {
            // 确定 stores the pair that the box shows.
            QTest::mouseClick(w->findChild<QWidget*>("BitBtn1"), Qt::LeftButton);
            QCOMPARE(messages.texts(), QStringList{"存盘成功！"});
            QCOMPARE(db.scalar(QString("select %1 || ' ' || %2 from pospz").arg(codeField, nameField)).toString(), pair);
        }
        w->hide();
    }
};

LC_TEST(LookupLeaveTest)
#include "LookupLeaveTest.moc"

#include "DBControls.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridCells.h"
#include "KeyScript.h"
#include "Query.h"
#include "SalesFixture.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QToolButton>

LC_BOTH_BACKENDS

using namespace KeyScript;
using namespace SalesFixture;

// The sales collection entered as a clerk enters it: real keys on whatever widget has the focus,
// the pick of the deliveries opened and accepted by keys. When LANCHUAN_SCREENSHOTS names a folder
// it leaves a picture of the collection before it is saved there:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb LANCHUAN_SCREENSHOTS=docs/screenshots \
//       LANCHUAN_DATA_TEMPLATE=<build>/bin/data tests_sales CollectionKeyboardTest
class CollectionKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    // 新增, then only keys from 单号 on: the header by Enter, a key in the empty grid opens the pick,
    // 查询, 全选 and 确定 by keys, the share typed into the line; 保存 is a button of the toolbar.
    // The pick shows money as the lists do; the line shows the open amount as it is held (a
    // delivery paid 33.333 at delivery is open 4,344.667), and the figure shown, typed, settles it.
    void collectionByKeyboard_data()
    {
        QTest::addColumn<double>("total");       // the delivery's
        QTest::addColumn<double>("paid");        // paid on the delivery itself
        QTest::addColumn<QString>("picked");     // the pick's 总金额 of it
        QTest::addColumn<QString>("open");       // the line's 未收款金额
        QTest::addColumn<QString>("share");      // typed as 收款金额 and as the line's 本次收款
        QTest::addColumn<QString>("shownShare"); // the amount field once left
        QTest::newRow("70 of 100 open") << 100.0 << 30.0 << "100.00" << "70.00" << "70" << "70.00";
        QTest::newRow("open as held") << 4378.0 << 33.333 << "4,378.00" << "4,344.667" << "4344.667" << "4,344.67";
    }
    void collectionByKeyboard()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(QString, share);
        TestAccountSet set;
        addMasters(set.db());
        set.db().exec("insert into ywhz (dh, djlx, rq, wlid, wldw, je, skje, skje2) values"
                      " ('XS2026120001', '10', '2026-12-02', 'K1', '客户甲', :je, :paid, :paid)",
                      {{"je", total}, {"paid", paid}});
        MessageRecorder messages;
        QString picked;
        ModalDriver pickers([&](QDialog* d) {
            if (!activate(d))
                return 0;

            const QStringList script{"@BitBtn1", "⏎", "@DBGridEh1", "\t", "@BitBtn2", "⏎", "\t", "\t", "@BitBtn4", "⏎"};
            for (const QString& step : script) {
                if (step == QLatin1String("\t"))
                    press(Qt::Key_Tab);
                else
                    run({step});
                if (QTest::currentTestFailed())
                    return 0;
                // The delivery's total as the pick lists it, once 查询 has listed it.
                auto* grid = d->findChild<Grid*>("DBGridEh1");
                if (picked.isEmpty() && grid && grid->model()->rowCount() > 0)
                    picked = GridCells::shown(grid, 0, "je");
            }
            return 1;
        });
        auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_xsskd"));
        w->show();
        QVERIFY(activate(w));
        QTest::mouseClick(w->ToolButton1, Qt::LeftButton);  // 新增
        QCOMPARE(focusName(), QString("DBEditEh2"));  // the customer first
        QTest::mouseClick(w->findChild<QWidget*>("DBEditEh1"), Qt::LeftButton);  // then from the first field
        run({"@DBEditEh1", "⏎", "@DBDateTimeEditEh1", "⏎", "@DBEditEh2", "客户", "⏎", "@DBEditEh3", "销售", "⏎",
             "@DBEditEh4", "王", "⏎", "@DBLookupComboboxEh1", "↓", "⏎", "@DBEditEh7", "ZP001", "⏎", "@DBEditEh8", share,
             "⏎", "@grid", "⏎"});
        if (!QTest::currentTestFailed()) {
            QVERIFY(activate(w));  // back from the pick
            QCoreApplication::processEvents();
            QTEST(picked, "picked");
            QTEST(GridCells::shown(w->DBGridEh1, 0, "wskje"), "open");
            run({"@grid:skje", share, "⏎", "@grid:bz"});
        }
        if (QTest::currentTestFailed()) {
            w->hide();
            return;
        }
        // The amount typed over the box's standing 0 replaces it.
        DBEdit* amount = w->editorOf("skje");
        QVERIFY(amount);
        QCOMPARE(amount->plainText(), share);
        QTEST(amount->text(), "shownShare");  // read in the money format once left
        const QString pictures = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (!pictures.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(w->grab().save(QDir(pictures).filePath("sales-collection.png")));
        }
        QTest::mouseClick(w->ToolButton4, Qt::LeftButton);  // 保存
        const QString number = w->config().header->str("dh");
        w->hide();
        QCOMPARE(pickers.shown(), QStringList{"Tfrm_xsdxz"});
        QCOMPARE(messages.texts(), QStringList{"保存成功！"});
        Query stored(dm->ADOConnection1);
        stored.open("select * from ywhz where dh = :dh and djlx = '12'", {{"dh", number}});
        QCOMPARE(stored.recordCount(), 1);
        QVERIFY(number.startsWith("SK"));
        QStringList values;
        for (const char* f : {"wldw", "bm", "jbr", "yhzh", "pjh"})
            values << stored.str(f);
        values << QString::number(stored.field("skje").asFloat(), 'g', 15) << QString::number(stored.field("je").asFloat(), 'g', 15);
        QCOMPARE(values.join('/'), QString("客户甲/销售部/王销售/现金/ZP001/%1/%1").arg(share));
        Query line(dm->ADOConnection1);
        line.open("select xsdh, skje from ywmx where dh = :dh and djlx = '12'", {{"dh", number}});
        QCOMPARE(line.recordCount(), 1);
        QCOMPARE(line.str("xsdh") + ":" + QString::number(line.field("skje").asFloat(), 'g', 15), "XS2026120001:" + share);
        // Settled whole.
        QCOMPARE(set.db().scalar("select skje2 from ywhz where dh = 'XS2026120001'").toDouble(), total);
    }
};

LC_TEST(CollectionKeyboardTest)
#include "CollectionKeyboardTest.moc"

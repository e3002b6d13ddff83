#include "DBControls.h"
#include "GlobalState.h"
#include "Grid.h"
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
    void collectionByKeyboard()
    {
        TestAccountSet set;
        addMasters(set.db());
        set.db().exec("insert into ywhz (dh, djlx, rq, wlid, wldw, je, skje, skje2) values"
                      " ('XS2026120001', '10', '2026-12-02', 'K1', '客户甲', 100, 30, 30)");
        MessageRecorder messages;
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
             "@DBEditEh4", "王", "⏎", "@DBLookupComboboxEh1", "↓", "⏎", "@DBEditEh7", "ZP001", "⏎", "@DBEditEh8", "70",
             "⏎", "@grid", "⏎"});
        if (!QTest::currentTestFailed()) {
            QVERIFY(activate(w));  // back from the pick
            QCoreApplication::processEvents();
            run({"@grid:skje", "70", "⏎", "@grid:bz"});
        }
        if (QTest::currentTestFailed()) {
            w->hide();
            return;
        }
        // The amount typed over the box's standing 0 replaces it.
        DBEdit* amount = w->editorOf("skje");
        QVERIFY(amount);
        QCOMPARE(amount->plainText(), QString("70"));
        QCOMPARE(amount->text(), QString("70.00"));  // read in the money format once left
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
        values << QString::number(stored.field("skje").asFloat()) << QString::number(stored.field("je").asFloat());
        QCOMPARE(values.join('/'), QString("客户甲/销售部/王销售/现金/ZP001/70/70"));
        Query line(dm->ADOConnection1);
        line.open("select xsdh, skje from ywmx where dh = :dh and djlx = '12'", {{"dh", number}});
        QCOMPARE(line.recordCount(), 1);
        QCOMPARE(line.str("xsdh") + ":" + QString::number(line.field("skje").asFloat()), QString("XS2026120001:70"));
        QCOMPARE(set.db().scalar("select skje2 from ywhz where dh = 'XS2026120001'").toDouble(), 100.0);
    }
};

LC_TEST(CollectionKeyboardTest)
#include "CollectionKeyboardTest.moc"

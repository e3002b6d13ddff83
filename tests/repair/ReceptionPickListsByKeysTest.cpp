#include "Grid.h"
#include "KeyScript.h"
#include "MasterDemoData.h"
#include "Query.h"
#include "RepairDemoData.h"
#include "Settings.h"
#include "SimpleMasterList.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_jcd.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QToolButton>

using namespace KeyScript;

// The pick lists of the reception (the vehicle file, the repair types) taken by keys alone: the
// list opens with the keyboard on its first record, Down and Enter take the second one into the
// order, and nothing on the list's toolbar is pressed on the way.
class ReceptionPickListsByKeysTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void downAndEnterTakeTheSecondRecord_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("listField");   // the record's field the order takes
        QTest::addColumn<QString>("orderField");  // where the order keeps it
        QTest::newRow("vehicle file") << "BitBtn2" << "Tfrm_clda" << "cph" << "cph";
        QTest::newRow("repair types") << "BitBtn3" << "Tfrm_wxlx" << "mc" << "wxlx";
    }
    void downAndEnterTakeTheSecondRecord()
    {
        QFETCH(QString, opener);
        QFETCH(QString, picker);
        QFETCH(QString, listField);
        QFETCH(QString, orderField);
        TestAccountSet set;
        Database& db = set.db();
        MasterDemoData::fill(db);
        LoadSystemSettings();
        RepairDemoData::addRepairCatalogues(db);
        db.exec("insert into clda (bh, cph, wlid, wldw, qcmc, lc) values ('CL001', '沪A12345', 'KH001',"
                " '上海顺达物流有限公司', '帕萨特', 52000), ('CL002', '沪B67890', 'KH001', '上海顺达物流有限公司',"
                " '桑塔纳', 81000)");
        MessageRecorder messages;

        QStringList shown;
        QString second;  // the list's second record, as the order should take it
        int records = -1;
        ModalDriver driver([&](QDialog* d) {
            shown << d->metaObject()->className();
            auto* list = qobject_cast<SimpleMasterList*>(d);
            if (!list || !activate(d))
                return 0;
            records = list->dataSet->recordCount();
            if (records < 2 || QApplication::focusWidget() != list->DBGridEh1 || list->dataSet->row() != 0)
                return 0;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            second = list->dataSet->str(listField);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return 0;
        });

        auto* w = WindowRegistry::instance<Tfrm_jcd>();
        QVERIFY(w->startNewOrder());
        w->show();
        QVERIFY(activate(w));
        QTest::mouseClick(w->findChild<QToolButton*>(opener), Qt::LeftButton);
        QCOMPARE(shown, QStringList{picker});
        QVERIFY(records >= 2);
        QVERIFY(!second.isEmpty());  // the keyboard was on the list's first record
        QCOMPARE(w->config().header->str(orderField), second);
        QVERIFY(!WindowRegistry::window(picker)->isVisible());
        QCOMPARE(messages.texts(), QStringList());
        w->hide();
    }
};

LC_TEST(ReceptionPickListsByKeysTest)
#include "ReceptionPickListsByKeysTest.moc"

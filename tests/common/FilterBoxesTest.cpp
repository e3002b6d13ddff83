#include "KeyScript.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>

// Every editable filter box of the query and pick dialogs takes what is typed: a typed start of
// a choice stays as typed ("已" matches every name that holds it) and is not completed to the first
// choice it begins.
class FilterBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void typedStartStays_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("boxes");  // the editable boxes it has
        QTest::newRow("document query (部门, 经办人, 制单人)") << "Tfrm_xsddcx" << 3;
        QTest::newRow("payment query, with its state") << "Tfrm_cgfkdcx" << 4;
        QTest::newRow("report query") << "Tfrm_xshzbcx" << 4;
        QTest::newRow("allocation pick") << "Tfrm_xsdxz" << 2;
        QTest::newRow("order pick") << "Tfrm_xsddxz" << 1;
        QTest::newRow("work order manager query, with its state") << "Tfrm_gdglcx" << 4;
        QTest::newRow("partner filter") << "Tfrm_wldacx" << 2;
        QTest::newRow("employee filter") << "Tfrm_zydacx" << 2;
        QTest::newRow("goods filter") << "Tfrm_spdacx" << 1;
        QTest::newRow("vehicle filter") << "Tfrm_cldacx" << 1;
        QTest::newRow("repair item filter") << "Tfrm_wxxmzlcx" << 1;
        QTest::newRow("log filter") << "Tfrm_sjlog1" << 1;
    }
    void typedStartStays()
    {
        QFETCH(QString, dialog);
        QFETCH(int, boxes);
        TestAccountSet set;
        MessageRecorder messages;
        QWidget* w = WindowRegistry::window(dialog);
        QVERIFY(w);
        w->show();
        QVERIFY(KeyScript::activate(w));
        int seen = 0;
        for (QComboBox* box : w->findChildren<QComboBox*>()) {
            if (!box->isEditable() || !box->isVisible())
                continue;
            ++seen;
            box->insertItem(0, QStringLiteral("已审核部"));
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            box->setFocus();
            KeyScript::type(QStringLiteral("已"));
            QCOMPARE(box->currentText(), QStringLiteral("已"));
            QCOMPARE(box->lineEdit()->text(), QStringLiteral("已"));
        }
        QCOMPARE(seen, boxes);
        w->hide();
    }
};

LC_TEST(FilterBoxesTest)
#include "FilterBoxesTest.moc"

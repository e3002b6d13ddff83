#include "Grid.h"
#include "MasterDemoData.h"
#include "Settings.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_spda.h"
#include "Tfrm_wldwzl.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {
const char* const kWideScreen = "LANCHUAN_TEST_WIDE_SCREEN";
}

// 商品档案 and 往来单位资料 open wide enough for their grid beside the category tree, as far as
// the screen goes: on the test's own screen, and in a second run of the test on a screen of
// 1920 x 1080.
class MasterWindowWidthTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WindowRegistry::destroyAll(); }

    void opensWideEnoughForItsGrid_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("商品档案") << "Tfrm_spda";
        QTest::newRow("往来单位资料") << "Tfrm_wldwzl";
    }
    void opensWideEnoughForItsGrid()
    {
        QFETCH(QString, window);
        TestAccountSet set;
        MasterDemoData::fill(set.db());
        LoadSystemSettings();
        auto* w = qobject_cast<CategorizedMasterWindow*>(WindowRegistry::window(window));
        QVERIFY(w);
        w->selectPage(w->TabSheet2);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Grid* grid = w->DBGridEh2;
        QVERIFY(grid->model()->rowCount() > 0);
        const QRect screen = w->screen()->availableGeometry();
        const bool roomy = w->TreeView2->width() + grid->sizeHint().width() < screen.width() - 40;
        QVERIFY(w->width() <= screen.width());
        if (roomy) {
            QVERIFY(w->width() >= 920);
            QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);  // every column in view
        } else {
            QVERIFY(w->width() >= screen.width() - 40);  // as wide as the screen lets it be
        }
        w->close();
        if (qEnvironmentVariableIsSet(kWideScreen)) {
            QVERIFY(roomy);
            return;
        }

        // Again where the screen has room for every column.
        QTemporaryDir dir(QDir::tempPath() + "/lanchuan-screen-XXXXXX");  // the platform reads the path as Latin-1
        QFile config(dir.filePath("screen.json"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080,
                         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
        QProcess wide;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
        env.insert(kWideScreen, "1");
        wide.setProcessEnvironment(env);
        wide.setProcessChannelMode(QProcess::MergedChannels);
        wide.start(QCoreApplication::applicationFilePath(),
                   {"MasterWindowWidthTest", "opensWideEnoughForItsGrid:" + QString(QTest::currentDataTag())});
        QVERIFY(wide.waitForFinished(120000));
        QVERIFY2(wide.exitStatus() == QProcess::NormalExit && wide.exitCode() == 0, wide.readAll().constData());
    }
};

LC_TEST(MasterWindowWidthTest)
#include "MasterWindowWidthTest.moc"

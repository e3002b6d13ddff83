#include "AppPaths.h"
#include "FileDialogs.h"
#include "HeldFiles.h"
#include "Report.h"
#include "ReportPreview.h"
#include "SeatProcess.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QScopeGuard>

class LiveDatabaseFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SeatProcess::serveIfSeat(&HeldFiles::seatCommand); }

    // A file that SQLite holds for this workstation (the register, a set, a journal, the file of
    // any open connection), chosen where a window reads or writes a file the user names, is
    // refused before it is opened: the workstation keeps its locks, so another workstation's
    // login and exit removes no journal under it, and what it writes next reaches the files.
    void chosenDatabaseFilesAreRefusedUnopened_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("template load, register") << "template" << "data/master.db" << "无法读取报表文件：";
        QTest::newRow("template load, set's log") << "template" << "data/lc_test.db-wal" << "无法读取报表文件：";
        QTest::newRow("preview open, register") << "preview" << "data/master.db" << "无法读取文件：";
        QTest::newRow("preview open, a database open elsewhere") << "preview" << "elsewhere.sqlite" << "无法读取文件：";
        QTest::newRow("export over the register") << "export" << "data/master.db" << "无法写入文件：";
    }
    void chosenDatabaseFilesAreRefusedUnopened()
    {
        QFETCH(QString, way);
        QFETCH(QString, chosen);
        QFETCH(QString, refusal);
        TestAccountSet set;
        HeldFiles held(set.db(), "LiveDatabaseFilesTest");
        Database elsewhere;
        elsewhere.openSqliteFile(AppPaths::home() + "/elsewhere.sqlite", Database::OpenMode::Create);
        const QString file = AppPaths::home() + '/' + chosen;
        QVERIFY(QFileInfo::exists(file));

        MessageRecorder messages;
        const FileDialogs::Hook previous = FileDialogs::setHook([&](const FileDialogs::Request&) { return file; });
        const auto restore = qScopeGuard([&] { FileDialogs::setHook(previous); });
        Report report;  // of one page, which an export would write
        ReportItem title;
        title.text = "页";
        title.rect = QRectF(0, 0, 50, 5);
        report.templ().addBand(ReportBandType::Title, 10, 0).items << title;
        if (way == "template") {
            QVERIFY(!report.loadFromFile(file));
        } else {
            ReportPreview preview(&report);
            QVERIFY(way == "preview" ? !preview.openPages() : !preview.exportPdf());
        }
        const QStringList lines = messages.last().split('\n');
        QVERIFY2(lines.size() == 2 && lines.at(0) == refusal + file && lines.at(1).startsWith("所选文件是帐套的数据文件"),
                 qPrintable(messages.last()));
        held.verifyStillHeld();
    }
};

LC_TEST(LiveDatabaseFilesTest)
#include "LiveDatabaseFilesTest.moc"

#include "AppPaths.h"
#include "DBControls.h"
#include "DataSource.h"
#include "Query.h"
#include "FileDialogs.h"
#include "HelpWindow.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_login2.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <memory>

// Pictures of what the start-up gives every window, taken from the screen with the window
// manager's frames: a small dialog's caption, a file dialog of Qt's own in Chinese, the calendar of
// a date field, the help window. Skipped unless LANCHUAN_SCREENSHOTS names the folder to write
// them to, under a display of its own with a window manager:
//   xvfb-run -a -s "-screen 0 1280x900x24" sh -c 'openbox & sleep 1; env QT_QPA_PLATFORM=xcb \
//       LANCHUAN_SCREENSHOTS=docs/screenshots LANCHUAN_DATA_TEMPLATE=<build>/bin/data \
//       <build>/bin/tests_app StartUpScreenshotsTest'
class StartUpScreenshotsTest : public QObject {
    Q_OBJECT

    QString m_folder;

    // The window as the screen shows it, its frame and caption included, with a margin.
    bool saveFromScreen(const QRect& area, const QString& name)
    {
        QTest::qWait(400);
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect grabbed = area.adjusted(-8, -8, 8, 8).intersected(screen->geometry());
        return screen->grabWindow(0, grabbed.x(), grabbed.y(), grabbed.width(), grabbed.height())
            .save(QDir(m_folder).filePath(name));
    }

    bool showOnScreen(QWidget* w, const QPoint& at)
    {
        w->move(at);
        w->show();
        w->raise();
        w->activateWindow();
        return QTest::qWaitForWindowExposed(w);
    }

private slots:
    void initTestCase()
    {
        m_folder = qEnvironmentVariable("LANCHUAN_SCREENSHOTS");
        if (m_folder.isEmpty())
            QSKIP("LANCHUAN_SCREENSHOTS is not set");
        QDir().mkpath(m_folder);
    }

    void smallDialogCaption()
    {
        TestAccountSet set;
        Tfrm_login2 login;
        QVERIFY(showOnScreen(&login, {60, 60}));
        QVERIFY(saveFromScreen(login.frameGeometry(), "caption-login.png"));
    }

    void fileDialogInChinese()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("报表");
        QFile(dir.filePath("采购入库单.pdf")).open(QIODevice::WriteOnly);
        bool saved = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QTest::qWaitForWindowExposed(dialog);
            dialog->move(60, 60);
            saved = saveFromScreen(dialog->frameGeometry(), "file-dialog.png");
            dialog->reject();
        });
        QTimer::singleShot(5000, this, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                static_cast<QDialog*>(w)->reject();
        });
        FileDialogs::saveFile(nullptr, {true, QStringLiteral("导出PDF"), dir.path(), QStringLiteral("采购入库单.pdf"),
                                        QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf")});
        QVERIFY(saved);
    }

    void dateFieldCalendar()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("单据日期"));
        auto* row = new QHBoxLayout(&window);
        row->addWidget(new QLabel(QStringLiteral("日期：")));
        auto* date = new DBDateEdit;
        date->setDate(QDate(2026, 12, 15));
        row->addWidget(date);
        row->addStretch();
        window.resize(300, 60);
        QVERIFY(showOnScreen(&window, {60, 60}));
        // Opens the calendar as a click on the field's arrow does.
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
        QTest::qWait(300);
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QVERIFY(saveFromScreen(window.frameGeometry().united(popup->frameGeometry()), "date-calendar.png"));
        popup->close();
    }

    void helpWindow()
    {
        TestAccountSet set;
        const QDir shipped(qEnvironmentVariable("LANCHUAN_DATA_TEMPLATE") + "/../help");
        HelpWindow* help = new HelpWindow;
        std::unique_ptr<HelpWindow> owner(help);
        ModalDriver driver([&](QDialog*) { return 0; });
        help->showFile(shipped.filePath("index.html"));
        help->resize(820, 620);
        QVERIFY(showOnScreen(help, {40, 40}));
        QVERIFY(saveFromScreen(help->frameGeometry(), "help.png"));
        help->hide();
    }
};

LC_TEST(StartUpScreenshotsTest)
#include "StartUpScreenshotsTest.moc"

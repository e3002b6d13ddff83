#include "Application.h"

#include "ButtonEnterKey.h"
#include "KeyFlow.h"
#include "DbError.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Modules.h"
#include "ServerConnection.h"
#include "Tdm.h"
#include "Tfrm_flash.h"
#include "Tfrm_main.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTranslator>

namespace {
// Errors that reach the event loop are shown, as the original shows an unhandled error, instead of
// ending the program.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const DbError& e) {
            Messages::error(e.message());
        } catch (const std::exception& e) {
            Messages::error(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }
};
} // namespace

bool setUpApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("澜川汽修汽配管理系统"));
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    static QPointer<QTranslator> qtTexts;
    if (qtTexts)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    qtTexts = translator;
    return true;
}

int runApplication(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    if (!setUpApplication())
        qWarning("Qt's Chinese translations (qt6-translations-l10n) are not installed");
    resetGlobalState();
    ButtonEnterKey::install();
    KeyFlow::install();

    // The main window first, then the data module; the splash shows while the rest is made.
    Tfrm_main* main = WindowRegistry::instance<Tfrm_main>();
    dm = new Tdm;
    {
        Tfrm_flash flash;
        flash.show();
        flash.repaint();
        QApplication::processEvents();
        registerAllModules();
        ServerConnection::usePasswordFile();
    }

    QObject::connect(main, &Tfrm_main::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    // Maximized; the geometry is set as well for desktops without a window manager.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    main->startLoginTimer();
    const int result = app.exec();

    WindowRegistry::destroyAll();
    delete dm;
    dm = nullptr;
    return result;
}

#include "Application.h"

#include "DbError.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Modules.h"
#include "Tdm.h"

#include <QApplication>
#include <QMainWindow>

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

int runApplication(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("澜川汽修汽配管理系统"));
    resetGlobalState();
    registerAllModules();
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("澜川汽修汽配管理软件"));
    dm = new Tdm(&main);
    main.showMaximized();
    return app.exec();
}

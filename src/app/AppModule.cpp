#include "AppModule.h"

#include "HelpWindow.h"
#include "TAbout.h"
#include "Tfrm_main.h"
#include "WindowRegistry.h"

void registerAppModule()
{
    // The windows of the login chain are made fresh for each use and are not registered.
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_main"), [] { return new Tfrm_main; });
    WindowRegistry::registerWindow(QStringLiteral("TAbout"), [] { return new TAbout; });
    WindowRegistry::registerWindow(QStringLiteral("HelpWindow"), [] { return new HelpWindow; });
}

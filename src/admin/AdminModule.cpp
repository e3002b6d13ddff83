/*
 * Makes the administration windows available by name. Each entry gives WindowRegistry a string key
 * and a function that creates the window, and the maintenance windows are added last by their own
 * registration function, so one call covers both groups.
 */
#include "AdminModule.h"

#include "MaintenanceModule.h"
#include "Tfrm_qxfp.h"
#include "Tfrm_sjlog.h"
#include "Tfrm_sjlog1.h"
#include "Tfrm_xtpz.h"
#include "Tfrm_yhgl.h"
#include "Tfrm_yhglmx.h"
#include "WindowRegistry.h"

void registerAdminModule()
{
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_xtpz"), [] { return new Tfrm_xtpz; });
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_yhgl"), [] { return new Tfrm_yhgl; });
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_yhglmx"), [] { return new Tfrm_yhglmx; });
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_qxfp"), [] { return new Tfrm_qxfp; });
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_sjlog"), [] { return new Tfrm_sjlog; });
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_sjlog1"), [] { return new Tfrm_sjlog1; });
    registerMaintenanceWindows();
}

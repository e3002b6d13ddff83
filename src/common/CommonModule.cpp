#include "CommonModule.h"

#include "AccountSetData.h"
#include "DisplayFormats.h"
#include "Grid.h"
#include "StandardReports.h"
#include "Tfrm_printform.h"
#include "Tfrm_xsgs.h"
#include "WindowRegistry.h"

void registerCommonModule()
{
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_printform"), [] { return new Tfrm_printform; });
    WindowRegistry::registerWindow(QStringLiteral("Tfrm_xsgs"), [] { return new Tfrm_xsgs; });
    RegisterCommonReports();
    // Unit prices read in the price format of the settings in every grid that sets no other.
    QueryModel::setDefaultPicture(DefaultFieldPicture);
    // Written after the base rows; the other folders register their keys before the template is
    // made, so one step writes them all.
    AccountSetData::registerTemplateStep(500, QStringLiteral("display formats"), WriteRegisteredDisplayFormats);
    AccountSetData::registerTemplateStep(510, QStringLiteral("report templates"), WriteRegisteredReports);
}

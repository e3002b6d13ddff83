/*
 * Runs the registration function of each module, at most once per process.
 */
#include "Modules.h"

#include "AdminModule.h"
#include "AppModule.h"
#include "CashretailModule.h"
#include "CommonModule.h"
#include "MasterdataModule.h"
#include "PurchasingModule.h"
#include "RepairModule.h"
#include "SalesModule.h"
#include "StockModule.h"

void registerAllModules()
{
    static bool done = false;
    if (done)
        return;
    // Set before the calls, so a nested call returns at once; after an exception, registration is
    // not tried again.
    done = true;
    registerCommonModule();
    registerAdminModule();
    registerMasterdataModule();
    registerPurchasingModule();
    registerRepairModule();
    registerStockModule();
    registerSalesModule();
    registerCashretailModule();
    registerAppModule();
}

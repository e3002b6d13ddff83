#pragma once
#include "Database.h"
#include "MasterDemoData.h"
#include "RepairDemoData.h"
#include "Settings.h"

// The account set the repair tests start from.
namespace RepairFixture {

enum Part {
    WithSettings = 1,    // the settings row read into the global state
    WithCatalogues = 2,  // the demo repair catalogues (car types, crafts, kinds, items, faults, fees)
};

// The demo master files (partners, goods, warehouses, staff), and the parts asked for.
inline void addDemoMasters(Database& db, int parts)
{
    MasterDemoData::fill(db);
    if (parts & WithSettings)
        LoadSystemSettings();
    if (parts & WithCatalogues)
        RepairDemoData::addRepairCatalogues(db);
}

} // namespace RepairFixture

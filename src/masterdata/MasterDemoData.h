#pragma once

class Database;

// The master data of the demo account set: units, goods categories and goods of a car-parts
// trade, partner categories, regions, suppliers and customers, warehouses, departments,
// employees, and cash and bank accounts. Written by the same rules as the master windows: full
// category codes extend their parent's code, records carry the names of what they refer to.
namespace MasterDemoData {
void fill(Database& db);
}

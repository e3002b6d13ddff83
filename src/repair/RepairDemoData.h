#pragma once

class Database;

// The repair part of the demo set: the catalogues (car types, processes, repair types, repair
// items, faults, other fees) and the customers' vehicles. They are written before the work orders,
// which name them.
namespace RepairDemoData {
void addRepairCatalogues(Database& db);
void addVehicles(Database& db);
// Everything above, in order.
void fill(Database& db);
} // namespace RepairDemoData

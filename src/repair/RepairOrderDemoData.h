#pragma once

class Database;

// Work orders of the demo account set: for the first vehicles of the vehicle file, an order with
// a reported fault, a labour line, a material and a fee, saved through the work-order service;
// the first waits for the workshop (待修), the next is in it (在修). Vehicles, faults, repair items,
// goods and fees are read from their tables; without a vehicle, a fault or any work nothing is made.
namespace RepairOrderDemoData {
void fill(Database& db);
}

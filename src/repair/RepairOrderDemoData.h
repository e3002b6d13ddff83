#pragma once

class Database;

// Work orders of the demo account set: for the vehicles of the vehicle file in turn, an order with
// a reported fault, a labour line, a material and a fee, saved through the work-order service and
// taken through its life as far as its place in the list: waiting for the workshop (待修); in it,
// dispatched (在修); worked, its materials drawn on a requisition and one piece returned (已完工);
// settled into the first account (已结算); gone (已出厂); gone and back in the workshop for rework.
// Vehicles, faults, repair items, goods and fees are read from their tables; without a vehicle, a
// fault or any work nothing is made.
namespace RepairOrderDemoData {
void fill(Database& db);
}

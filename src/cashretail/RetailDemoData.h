#pragma once

class Database;

// The retail counter's day in the demo account set: its settings (a walk-in customer, the parts
// store, the cash account), a day of sales rung up at the counter, a return and one sale left
// suspended, all written through the counter's own routines.
namespace RetailDemoData {
void fill(Database& db);
}

#pragma once

class Database;

// The purchasing documents of the demo account set: orders, receipts (some of them picked from
// the orders), returns, an other payment and opening payables, entered through the document
// windows' own routines as an operator enters them, with the demo set's suppliers, warehouses
// and goods.
namespace PurchasingDemoData {
void fill(Database& db);
}

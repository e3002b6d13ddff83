#pragma once

class Database;

// The cash side of the demo account set: the income and expense items, the opening balance of
// each account, and some other income and other expense documents entered through their window
// as an operator enters them.
namespace CashDemoData {
void fill(Database& db);
}

#pragma once

class Database;

// The stock documents of the demo account set: opening stock in the three warehouses, other
// receipts and issues, a transfer and a stock-taking sheet processed into its gain and loss
// documents, each entered through its window as an operator enters it. No goods goes below zero
// in any warehouse.
namespace StockDemoData {
void fill(Database& db);
}

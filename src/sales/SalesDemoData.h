#pragma once

class Database;

// The sales documents of the demo account set: orders, deliveries (some of them picked from the
// orders) out of the stock the purchases brought in, a return, an other receipt and opening
// receivables, entered through the document windows' own routines as an operator enters them.
namespace SalesDemoData {
void fill(Database& db);
}

#pragma once
#include <QString>

// The large account set of the benchmarks: an SQLite account set with 20,000 goods, 3 warehouses,
// 2,000 partners and 150,000 documents with 1.1 million lines dated over ten years (2017 to 2026),
// and the lines of the purchase payments that settle the receipts; four cash and bank accounts with
// their opening balances, the money of the documents paid through them and transfers between them;
// repair work orders with labour, fee and material lines, most materials issued by the set's
// requisitions.
// The same seed always gives the same data. Documents are stored mostly in date order; about one
// in fifty is entered later than its date (a backdated document), as in a real workshop.
namespace LargeSet {

constexpr int kGoods = 20000;
constexpr int kPartners = 2000;
constexpr int kDocuments = 150000;
constexpr int kLines = 1100000;
// Changes whenever the generator writes different data; part of the cached file's name.
constexpr int kVersion = 8;

const char* const kOpeningDate = "2017-01-01";
const char* const kLastDate = "2026-12-31";

// The set can be written at a scale: goods, partners, documents and lines all times `scale` (in
// whole hundreds of goods), so each goods item moves as often at every scale.
int scaled(int size, double scale);

// Writes the set into `path` (through a temporary file, so an interrupted run leaves nothing that
// looks finished). Prints progress to stderr.
void generate(const QString& path, double scale = 1);

} // namespace LargeSet

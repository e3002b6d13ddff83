#pragma once
#include "ReportQueryDialog.h"

// The query dialogs of the stock summaries and ledgers: the dates, the goods with the goods picker
// (its code kept in a hidden edit), for the summaries the category with the category picker (its
// code likewise), and the warehouse by name (its code kept beside the name).
namespace StockReportQuery {
ReportQueryConfig summary();
ReportQueryConfig ledger();
} // namespace StockReportQuery

#pragma once
#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"

// The lists of the stock documents and their query dialogs: one design, filtered by warehouse
// rather than by partner.
namespace StockLists {

// A list of kind `kind` on the header dataset of its window (`ado_` + the key without "lb"),
// logging "…查询" when its query dialog opens; `transfer` shows both warehouses.
DocumentListConfig config(const QString& kind, const QString& caption, const QString& key, const QString& rightStem,
                          const QString& order, const QString& logTitle, const QString& documentWindow,
                          const QString& queryDialog, bool transfer);

// The query dialog of a list: dates (a from-date before the opening date is raised to it, one
// after the to-date is lowered to it), number, warehouse (both on a transfer), department,
// handler, maker and audit state.
DocumentQueryConfig query(const QString& kind, const QString& headerDataSet, bool transfer);

} // namespace StockLists

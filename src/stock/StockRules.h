#pragma once
#include "DocumentRules.h"

// The delete rules of the stock-taking sheet and of the gain and loss documents it generates,
// shared by their windows and lists.
namespace StockRules {

// A gain (18) or loss (19) document: its delete reopens the stock-taking sheet it came from when
// the sheet has no document of the other kind (`siblingKind`) left.
DocumentRules countResult(const QString& siblingKind);

// The stock-taking sheet: its delete takes the gain and loss documents generated from it along,
// whatever their audit state.
DocumentRules countSheet();

} // namespace StockRules

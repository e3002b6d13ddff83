#pragma once
#include "CashItemDocument.h"
#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"

// The lists of the other income and other expense documents and their query dialogs.
namespace CashLists {

DocumentListConfig itemList(const CashItemKind& kind, QObject* owner);
DocumentQueryConfig itemQuery(const CashItemKind& kind);

} // namespace CashLists

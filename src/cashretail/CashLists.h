#pragma once
#include "CashItemDocument.h"
#include "DocumentListWindow.h"
#include "DocumentQueryDialog.h"

// The lists of the cash documents and their query dialogs.
namespace CashLists {

DocumentListConfig itemList(const CashItemKind& kind, QObject* owner);
DocumentQueryConfig itemQuery(const CashItemKind& kind);

// The list of the bank deposit and withdrawal documents and its query dialog.
DocumentListConfig transferList(QObject* owner);
DocumentQueryConfig transferQuery();

} // namespace CashLists

#pragma once
#include "DocumentRules.h"

// The change and delete rules of the cash documents, shared by each window and its list.
namespace CashRules {

// Other income and other expense (20, 21): no document follows them.
DocumentRules itemDocument();

} // namespace CashRules

/*
 * Builds default document rules with both messages about referenced documents emptied.
 */
#include "CashRules.h"

namespace CashRules {

DocumentRules itemDocument()
{
    DocumentRules rules;
    rules.referencedChangeMessage.clear();
    rules.referencedDeleteMessage.clear();
    return rules;
}

} // namespace CashRules

#include "PurchasingModule.h"

void registerPurchasingModule()
{
}

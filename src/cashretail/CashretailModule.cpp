#include "CashretailModule.h"

void registerCashretailModule()
{
}

#include "SalesModule.h"

void registerSalesModule()
{
}

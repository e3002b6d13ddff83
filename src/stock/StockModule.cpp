#include "StockModule.h"

void registerStockModule()
{
}

#include "AppModule.h"

void registerAppModule()
{
}

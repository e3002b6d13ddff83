#include "MasterdataModule.h"

void registerMasterdataModule()
{
}

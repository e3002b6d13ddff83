#include "RepairModule.h"

void registerRepairModule()
{
}

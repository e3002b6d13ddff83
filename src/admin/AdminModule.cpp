#include "AdminModule.h"

void registerAdminModule()
{
}

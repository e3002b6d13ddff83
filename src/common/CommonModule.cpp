#include "CommonModule.h"

void registerCommonModule()
{
}

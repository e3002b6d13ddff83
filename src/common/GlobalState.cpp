/*
 * Holds the single shared instance; resetting overwrites it in place with defaults.
 */
#include "GlobalState.h"

GlobalState G;

void resetGlobalState()
{
    G = GlobalState();
}

/*
 * Holds the module instance; until one is set, the executable's own module serves.
 */
#include "program.h"

static HINSTANCE gModuleInstance = nullptr;

void SetModuleInstance(HINSTANCE instance)
{
    gModuleInstance = instance;
}

HINSTANCE ModuleInstance()
{
    return gModuleInstance != nullptr ? gModuleInstance : GetModuleHandleA(nullptr);
}

/*
 * Passes each trace line to the Windows debugger output unchanged, adding no line end.
 */
#include <windows.h>

void PlatformDebugOutput(const char* line)
{
    OutputDebugStringA(line);
}

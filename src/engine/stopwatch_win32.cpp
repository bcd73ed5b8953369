/*
 * Reads the performance counter; a failed frequency query gives 0, and Elapsed then stays at 0.
 */
#include "stopwatch.h"

#include <windows.h>

uint64_t PlatformCounterFrequency()
{
    LARGE_INTEGER f;
    return QueryPerformanceFrequency(&f) ? static_cast<uint64_t>(f.QuadPart) : 0;
}

uint64_t PlatformCounterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<uint64_t>(now.QuadPart);
}

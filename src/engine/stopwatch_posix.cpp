/*
 * Reads the monotonic clock as a nanosecond count, which changes to the wall clock don't disturb.
 */
#include "stopwatch.h"

#include <time.h>

uint64_t PlatformCounterFrequency()
{
    return 1000000000ull;
}

uint64_t PlatformCounterNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

/*
 * Formats a trace line into a stack buffer and hands it to the installed sink or else to the
 * platform.
 */
#include "debug_print.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

// The platform's debug output, one backend per platform.
void PlatformDebugOutput(const char* line);

static std::atomic<ADebugSink> gDebugSink{nullptr};

void SetDebugSink(ADebugSink sink)
{
    gDebugSink.store(sink);
}

void DebugPrint(const char* format, ...)
{
    char line[kDebugLineSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);

    // The sink is loaded once, so it cannot turn null between test and call.
    if (ADebugSink sink = gDebugSink.load())
        sink(line);
    else
        PlatformDebugOutput(line);
}

#include <cstdio>
#include <cstdlib>

// Linux has no debugger output channel. The trace goes to standard error only
// when QUILL24_TRACE is set, so that a normal run stays silent.
void PlatformDebugOutput(const char* line)
{
    static const bool enabled = std::getenv("QUILL24_TRACE") != nullptr;
    if (enabled)
        std::fputs(line, stderr);
}

#pragma once
// Diagnostic trace. A line is cut at 999 characters and handed to the
// platform's debug output; nothing depends on it and the user never sees it.

#include <cstddef>

constexpr std::size_t kDebugLineSize = 1000;

void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every formatted line instead of the platform's debug output while
// set (tests read the trace through it). Pass nullptr to restore the default.
using ADebugSink = void (*)(const char* line);
void SetDebugSink(ADebugSink sink);

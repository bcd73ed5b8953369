#pragma once
// What a figures program reads of the running quill24.exe from outside:
// its working set, its handle count and its GDI and USER object counts.
//
// Wine answers 0 for another process's GetProcessHandleCount and
// GetGuiResources (and for its own), so when they give nothing the
// handles are counted in the system's handle list (the Wine server's
// handles of the process), and the GDI objects in the process's own GDI
// handle table (the one its PEB points to). USER objects have no such
// second source; they are reported as GetGuiResources gives them.

#include <windows.h>

struct AProgramSample {
    double workingSetMb = 0;   // 0 when not read
    long handles = -1;         // -1 when no source gave it
    long gdiObjects = -1;
    long userObjects = -1;
};

AProgramSample SampleProgram(HANDLE process);

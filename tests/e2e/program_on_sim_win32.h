#pragma once
// The start of most end-to-end runs: a simulator of its own, the program
// pointed at it, and the program's main window found.

#include "e2e/program_process_win32.h"
#include "support/sim_process_win32.h"

#include <windows.h>

struct AProgramOnSim {
    ASimProcess sim;
    AProgramProcess program;
    HWND window = nullptr;

    // Fails the test (fatally) when the simulator, the program or its
    // window does not come.
    void Start();
};

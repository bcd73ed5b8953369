#pragma once
// The start of a figures program: the simulator, the program connected to
// it and showing the demo project, its start-up box closed.

#include "e2e/program_process_win32.h"
#include "support/sim_process_win32.h"

#include <windows.h>

// The main window, or nullptr with the reason written to stderr.
HWND StartOnTheDemo(ASimProcess& sim, AProgramProcess& program);

#pragma once
// What the program does with the screen it finds: the rules of
// screen_fit.h applied to a monitor of the desktop.

#include "screen_fit.h"

#include <windows.h>

// The plan for `monitor` at its scale (the primary monitor when null).
AScreenPlan PlanMonitor(HMONITOR monitor);

// The monitor the main window opens on: the one holding the desktop's
// origin.
HMONITOR StartMonitor();

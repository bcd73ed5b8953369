#pragma once

#include <windows.h>

// Shows or hides the shell's taskbar; 0 when there is none.
BOOL ShowTaskbar(int showCommand);

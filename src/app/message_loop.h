#pragma once
// The program's message loop. Keyboard messages refresh the key table; the
// controller of the target window gets the first look at each message.

#include <windows.h>

// The main window while the loop runs (the window code reads it).
HWND LoopWindow();

int RunMessageLoop(HWND mainWindow);

// One step of the loop for a retrieved message: key table, pre-translation,
// translation and dispatch.
void HandleLoopMessage(MSG& message);

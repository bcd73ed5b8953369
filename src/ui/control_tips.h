#pragma once
// The main window's tooltips: what each LED, button and picture of the
// strip and the track rows shows and what a click on it does. The tooltip
// window is owned by the main window and goes with it.

#include <windows.h>

// Adds a tip to every control of window that has one (a layout without a
// control skips it); returns the tooltip window, or null.
HWND AttachControlTips(HWND window);

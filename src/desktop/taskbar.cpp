/*
 * Finds the taskbar by window class; a nonzero result means it was visible before.
 */
#include "taskbar.h"

BOOL ShowTaskbar(int showCommand)
{
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    return taskbar != nullptr ? ShowWindow(taskbar, showCommand) : 0;
}

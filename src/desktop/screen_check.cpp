/*
 * Measures a monitor and its work area and has PlanScreen make the plan from them.
 */
#include "screen_check.h"

#include "window_dpi.h"

AScreenPlan PlanMonitor(HMONITOR monitor)
{
    if (monitor == nullptr)
        monitor = StartMonitor();
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    // Without monitor information the primary screen's measures stand in.
    if (monitor == nullptr || !GetMonitorInfoA(monitor, &info)) {
        info.rcMonitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    }
    const RECT& whole = info.rcMonitor;
    const RECT& work = info.rcWork;
    // Differences, as a monitor left of the primary has negative coordinates: -1920 to 0 is 1920
    // wide.
    return PlanScreen(whole.right - whole.left, whole.bottom - whole.top, work.right - work.left,
                      work.bottom - work.top, MonitorDpi(monitor));
}

HMONITOR StartMonitor()
{
    return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

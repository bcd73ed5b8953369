#include "window_dpi.h"

#include "dpi_scale.h"
#include "win32_owners.h"

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// GetDpiForWindow came with Windows 10 1607; older systems (and older Wine)
// lack it, and the screen's logical DPI stands for every window there.
GetDpiForWindowFunction DpiForWindow()
{
    static const auto function = OptionalSystemFunction<GetDpiForWindowFunction>("user32.dll", "GetDpiForWindow");
    return function;
}

using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// In shcore.dll, from Windows 8.1 on; 0 is the effective DPI, the one the
// program's windows are drawn at.
GetDpiForMonitorFunction DpiForMonitor()
{
    static const auto function = OptionalSystemFunction<GetDpiForMonitorFunction>("shcore.dll", "GetDpiForMonitor");
    return function;
}

int SystemDpi()
{
    AWindowDC screen(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : kBaseDpi;
    return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

int WindowDpi(HWND window)
{
    if (window != nullptr) {
        if (GetDpiForWindowFunction function = DpiForWindow()) {
            const UINT dpi = function(window);
            if (dpi > 0)
                return static_cast<int>(dpi);
        }
    }
    return SystemDpi();
}

int MonitorDpi(HMONITOR monitor)
{
    if (monitor != nullptr) {
        if (GetDpiForMonitorFunction function = DpiForMonitor()) {
            UINT x = 0;
            UINT y = 0;
            if (SUCCEEDED(function(monitor, 0, &x, &y)) && y > 0)
                return static_cast<int>(y);
        }
    }
    return SystemDpi();
}

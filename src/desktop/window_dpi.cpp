#include "window_dpi.h"

#include "dpi_scale.h"
#include "win32_owners.h"

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// GetDpiForWindow came with Windows 10 1607; older systems (and older Wine)
// lack it, and the screen's logical DPI stands for every window there.
GetDpiForWindowFunction DpiForWindow()
{
    static const GetDpiForWindowFunction function = [] {
        HMODULE user = GetModuleHandleA("user32.dll");
        return user != nullptr
                   ? reinterpret_cast<GetDpiForWindowFunction>(
                         reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")))
                   : nullptr;
    }();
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

#include "time_marker.h"

#include "win32_owners.h"

#include "dpi_scale.h"
#include "program.h"
#include "window_dpi.h"

namespace {

LRESULT CALLBACK TimeMarkerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        const APaintDC paint(window);
        RECT client;
        GetClientRect(window, &client);
        // A grey line in a black edge, the edge one pixel at 96 DPI.
        FillRect(paint.Get(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const int edge = ScalePixels(kTimeMarkerEdge, WindowDpi(window));
        InflateRect(&client, -edge, -edge);
        if (client.right > client.left && client.bottom > client.top)
            FillRect(paint.Get(), &client, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        return 0;
    }
    case WM_SETFOCUS:
        // The keys belong to the window that had them.
        if (wParam != 0)
            SetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_CLOSE:
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool RegisterTimeMarker()
{
    WNDCLASSEXA cls = {};
    cls.cbSize = sizeof cls;
    if (GetClassInfoExA(ModuleInstance(), kTimeMarkerClass, &cls))
        return true;
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &TimeMarkerProcedure;
    cls.hInstance = ModuleInstance();
    cls.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    cls.lpszClassName = kTimeMarkerClass;
    return RegisterClassExA(&cls) != 0;
}

}  // namespace

HWND CreateTimeMarker(HWND parent, const RECT& lanes, int height)
{
    if (!RegisterTimeMarker())
        return nullptr;
    HWND marker = CreateWindowExA(0, kTimeMarkerClass, "maker", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                  parent, nullptr, ModuleInstance(), nullptr);
    if (marker != nullptr)
        PlaceTimeMarker(marker, lanes, height, WindowDpi(parent));
    return marker;
}

void PlaceTimeMarker(HWND marker, const RECT& lanes, int height, int dpi)
{
    if (marker == nullptr)
        return;
    const int width = ScalePixels(kTimeMarkerWidth, dpi);
    const int left = lanes.left + (lanes.right - lanes.left) / 2 - width / 2;
    SetWindowPos(marker, HWND_TOP, left, lanes.top, width, height > 0 ? height : 0, SWP_NOACTIVATE);
    InvalidateRect(marker, nullptr, TRUE);
}

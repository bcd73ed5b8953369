/*
 * Creates a narrow upright bar as a child window and answers its messages so that it stays
 * passive: it paints itself, hands focus back and ignores requests to close. TimeMarkerPlace works
 * out the rectangle, and CreateTimeMarker registers the window class when needed before making the
 * window there.
 */
#include "time_marker.h"

#include "dpi_scale.h"

#include "win32_owners.h"

#include "program.h"

namespace {

LRESULT CALLBACK TimeMarkerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        const APaintDC paint(window);
        RECT client;
        GetClientRect(window, &client);
        const ASelectedObject pen(paint.Get(), GetStockObject(BLACK_PEN));
        const ASelectedObject brush(paint.Get(), GetStockObject(GRAY_BRUSH));
        // The pen draws the edge and the brush fills the inside: at 4 pixels wide, two grey
        // columns stand between two black ones.
        Rectangle(paint.Get(), client.left, client.top, client.right, client.bottom);
        return 0;
    }
    case WM_SETFOCUS:
        // The keys belong to the window that had them.
        if (wParam != 0)
            SetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    // Passed on to the default procedure, this message would destroy the window.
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
    // Makes repeated calls harmless, as registering the same class a second time would fail.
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

RECT TimeMarkerPlace(const RECT& lanes, int height, int dpi)
{
    const int width = ScalePixels(kTimeMarkerWidth, dpi);
    // For lanes from 100 to 900 at 96 DPI the width is 4, so the line runs from 498 to 502. A
    // negative height counts as zero and gives an empty rectangle.
    const int left = lanes.left + (lanes.right - lanes.left) / 2 - width / 2;
    return RECT{left, lanes.top, left + width, lanes.top + (height > 0 ? height : 0)};
}

HWND CreateTimeMarker(HWND parent, const RECT& place)
{
    if (!RegisterTimeMarker())
        return nullptr;
    HWND marker = CreateWindowExA(0, kTimeMarkerClass, "maker", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top, parent, nullptr,
                                  ModuleInstance(), nullptr);
    if (marker != nullptr)
        SetWindowPos(marker, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return marker;
}

/*
 * Creates a topmost popup at the screen's top left with child controls at fixed sizes, all of one
 * window class whose procedure draws nothing. Drawers reach a child through Control by its id, and
 * Pixel reads the screen content back from the same child in its client coordinates. The
 * destructor destroys the popup and with it the children.
 */
#include "strip_test_window.h"

#include "resource_ids.h"

namespace {

LRESULT CALLBACK Silent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // BeginPaint and EndPaint validate the area; without them Windows would keep sending WM_PAINT.
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    // Claims the background as erased, so earlier pixels stay.
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr const char* kClass = "Q24StripTestWindow";

}  // namespace

AStripTestWindow::AStripTestWindow()
{
    WNDCLASSA cls = {};
    cls.lpfnWndProc = Silent;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = kClass;
    // Fails for a second window in the same process, as the class is still registered; that one is
    // then used.
    RegisterClassA(&cls);
    window_ = CreateWindowExA(WS_EX_TOPMOST, kClass, "strip", WS_POPUP | WS_VISIBLE, 0, 0, 1040, 260, nullptr,
                              nullptr, cls.hInstance, nullptr);
    if (window_ == nullptr)
        return;
    Child(IDC_METER_BRIDGE, 0, 0, 1027, 146);
    Child(IDC_CLOCK, 300, 150, 247, 42);
    Child(IDC_TRANSPORT_NAME, 0, 150, 108, 28);
    Child(IDC_DISK_BAR, 600, 150, 63, 13);
    Child(IDC_CACHE_BAR, 600, 170, 63, 13);
    Child(IDC_TX_BAR, 700, 150, 37, 13);
    Child(IDC_RX_BAR, 700, 170, 37, 13);
    Child(IDC_COLUMN_ICONS, 800, 150, 42, 23);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
}

AStripTestWindow::~AStripTestWindow()
{
    if (window_ != nullptr)
        DestroyWindow(window_);
}

void AStripTestWindow::Child(int id, int x, int y, int width, int height)
{
    CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, x, y, width, height, window_,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

COLORREF AStripTestWindow::Pixel(int id, int x, int y) const
{
    HWND control = Control(id);
    HDC dc = GetDC(control);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(control, dc);
    return c;
}

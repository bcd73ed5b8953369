// A message hook that an end-to-end driver puts on the program's window
// thread to move the window to another DPI, as Windows does when a window
// is dragged onto a monitor of another scale. Wine 8 has one DPI for every
// monitor and never sends WM_DPICHANGED itself; its lParam points to a
// rectangle, which a message from another process cannot carry. So the
// driver posts kDpiMoveMessageName (wParam: the new DPI, lParam: the DPI
// the window is at) and this hook, running inside the program, sends what
// Windows sends for a per-monitor aware window: WM_GETDPISCALEDSIZE, then
// WM_DPICHANGED with the suggested rectangle (the window's own size scaled
// by new / old, or the size the window answered, at its top-left corner).

#include "e2e/dpi_move_hook_win32.h"

#include <windows.h>

// Windows 10 1703's, which the headers give only to builds for it.
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace {

UINT DpiMoveMessage()
{
    static const UINT message = RegisterWindowMessageA(kDpiMoveMessageName);
    return message;
}

void MoveToDpi(HWND window, int newDpi, int oldDpi)
{
    RECT frame = {};
    if (newDpi <= 0 || oldDpi <= 0 || !GetWindowRect(window, &frame))
        return;
    SIZE size = {MulDiv(frame.right - frame.left, newDpi, oldDpi), MulDiv(frame.bottom - frame.top, newDpi, oldDpi)};
    SIZE asked = size;
    if (SendMessageA(window, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(newDpi), reinterpret_cast<LPARAM>(&asked)) &&
        asked.cx > 0 && asked.cy > 0)
        size = asked;
    RECT suggested = {frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), reinterpret_cast<LPARAM>(&suggested));
    SetPropA(window, kDpiMovedPropertyName, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(newDpi)));
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK DpiMoveHook(int code, WPARAM removing, LPARAM lParam)
{
    MSG* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && removing == PM_REMOVE && message != nullptr && message->message == DpiMoveMessage()) {
        const HWND window = message->hwnd;
        const int newDpi = static_cast<int>(message->wParam);
        const int oldDpi = static_cast<int>(message->lParam);
        message->message = WM_NULL;  // the program never sees the request itself
        MoveToDpi(window, newDpi, oldDpi);
    }
    return CallNextHookEx(nullptr, code, removing, lParam);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

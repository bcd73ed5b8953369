// The peer the program's figures are read beside: a bare Win32 window from
// the same compiler and the same Wine, as big as the program's on its
// screen, that paints a light grey client with one line of black text (as
// the program's project name stands) and otherwise only waits for
// messages. Whatever it costs at rest, in memory and until
// its first pixels is what any window costs here.
//
//   started by program_figures.exe (bench/e2e/program_figures.sh)

#include <windows.h>

namespace {

constexpr const char* kClass = "BareWindow";
constexpr const char* kText = "Demo Session";
// Where the text stands in the client: program_figures reads it there.
constexpr int kTextLeft = 20;
constexpr int kTextTop = 20;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(192, 192, 192));
        TextOutA(dc, kTextLeft, kTextTop, kText, lstrlenA(kText));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSEXA cls = {};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &Procedure;
    cls.hInstance = instance;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.lpszClassName = kClass;
    if (RegisterClassExA(&cls) == 0)
        return 1;
    HWND window = CreateWindowExA(0, kClass, "Bare Window", WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                  instance, nullptr);
    if (window == nullptr)
        return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

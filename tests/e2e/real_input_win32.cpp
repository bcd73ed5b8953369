#include "e2e/real_input_win32.h"

#include "e2e/wait_win32.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsExtended(WORD vk)
{
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_DIVIDE:
        return true;
    default:
        return false;
    }
}

INPUT KeyInput(WORD vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

void SendKeyEvent(WORD vk, bool up)
{
    INPUT input = KeyInput(vk, up);
    SendInput(1, &input, sizeof input);
}

constexpr DWORD kFrontTimeoutMs = 5000;

// Whether a key sent now reaches window. A key goes to the keyboard focus
// of the foreground thread as it stands when the key is sent, and to the
// active window as a system key when nothing has the focus. The system
// makes a window the foreground one at once, but its thread takes the
// activation and moves the focus into it only when it gets to it; until
// then keys go where the focus was, such as a dialog just hidden on its
// way out, or to no window's focus at all.
bool TakesKeys(HWND window)
{
    if (GetForegroundWindow() != window)
        return false;
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return false;
    return info.hwndActive == window && info.hwndFocus != nullptr &&
           (info.hwndFocus == window || IsChild(window, info.hwndFocus));
}

}  // namespace

bool BringToFront(HWND window)
{
    return WaitUntil(
        [&] {
            if (TakesKeys(window))
                return true;
            if (GetForegroundWindow() != window)
                SetForegroundWindow(window);
            return false;
        },
        kFrontTimeoutMs);
}

void KeyDown(WORD vk)
{
    SendKeyEvent(vk, false);
}

void KeyUp(WORD vk)
{
    SendKeyEvent(vk, true);
}

void PressKey(WORD vk, std::initializer_list<WORD> modifiers)
{
    for (WORD m : modifiers)
        KeyDown(m);
    KeyDown(vk);
    KeyUp(vk);
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m)
        KeyUp(*m);
}

bool TypeText(const std::string& text)
{
    struct AStroke {
        WORD vk;
        bool shift;
    };
    std::vector<AStroke> strokes;
    for (char c : text) {
        const SHORT key = VkKeyScanA(c);
        // High byte: the modifiers the layout needs (1 Shift, 2 Ctrl, 4 Alt).
        if (key == -1 || (HIBYTE(key) & ~1) != 0)
            return false;
        strokes.push_back({LOBYTE(key), (HIBYTE(key) & 1) != 0});
    }
    for (const AStroke& s : strokes) {
        if (s.shift)
            PressKey(s.vk, {VK_SHIFT});
        else
            PressKey(s.vk);
    }
    return true;
}

void TypeCharacters(const std::wstring& text)
{
    for (const wchar_t unit : text) {
        INPUT strokes[2] = {};
        for (int i = 0; i < 2; ++i) {
            strokes[i].type = INPUT_KEYBOARD;
            strokes[i].ki.wScan = static_cast<WORD>(unit);
            strokes[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, strokes, sizeof strokes[0]);
    }
}

namespace {

// A mouse event at a screen point. The place goes with every event: input
// is processed later than it is sent, so a cursor set apart from the
// buttons could already have moved on.
INPUT MouseInput(POINT screen, DWORD buttons)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = buttons | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

void SendMouse(POINT screen, std::initializer_list<DWORD> buttons)
{
    std::vector<INPUT> inputs;
    for (DWORD b : buttons)
        inputs.push_back(MouseInput(screen, b));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void ClickAt(POINT screen)
{
    SendMouse(screen, {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
}

void DoubleClickAt(POINT screen)
{
    SendMouse(screen, {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
}

void RightClickAt(POINT screen)
{
    SendMouse(screen, {0, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP});
}

void MoveTo(POINT screen)
{
    SendMouse(screen, {0});
}

void TurnWheel(int delta)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = static_cast<DWORD>(delta);
    SendInput(1, &input, sizeof input);
}

void DragAt(POINT from, POINT to, WORD heldKey)
{
    std::vector<INPUT> inputs;
    POINT cursor = {};
    GetCursorPos(&cursor);
    if (heldKey == 0 || cursor.x != from.x || cursor.y != from.y)
        inputs.push_back(MouseInput(from, 0));
    if (heldKey != 0)
        inputs.push_back(KeyInput(heldKey, false));
    // With a key held, the press where the pointer stands: a move with it
    // would let the key go first (see the header). Without one the press
    // carries its point: under Wine a press of its own may still find the
    // pointer where the last gesture left it.
    INPUT press = MouseInput(from, MOUSEEVENTF_LEFTDOWN);
    if (heldKey != 0) {
        press = {};
        press.type = INPUT_MOUSE;
        press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    }
    inputs.push_back(press);
    const LONG steps = std::max<LONG>(2, std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 8);
    for (LONG i = 1; i <= steps; ++i)
        inputs.push_back(MouseInput(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, 0));
    inputs.push_back(MouseInput(to, MOUSEEVENTF_LEFTUP));
    if (heldKey != 0)
        inputs.push_back(KeyInput(heldKey, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void ClickControl(HWND window, int id)
{
    RECT r = {};
    GetWindowRect(GetDlgItem(window, id), &r);
    ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

std::vector<std::string> LogEntries(const std::string& answer)
{
    std::vector<std::string> entries;
    size_t at = answer.find(" | ");
    while (at != std::string::npos) {
        const size_t next = answer.find(" | ", at + 3);
        entries.push_back(answer.substr(at + 3, next == std::string::npos ? std::string::npos : next - at - 3));
        at = next;
    }
    return entries;
}

std::vector<AFunctionSent> FunctionsIn(const std::vector<std::string>& entries)
{
    std::vector<AFunctionSent> functions;
    for (const std::string& e : entries) {
        const size_t at = e.find("RemoteFunction class=4 ");
        AFunctionSent f;
        if (at != std::string::npos && std::sscanf(e.c_str() + at, "RemoteFunction class=4 code=%u argument=%u", &f.code,
                                                   &f.argument) == 2)
            functions.push_back(f);
    }
    return functions;
}

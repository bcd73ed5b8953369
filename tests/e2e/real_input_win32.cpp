#include "e2e/real_input_win32.h"

#include <cstdio>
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

void SendKeyEvent(WORD vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &input, sizeof input);
}

}  // namespace

bool BringToFront(HWND window)
{
    for (int i = 0; i < 100; ++i) {
        if (GetForegroundWindow() == window)
            return true;
        SetForegroundWindow(window);
        Sleep(20);
    }
    return GetForegroundWindow() == window;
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

void ClickAt(POINT screen)
{
    // The place goes with the events: input is processed later than it is
    // sent, so a cursor set apart from them could already have moved on.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(screen.x, 65535, width - 1);
        input.mi.dy = MulDiv(screen.y, 65535, height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, inputs, sizeof inputs[0]);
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

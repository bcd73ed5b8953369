#pragma once
// Real input events for the program under test: keys and mouse clicks made
// with SendInput, so they pass through the system's input queue and key
// state like typed ones (Ctrl and Shift are really held), and the
// simulator's request log read back as entries.

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

// Makes window the foreground window (bounded wait); false when it is not.
bool BringToFront(HWND window);

// Presses and releases vk while the modifiers are held (pressed in order,
// released in reverse). The scan code goes with every event.
void PressKey(WORD vk, std::initializer_list<WORD> modifiers = {});
void KeyDown(WORD vk);
void KeyUp(WORD vk);

// A left click at a screen point.
void ClickAt(POINT screen);
// A left click at the centre of a control of window.
void ClickControl(HWND window, int id);

// The request log entries of a simulator control answer "ok N | e | e".
std::vector<std::string> LogEntries(const std::string& answer);

struct AFunctionSent {
    unsigned code = 0;
    unsigned argument = 0;
};
inline bool operator==(const AFunctionSent& a, const AFunctionSent& b)
{
    return a.code == b.code && a.argument == b.argument;
}
// The RemoteFunction entries among log entries, in order.
std::vector<AFunctionSent> FunctionsIn(const std::vector<std::string>& entries);

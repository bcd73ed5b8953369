#pragma once
// Real input events for the program under test: keys and mouse clicks made
// with SendInput, so they pass through the system's input queue and key
// state like typed ones (Ctrl and Shift are really held), and the
// simulator's request log read back as entries.

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

// Makes window the foreground window and waits (bounded) until its thread
// has taken the activation and the keyboard focus is in it, so that keys
// sent next reach it; false when that did not come (as for a window in
// which nothing can take the focus).
bool BringToFront(HWND window);

// Presses and releases vk while the modifiers are held (pressed in order,
// released in reverse). The scan code goes with every event.
void PressKey(WORD vk, std::initializer_list<WORD> modifiers = {});
void KeyDown(WORD vk);
void KeyUp(WORD vk);
// Types text into whatever has the keyboard focus: each character by the
// key that makes it in the keyboard layout (VkKeyScan), with Shift held
// where the layout wants it, so the program translates the keys into its
// characters itself. False (nothing typed) when a character has no key.
bool TypeText(const std::string& text);
// Types characters that no key of the layout makes (any script), each as
// the system's character packet, as an input method hands them on.
void TypeCharacters(const std::wstring& text);

// Mouse buttons at screen points, each gesture sent as one batch so that
// nothing comes between its events.
void ClickAt(POINT screen);
// Two left clicks at the same point, in the double-click time.
void DoubleClickAt(POINT screen);
void RightClickAt(POINT screen);
// The pointer to a screen point, no button.
void MoveTo(POINT screen);
// The wheel turned by delta (120 a notch, up positive) where the pointer
// stands, without a move (which under Wine would let a held key go).
void TurnWheel(int delta);
// Left button pressed at from, moved towards to in steps of about 8 pixels
// and released at to. heldKey (a modifier such as VK_CONTROL), when given,
// goes down just before the button and up after it. Under Wine every
// pointer move lets such a key go: the move is an X pointer warp, and on
// the crossing event that follows Wine takes the modifiers' state back
// from the X server, which never saw a key sent here. So with a key held
// the button goes down where the pointer stands, without a move of its own;
// for a modifier to hold, move the pointer to from beforehand (MoveTo) and
// wait for the program to have handled that. Without one the press carries
// from.
void DragAt(POINT from, POINT to, WORD heldKey = 0);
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

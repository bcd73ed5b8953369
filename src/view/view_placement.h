#pragma once
// The ruler and the lanes take the place of a placeholder control of the
// main window: a sibling window over its client area, the placeholder
// hidden so that it never paints over them.

#include <windows.h>

// The window's owner object sits in the class's extra bytes: the user data
// of a window is where the message loop looks for a dialog controller.
inline constexpr int kOwnerSlot = 0;

// The placeholder's client area in its parent's client coordinates; hides
// the placeholder.
inline RECT PlaceOver(HWND placeholder)
{
    RECT r = {};
    GetClientRect(placeholder, &r);
    MapWindowPoints(placeholder, GetParent(placeholder), reinterpret_cast<POINT*>(&r), 2);
    ShowWindow(placeholder, SW_HIDE);
    return r;
}

#pragma once
// Base of the view models that fill a window from the program's data.

#include <windows.h>

class AView {
public:
    virtual ~AView() = default;
    virtual void Attach(HWND window)
    {
        Update(window, false);
        Ready(window);
    }
    virtual void Refresh(HWND window) { Update(window, true); }
    virtual bool Ready(HWND) { return true; }
    virtual void Update(HWND window, bool full) = 0;
};

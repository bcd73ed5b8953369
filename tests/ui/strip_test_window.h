#pragma once
// A window with the main window's strip and bridge controls (by their ids)
// at sizes that show the bridge picture whole, painting nothing itself: what
// is read back from it is what the drawers put there.

#include <windows.h>

class AStripTestWindow {
public:
    AStripTestWindow();
    ~AStripTestWindow();
    AStripTestWindow(const AStripTestWindow&) = delete;
    AStripTestWindow& operator=(const AStripTestWindow&) = delete;

    HWND Window() const { return window_; }
    HWND Control(int id) const { return GetDlgItem(window_, id); }
    COLORREF Pixel(int id, int x, int y) const;

private:
    void Child(int id, int x, int y, int width, int height);

    HWND window_ = nullptr;
};

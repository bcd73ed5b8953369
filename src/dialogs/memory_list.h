#pragma once
// The memory list of "Goto" and "AutoLocator Memory": its tab stops, its
// lines and its colours.

#include "win32_owners.h"

#include <windows.h>

#include <string>
#include <vector>

class AMemoryList {
public:
    // Sets the tab stops of the dialog's list.
    explicit AMemoryList(HWND dialog);

    // Replaces every line (in the given order) and selects one (-1: none).
    void Fill(const std::vector<std::string>& lines, int selection);
    int Selection() const;
    std::string Line(int index) const;
    HWND Handle() const { return list_; }
    // Black text on the list's grey; the brush for the colour message.
    INT_PTR Colour(HDC dc);

private:
    HWND list_;
    ABrush background_;
};

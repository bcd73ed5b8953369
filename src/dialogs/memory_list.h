#pragma once
// The memory list of "Goto" and "AutoLocator Memory": its tab stops, its
// lines and its colours.

#include "win32_owners.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

// What the dialog answers to its list's key and character messages
// (WM_VKEYTOITEM, WM_CHARTOITEM): handled, or the list's own handling.
inline constexpr INT_PTR kListKeyHandled = -2;
inline constexpr INT_PTR kListKeyDefault = -1;

// The answer to WM_CHARTOITEM. The character a dialog's own key types
// follows that key into the list; it is taken, so that the list does not
// move its selection by it after the key has acted on the selected line.
INT_PTR ListCharAnswer(WPARAM wParam, std::string_view dialogKeys);

class AMemoryList {
public:
    // Sets the tab stops of the dialog's list.
    explicit AMemoryList(HWND dialog);

    // Replaces every line (in the given order) and selects one (-1: none).
    // A name too long for its column is shown cut (ListedLine); the lines
    // read back are the ones shown.
    void Fill(const std::vector<std::string>& lines, int selection);
    int Selection() const;
    std::string Line(int index) const;
    HWND Handle() const { return list_; }
    // Black text on the list's grey; the brush for the colour message.
    INT_PTR Colour(HDC dc);

private:
    HWND dialog_;
    HWND list_;
    ABrush background_;
};

#pragma once
// What the program shows, read back from the screen: pieces of it as
// pixel pictures, and the pictures a driver renders itself to hold them
// against (a text in a font and colour on black, as the program's painted
// controls draw it).

#include "win32_owners.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A piece of the screen as 0x00BBGGRR values, row by row.
struct APicture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<size_t>(y * width + x)] : CLR_INVALID;
    }
    int Count(COLORREF colour) const;
};

RECT ScreenRectOf(HWND control);
APicture Grab(const RECT& screen);
// The screen where a control is (what covers it included).
APicture ShotOf(HWND control);

// What `draw` makes on a surface like the screen's of `size`: the picture
// the screen shows where a window draws the same.
APicture Drawn(SIZE size, const std::function<void(HDC)>& draw);

// A font of `points` at the screen's resolution.
AFont MakePointFont(const char* face, int points, int weight);
// What a black control `size` shows with `text` in `font` and `colour`:
// at (x, y), or centred the way the clock centres it when centre is set.
APicture Render(SIZE size, HFONT font, const std::string& text, COLORREF colour, int x, int y, bool centre);

// Pixels that differ inside the control, leaving out `margin` pixels at
// its edges (the template's frame static draws its black line there).
int Differences(const APicture& shown, const APicture& expected, int margin);
// Pixels where one picture has `colour` and the other not: the pixels of a
// text, whatever is drawn around it in other colours.
int ColourDifferences(const APicture& shown, const APicture& expected, COLORREF colour);

// A position in samples as the clock shows it for the demo project (25 fps
// at 48 kHz, absolute).
std::string Timecode(uint64_t position);

#pragma once
// Whether a text is shown whole, read from the screen: every pixel of its
// ink that the font draws is there, inside its control. The text is drawn
// here in the same font on a surface large enough for it and its ink
// pixels counted; a text cut at an edge of its control, broken onto a line
// the control cannot show, or drawn in another size or face shows another
// count. Only the ink colour is counted, so backgrounds and frames in other
// colours do not matter, and neither does where in its control the text
// stands.

#include "e2e/screen_picture_win32.h"

#include <windows.h>

#include <string>

// The ink pixels `text` has in `font` (DrawText, left-aligned, tabs
// expanded; several lines where it has line breaks; with prefixes, "&"
// underlines the next character as controls show their mnemonics).
int InkPixels(const std::string& text, HFONT font, COLORREF ink, bool prefixes = false);

// The ink pixels of a picture and the box around them (empty when none).
struct AInk {
    int count = 0;
    RECT box = {0, 0, 0, 0};
};
AInk InkIn(const APicture& picture, COLORREF ink, int margin = 0);

// True when the screen inside `area`, leaving out `margin` pixels at its
// edges, shows exactly the ink of `text` in `font`; why says what was seen.
bool ShowsWhole(const RECT& area, int margin, const std::string& text, HFONT font, COLORREF ink, std::string& why,
                bool prefixes = false);

// A font of `points` at `dpi`, as a program makes it for that DPI.
AFont MakeFontAtDpi(const char* face, int points, int weight, int dpi);

/*
 * Draws a text off screen and counts the pixels that have the ink colour, then grabs an area of
 * the screen and counts that colour there; the text passes when both counts agree. The font has to
 * be the one the control uses, made for the same DPI, or the two counts measure different glyphs.
 */
#include "e2e/whole_text_win32.h"

#include "win32_owners.h"

#include <algorithm>

int InkPixels(const std::string& text, HFONT font, COLORREF ink, bool prefixes)
{
    const UINT kFormat = DT_LEFT | DT_TOP | DT_EXPANDTABS | (prefixes ? 0 : DT_NOPREFIX);
    RECT extent = {0, 0, 0, 0};
    {
        const AWindowDC screen(nullptr);
        const ASelectedObject face(screen.Get(), font);
        // DT_CALCRECT only measures: it grows the extent and draws nothing. It shares kFormat with
        // the drawing below, so tabs, prefixes and line breaks take the same room in both.
        DrawTextA(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent, kFormat | DT_CALCRECT);
    }
    // Room on every side for the overhang of italic or bold glyphs.
    const int pad = 16;
    const SIZE size = {extent.right + 2 * pad, extent.bottom + 2 * pad};
    // A background no ink colour here is.
    const COLORREF paper = ink == RGB(255, 0, 255) ? RGB(0, 255, 0) : RGB(255, 0, 255);
    const APicture drawn = Drawn(size, [&](HDC dc) {
        const ASelectedObject face(dc, font);
        RECT all = {0, 0, size.cx, size.cy};
        const ABrush brush(CreateSolidBrush(paper));
        FillRect(dc, &all, brush.Get());
        SetTextColor(dc, ink);
        SetBkMode(dc, TRANSPARENT);
        RECT box = {pad, pad, size.cx - pad, size.cy - pad};
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, kFormat);
    });
    return drawn.Count(ink);
}

AInk InkIn(const APicture& picture, COLORREF ink, int margin)
{
    AInk found;
    // Starts inside out, so the first ink pixel sets all four edges.
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = margin; y < picture.height - margin; ++y)
        for (int x = margin; x < picture.width - margin; ++x)
            if (picture.At(x, y) == ink) {
                ++found.count;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // A RECT's right and bottom are exclusive: a single pixel at (5,7) gives {5, 7, 6, 8}.
    if (found.count > 0)
        found.box = RECT{left, top, right + 1, bottom + 1};
    return found;
}

bool ShowsWhole(const RECT& area, int margin, const std::string& text, HFONT font, COLORREF ink, std::string& why,
                bool prefixes)
{
    const int expected = InkPixels(text, font, ink, prefixes);
    const APicture shown = Grab(area);
    const AInk seen = InkIn(shown, ink, margin);
    why = "\"" + text + "\": " + std::to_string(seen.count) + " of " + std::to_string(expected) +
          " ink pixels shown in " + std::to_string(shown.width) + " x " + std::to_string(shown.height) +
          (seen.count > 0 ? ", ink from (" + std::to_string(seen.box.left) + "," + std::to_string(seen.box.top) +
                                ") to (" + std::to_string(seen.box.right) + "," + std::to_string(seen.box.bottom) + ")"
                          : std::string());
    // Without expected > 0, a text that has no ink would pass on a blank area as 0 == 0.
    return expected > 0 && shown.width > 0 && seen.count == expected;
}

AFont MakeFontAtDpi(const char* face, int points, int weight, int dpi)
{
    LOGFONTA font = {};
    // Negative asks for the character height without internal leading: 9 points are -12 at 96 dpi
    // and -18 at 144.
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = weight;
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return AFont(CreateFontIndirectA(&font));
}

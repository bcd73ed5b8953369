/*
 * Holds pictures from two sources in one form: pixels read from the screen, and pixels drawn into
 * a memory bitmap compatible with it. Both pass through PictureOf, so they share row order and
 * colour format and can be compared value by value. The comparisons walk the shown picture and
 * look up the same place in the expected one.
 */
#include "e2e/screen_picture_win32.h"

#include "e2e/program_process_win32.h"
#include "win32_owners.h"

#include <cstdio>
#include <utility>

int APicture::Count(COLORREF colour) const
{
    int n = 0;
    for (COLORREF c : pixels)
        n += c == colour ? 1 : 0;
    return n;
}

RECT ScreenRectOf(HWND control)
{
    RECT r = {};
    GetWindowRect(control, &r);
    return r;
}

namespace {

// Pixels read row by row, or none when they could not be read.
APicture PictureOf(std::vector<COLORREF> pixels, int width, int height)
{
    APicture picture;
    picture.pixels = std::move(pixels);
    // A failed read keeps the size 0 x 0, so that At answers CLR_INVALID instead of indexing an
    // empty vector.
    if (!picture.pixels.empty()) {
        picture.width = width;
        picture.height = height;
    }
    return picture;
}

}  // namespace

APicture Grab(const RECT& r)
{
    return PictureOf(ScreenPixels(r), r.right - r.left, r.bottom - r.top);
}

APicture ShotOf(HWND control)
{
    return Grab(ScreenRectOf(control));
}

AFont MakePointFont(const char* face, int points, int weight)
{
    const int dpi = GetDeviceCaps(AWindowDC(nullptr).Get(), LOGPIXELSY);
    LOGFONTA font = {};
    // A negative height asks for the character height without internal leading, which is what a
    // point size means. At 96 dpi 10 points give -13.
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = weight;
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return AFont(CreateFontIndirectA(&font));
}

APicture Drawn(SIZE size, const std::function<void(HDC)>& draw)
{
    if (size.cx <= 0 || size.cy <= 0)
        return {};
    const AWindowDC screen(nullptr);
    const AMemoryDC memory(CreateCompatibleDC(screen.Get()));
    const ABitmap bitmap(CreateCompatibleBitmap(screen.Get(), size.cx, size.cy));
    {
        // The bitmap must leave the DC before BitmapPixels reads it, hence the inner scope.
        const ASelectedObject into(memory.Get(), bitmap.Get());
        draw(memory.Get());
    }
    return PictureOf(BitmapPixels(memory.Get(), bitmap.Get(), size.cx, size.cy), size.cx, size.cy);
}

APicture Render(SIZE size, HFONT font, const std::string& text, COLORREF colour, int x, int y, bool centre)
{
    return Drawn(size, [&](HDC dc) {
        const ASelectedObject face(dc, font);
        RECT all = {0, 0, size.cx, size.cy};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetTextColor(dc, colour);
        SetBkColor(dc, RGB(0, 0, 0));
        SIZE measured = {};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &measured);
        RECT box = {x, y, x + measured.cx, y + measured.cy};
        if (centre) {
            // The font's lowest five rows are cut off; the rest is centred.
            const int height = measured.cy - 5;
            // DrawTextA clips to this box, so its reduced height is what cuts the rows off. Text
            // measuring 120 x 28 in a 200 x 40 control gets left 40, top 8 and bottom 31.
            box.left = (size.cx - measured.cx) / 2;
            box.top = (size.cy - height) / 2;
            box.right = box.left + measured.cx;
            box.bottom = box.top + height;
        }
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    });
}

int Differences(const APicture& shown, const APicture& expected, int margin)
{
    int n = 0;
    for (int y = margin; y < shown.height - margin; ++y)
        for (int x = margin; x < shown.width - margin; ++x)
            n += shown.At(x, y) != expected.At(x, y) ? 1 : 0;
    return n;
}

int ColourDifferences(const APicture& shown, const APicture& expected, COLORREF colour)
{
    int n = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            n += (shown.At(x, y) == colour) != (expected.At(x, y) == colour) ? 1 : 0;
    return n;
}

std::string Timecode(uint64_t position)
{
    const uint64_t seconds = position / 48000;
    // Multiplying before dividing keeps the fraction, and the frame is rounded down. Position
    // 60000 is 1 s and 12000 samples, which is 6.25 frames, so the text is 00:00:01:06.
    const uint64_t frames = position % 48000 * 25 / 48000;
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60),
                  static_cast<unsigned>(frames));
    return text;
}

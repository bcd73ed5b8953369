#pragma once
// The pictures every owner-drawn part composes in before one copy to the
// screen, and the few drawing steps they share, in the plans' colours and
// rectangles.

#include "picture_types.h"
#include "win32_owners.h"

#include <windows.h>

#include <optional>

inline COLORREF ColourRef(ARgb c)
{
    return RGB(c.r, c.g, c.b);
}

inline RECT ToRect(const ARect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

// A memory picture of a fixed size with its own DC.
class AOffscreen {
public:
    AOffscreen() = default;
    AOffscreen(const AOffscreen&) = delete;
    AOffscreen& operator=(const AOffscreen&) = delete;

    // A picture compatible with `like` (a window's DC); false when the
    // system refuses one, and the picture is then empty.
    bool Create(HDC like, int width, int height);
    HDC Dc() const { return dc_.Get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    explicit operator bool() const { return selected_.has_value(); }
    // The whole picture onto `target` at (x, y).
    void CopyTo(HDC target, int x, int y) const;

private:
    // Destroyed in reverse: the bitmap leaves the DC, the DC goes, then the
    // bitmap.
    ABitmap bitmap_;
    AMemoryDC dc_;
    std::optional<ASelectedObject> selected_;
    int width_ = 0, height_ = 0;
};

// What an owner-drawn control shows, composed at its client size and copied
// onto it in one transfer when the picture goes.
class AControlPicture {
public:
    explicit AControlPicture(HWND control);
    ~AControlPicture();
    AControlPicture(const AControlPicture&) = delete;
    AControlPicture& operator=(const AControlPicture&) = delete;

    // False when the control has no DC or no picture could be made: draw
    // nothing then.
    explicit operator bool() const { return static_cast<bool>(picture_); }
    HDC Dc() const { return picture_.Dc(); }
    int Width() const { return picture_.Width(); }
    int Height() const { return picture_.Height(); }

private:
    AWindowDC dc_;
    AOffscreen picture_;
};

// A solid fill without making a brush (the DC's own brush takes the colour).
void FillSolid(HDC dc, const ARect& r, ARgb colour);
// A gradient across the rectangle: from `first` at the top (vertical) or at
// the left edge to `last` at the bottom or the right edge.
void FillGradient(HDC dc, const ARect& r, ARgb first, ARgb last, bool vertical);
// Pixel height of a font of `points` in a window at `dpi` (negative:
// character height), and a font of that size.
int FontHeight(int points, int dpi);
HFONT MakeFont(const char* face, int points, int weight, int dpi);

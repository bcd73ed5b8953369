/*
 * Lets drawing happen in memory and reach a window in a single copy. Create pairs a bitmap with a
 * DC, FillSolid and FillGradient draw into whichever DC they are given, and CopyTo transfers the
 * result. AControlPicture ties this to a scope: it makes the picture on construction and copies it
 * on destruction.
 */
#include "offscreen.h"

#include "dpi_scale.h"

bool AOffscreen::Create(HDC like, int width, int height)
{
    // The bitmap has to leave the DC first, since GDI does not delete a bitmap that is still
    // selected.
    selected_.reset();
    dc_.Reset();
    bitmap_.Reset();
    width_ = height_ = 0;
    if (like == nullptr || width <= 0 || height <= 0)
        return false;
    // Made from the given DC, not from the new memory DC, whose initial bitmap is monochrome and
    // would give a monochrome picture.
    bitmap_.Reset(CreateCompatibleBitmap(like, width, height));
    dc_.Reset(CreateCompatibleDC(like));
    if (!bitmap_ || !dc_) {
        dc_.Reset();
        bitmap_.Reset();
        return false;
    }
    selected_.emplace(dc_.Get(), bitmap_.Get());
    width_ = width;
    height_ = height;
    return true;
}

void AOffscreen::CopyTo(HDC target, int x, int y) const
{
    if (selected_.has_value() && target != nullptr)
        BitBlt(target, x, y, width_, height_, dc_.Get(), 0, 0, SRCCOPY);
}

AControlPicture::AControlPicture(HWND control) : dc_(control)
{
    RECT client = {};
    if (dc_ && GetClientRect(control, &client))
        picture_.Create(dc_.Get(), client.right, client.bottom);
}

AControlPicture::~AControlPicture()
{
    picture_.CopyTo(dc_.Get(), 0, 0);
}

void FillSolid(HDC dc, const ARect& r, ARgb colour)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const RECT rect = ToRect(r);
    SetDCBrushColor(dc, ColourRef(colour));
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void FillGradient(HDC dc, const ARect& r, ARgb first, ARgb last, bool vertical)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    TRIVERTEX corners[2] = {};
    corners[0].x = r.left;
    corners[0].y = r.top;
    // Vertex colours have 16 bits a channel, so 255 becomes 65280.
    corners[0].Red = static_cast<COLOR16>(first.r << 8);
    corners[0].Green = static_cast<COLOR16>(first.g << 8);
    corners[0].Blue = static_cast<COLOR16>(first.b << 8);
    corners[1].x = r.right;
    corners[1].y = r.bottom;
    corners[1].Red = static_cast<COLOR16>(last.r << 8);
    corners[1].Green = static_cast<COLOR16>(last.g << 8);
    corners[1].Blue = static_cast<COLOR16>(last.b << 8);
    GRADIENT_RECT span = {0, 1};
    GradientFill(dc, corners, 2, &span, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

int FontHeight(int points, int dpi)
{
    return -PointsToPixels(points, dpi);
}

HFONT MakeFont(const char* face, int points, int weight, int dpi)
{
    LOGFONTA font = {};
    font.lfHeight = FontHeight(points, dpi);
    font.lfWeight = weight;
    // Cuts a longer face name to 31 characters and the terminating null.
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

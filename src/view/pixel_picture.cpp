/*
 * Makes a bitmap whose memory GDI and the caller can both draw into.
 */
#include "pixel_picture.h"

ABitmap MakePixelPicture(HDC screen, int32_t width, int32_t height, APixelRows* pixels)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative height puts row 0 at the top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ABitmap picture(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The bitmap owns this memory, so the rows die with it.
    if (pixels != nullptr)
        *pixels = picture ? APixelRows{static_cast<uint32_t*>(bits), width, height} : APixelRows{};
    return picture;
}

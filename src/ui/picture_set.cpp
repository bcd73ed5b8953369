#include "picture_set.h"

#include "dpi_scale.h"
#include "picture_reduce.h"
#include "program.h"
#include "resource_ids.h"

namespace {

// The width and height a bitmap resource was drawn at, read from its
// header without making a bitmap of it.
SIZE ResourceBitmapSize(int id)
{
    HINSTANCE module = ModuleInstance();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (found == nullptr || SizeofResource(module, found) < sizeof(BITMAPINFOHEADER))
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* header = loaded ? static_cast<const BITMAPINFOHEADER*>(LockResource(loaded)) : nullptr;
    if (header == nullptr)
        return {};
    return {header->biWidth, header->biHeight < 0 ? -header->biHeight : header->biHeight};
}

// The header of 24-bit top-down rows of `size`.
BITMAPINFO RowsHeader(SIZE size)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A 24-bit top-down section of `size` and where its rows are.
ABitmap Section(HDC dc, SIZE size, APictureRows& rows)
{
    const BITMAPINFO info = RowsHeader(size);
    void* bits = nullptr;
    ABitmap section(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    rows = {static_cast<uint8_t*>(bits), size.cx, size.cy, (size.cx * 3 + 3) & ~3};
    if (bits == nullptr)
        section.Reset();
    return section;
}

// The pixels of `picture` in a section of the same size, to read from.
ABitmap ReadablePixels(HDC dc, HBITMAP picture, SIZE size, APictureRows& rows)
{
    ABitmap copy = Section(dc, size, rows);
    if (!copy)
        return copy;
    BITMAPINFO info = RowsHeader(size);
    if (GetDIBits(dc, picture, 0, static_cast<UINT>(size.cy), rows.bits, &info, DIB_RGB_COLORS) == 0)
        copy.Reset();
    return copy;
}

}  // namespace

int PictureSetId(int id, int percent)
{
    if (percent >= 200)
        return id + IDB_SET_200_OFFSET;
    if (percent >= 150)
        return id + IDB_SET_150_OFFSET;
    return id;
}

SIZE PictureSizeAt(int id, int dpi)
{
    const SIZE drawn = ResourceBitmapSize(id);
    return {ScalePixels(drawn.cx, dpi), ScalePixels(drawn.cy, dpi)};
}

ABitmap LoadPicture(int id, int dpi, APictureResize resize)
{
    const int set = NearestPictureScale(dpi);
    ABitmap picture(static_cast<HBITMAP>(
        LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(PictureSetId(id, set)), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!picture)
        return picture;
    const SIZE wanted = PictureSizeAt(id, dpi);
    const SIZE drawn = ResourceBitmapSize(PictureSetId(id, set));
    if (wanted.cx <= 0 || wanted.cy <= 0 || (wanted.cx == drawn.cx && wanted.cy == drawn.cy))
        return picture;
    // No set for this scale: the next larger one brought to the exact size.
    AWindowDC screen(nullptr);
    if (!screen)
        return picture;
    APictureRows source;
    APictureRows target;
    const ABitmap pixels = ReadablePixels(screen.Get(), picture.Get(), drawn, source);
    ABitmap exact = Section(screen.Get(), wanted, target);
    if (!pixels || !exact)
        return picture;
    if (resize == APictureResize::kNearest)
        ReduceToNearest(source, target);
    else
        ReduceByArea(source, target);
    GdiFlush();
    return exact;
}

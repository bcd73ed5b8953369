// The picture loader against the program's own resources: the set for a
// DPI, the exact size between the sets, and colours that survive.

#include "picture_set.h"
#include "resource_ids.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SIZE SizeOf(const ABitmap& picture)
{
    BITMAP info = {};
    if (!picture || GetObjectA(picture.Get(), sizeof info, &info) == 0)
        return {};
    return {info.bmWidth, info.bmHeight};
}

// The picture's pixels as 0x00RRGGBB, top row first.
std::vector<uint32_t> PixelsOf(const ABitmap& picture)
{
    const SIZE size = SizeOf(picture);
    std::vector<uint32_t> pixels(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const AWindowDC screen(nullptr);
    if (pixels.empty() || GetDIBits(screen.Get(), picture.Get(), 0, static_cast<UINT>(size.cy), pixels.data(), &info,
                                    DIB_RGB_COLORS) != size.cy)
        return {};
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

TEST(PictureSet, AnLedIsTwiceAsWideAt192DpiAsAt96)
{
    const ABitmap at96 = LoadPicture(IDB_LED_RED_ON, 96);
    const ABitmap at192 = LoadPicture(IDB_LED_RED_ON, 192);
    ASSERT_TRUE(at96);
    ASSERT_TRUE(at192);
    EXPECT_EQ(SizeOf(at96).cx, 13);
    EXPECT_EQ(SizeOf(at192).cx, 2 * SizeOf(at96).cx);
    EXPECT_EQ(SizeOf(at192).cy, 2 * SizeOf(at96).cy);
}

TEST(PictureSet, TheMeterBridgeIsItsDrawnSizeTimesTheScale)
{
    const struct {
        int dpi, width, height;
    } cases[] = {
        {96, 1027, 145},
        {144, 1541, 218},  // 1540.5 x 217.5, rounded as every place is
        {192, 2054, 290},
        {120, 1284, 181},  // no set: the 150 % one reduced to 125 %
    };
    for (const auto& c : cases) {
        const ABitmap bridge = LoadPicture(IDB_METER_BRIDGE, c.dpi);
        ASSERT_TRUE(bridge) << c.dpi;
        EXPECT_EQ(SizeOf(bridge).cx, c.width) << c.dpi;
        EXPECT_EQ(SizeOf(bridge).cy, c.height) << c.dpi;
        const SIZE planned = PictureSizeAt(IDB_METER_BRIDGE, c.dpi);
        EXPECT_EQ(planned.cx, c.width) << c.dpi;
        EXPECT_EQ(planned.cy, c.height) << c.dpi;
    }
}

TEST(PictureSet, BetweenTheSetsAPictureNeverOutgrowsItsPlace)
{
    // An LED's place is 9 x 8 dialog units: 13.5 x 13 pixels at 96 DPI and
    // 16.9 x 16.25 at 120. The 150 % LED (20 pixels) would overflow it.
    const ABitmap led = LoadPicture(IDB_LED_GREEN_ON, 120);
    ASSERT_TRUE(led);
    EXPECT_EQ(SizeOf(led).cx, 16);
    EXPECT_EQ(SizeOf(led).cy, 16);
    // The edit diagram's place is 75 x 72 units: 141 x 146 at 120 DPI.
    const ABitmap diagram = LoadPicture(IDB_EDIT_COPY, 120);
    EXPECT_LE(SizeOf(diagram).cx, 141);
    EXPECT_LE(SizeOf(diagram).cy, 146);
}

TEST(PictureSet, AKeyedPictureReducedKeepsOnlyItsOwnColours)
{
    // The column icons: black drawing on the transparent green, nothing in
    // between, or the key would leave a fringe.
    const std::vector<uint32_t> pixels = PixelsOf(LoadPicture(IDB_COLUMN_ICONS, 120, APictureResize::kNearest));
    ASSERT_FALSE(pixels.empty());
    int green = 0, black = 0;
    for (uint32_t p : pixels) {
        ASSERT_TRUE(p == 0x00FF00 || p == 0x000000) << std::hex << p;
        green += p == 0x00FF00;
        black += p == 0;
    }
    EXPECT_GT(green, 0);
    EXPECT_GT(black, 0);
}

TEST(PictureSet, AMissingPictureIsNull)
{
    EXPECT_FALSE(LoadPicture(9, 96));
    EXPECT_FALSE(LoadPicture(9, 120));
    EXPECT_EQ(PictureSizeAt(9, 192).cx, 0);
}

}  // namespace

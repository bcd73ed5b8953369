// The waveform columns written into the lanes' pixels must be exactly what
// the pen would draw for the same lines: GDI is the reference here.

#include "pixel_picture.h"
#include "wave_columns.h"
#include "win32_owners.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 40;
constexpr uint32_t kColour = 0x3C6ED2;  // 0x00BBGGRR

struct APicture {
    ABitmap bitmap;
    AMemoryDC dc;
    uint32_t* bits = nullptr;

    APicture()
    {
        APixelRows rows;
        bitmap = MakePixelPicture(nullptr, kWidth, kHeight, &rows);
        bits = rows.bits;
        dc.Reset(CreateCompatibleDC(nullptr));
        SelectObject(dc.Get(), bitmap.Get());
        std::memset(bits, 0, sizeof(uint32_t) * kWidth * kHeight);
    }
};

// Columns in both directions, of every length from none to beyond the
// picture, some outside the clip.
std::vector<AWaveLine> Columns()
{
    std::vector<AWaveLine> lines;
    for (int32_t x = -2; x < kWidth + 2; ++x) {
        const int32_t a = (x * 7) % (kHeight + 6) - 3;
        const int32_t b = (x * 13 + 5) % (kHeight + 6) - 3;
        lines.push_back(AWaveLine{x, a, x, b});
    }
    return lines;
}

}  // namespace

TEST(WaveColumnsWin32, ThePixelsAreThoseOfAOnePixelPen)
{
    const std::vector<AWaveLine> lines = Columns();
    const ALaneRect clip{5, 3, kWidth - 7, kHeight - 2};

    APicture pen;
    ASSERT_NE(pen.bits, nullptr);
    {
        AGdiRegion region(CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom));
        SelectClipRgn(pen.dc.Get(), region.Get());
        APen stroke(CreatePen(PS_SOLID, 1, kColour));
        ASelectedObject selected(pen.dc.Get(), stroke.Get());
        std::vector<POINT> points;
        std::vector<DWORD> counts;
        for (const AWaveLine& line : lines) {
            points.push_back(POINT{line.x0, line.y0});
            points.push_back(POINT{line.x1, line.y1});
            counts.push_back(2);
        }
        ASSERT_TRUE(PolyPolyline(pen.dc.Get(), points.data(), counts.data(), static_cast<DWORD>(counts.size())));
        GdiFlush();
    }

    APicture direct;
    ASSERT_NE(direct.bits, nullptr);
    FillWaveColumns(APixelRows{direct.bits, kWidth, kHeight}, clip, lines.data(), lines.size(), PixelOf(kColour));

    int drawn = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t expected = pen.bits[y * kWidth + x] & 0xFFFFFF;
            drawn += expected != 0 ? 1 : 0;
            ASSERT_EQ(direct.bits[y * kWidth + x] & 0xFFFFFF, expected) << "at " << x << ", " << y;
        }
    EXPECT_GT(drawn, kWidth * 4);  // the lines did draw
}

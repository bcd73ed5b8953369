// A lane's regions written straight into the strip's pixels must be exactly
// what the fills and the pen draw for them: GDI, clipped to the strip as
// the lanes clip it, is the reference here.

#include "pixel_picture.h"
#include "track.h"
#include "track_lane.h"
#include "win32_owners.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 30;
constexpr uint32_t kBackground = 0x00123456;

struct APicture {
    ABitmap bitmap;
    AMemoryDC dc;
    APixelRows rows;

    APicture()
    {
        bitmap = MakePixelPicture(nullptr, kWidth, kHeight, &rows);
        dc.Reset(CreateCompatibleDC(nullptr));
        SelectObject(dc.Get(), bitmap.Get());
        if (rows.bits != nullptr)
            std::fill(rows.bits, rows.bits + kWidth * kHeight, kBackground);
    }
};

}  // namespace

TEST(LaneBlocksWin32, ThePixelsAreThoseOfTheFillsAndThePen)
{
    ATrackTable tracks;
    ASSERT_TRUE(tracks.Create(ATrackTable::kTrackCount));
    ATrack& track = *tracks.Track(0);
    // 16 samples a pixel; the strip is columns 20 to 140 from sample 1600.
    uint32_t id = 1;
    const auto add = [&](uint32_t start, uint32_t length, uint8_t shade) {
        ASSERT_TRUE(track.AddRegion(ARegionTemplate{start, length, 0, id++, shade}));
    };
    add(1000, 1200, 0);   // begins before the strip: no left edge
    add(2300, 16, 2);     // one pixel wide
    add(2400, 40, 0);     // a few pixels
    add(2500, 800, 1);    // across In and Out
    add(3400, 400, 3);
    add(3900, 3000, 7);   // ends after the strip: no right edge
    for (int i = 0; i < 20; ++i)
        add(4000 + 64 * i, 40, 0);  // under the last one, drawn over it

    const AStripScale strip{1600, 1600 + 120 * 16, 20, 1.0 / 16};
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "not active");
        ALaneStripContext context;
        context.strip = strip;
        context.inPoint = 2700;
        context.outPoint = 3600;
        context.selectedTracks = 1;
        context.activeTracks = active ? 1 : 0;
        context.waveformsOn = false;
        context.samplesPerPixel = 16;
        context.clip = ALaneRect{20, 0, 140, kHeight};

        APicture pen;
        ASSERT_NE(pen.rows.bits, nullptr);
        {
            ATrackLane lane(0, &track, 3, 24);
            AGdiRegion clip(CreateRectRgn(20, 0, 140, kHeight));
            SelectClipRgn(pen.dc.Get(), clip.Get());
            context.dc = pen.dc.Get();
            context.pixels = APixelRows{};
            lane.DrawRegions(context);
            SelectClipRgn(pen.dc.Get(), nullptr);
            GdiFlush();
        }
        APicture direct;
        ASSERT_NE(direct.rows.bits, nullptr);
        {
            ATrackLane lane(0, &track, 3, 24);
            context.dc = direct.dc.Get();
            context.pixels = direct.rows;
            lane.DrawRegions(context);
        }
        int drawn = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint32_t expected = pen.rows.bits[y * kWidth + x] & 0xFFFFFF;
                drawn += expected != kBackground ? 1 : 0;
                ASSERT_EQ(direct.rows.bits[y * kWidth + x] & 0xFFFFFF, expected) << "at " << x << ", " << y;
            }
        EXPECT_GT(drawn, 100 * 15);  // the regions did draw
    }
}

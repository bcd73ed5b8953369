#include "support/trace_capture.h"
#include "scroll_timing.h"
#include "timeline_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TimelineScale, ZoomLevelsRunFromOnePixelPerSampleToOnePer1048576)
{
    EXPECT_EQ(PixelsPerSampleAt(kZoomClosest), 1.0);
    EXPECT_EQ(PixelsPerSampleAt(kDefaultZoom), 1.0 / 256);
    EXPECT_EQ(PixelsPerSampleAt(kZoomWidest), 1.0 / 1048576);
    EXPECT_EQ(kDefaultZoom - 8, kZoomClosest);  // eight steps in from the default
    EXPECT_EQ(WaveResolutionOf(1.0 / 256), 256u);
    EXPECT_EQ(WaveHalfSpanOf(900, 1.0 / 256), 115200);  // (900 x 256 + 1) / 2
}

TEST(TimelineScale, SpanCoversAWindowAndAHalfEitherSideAndTheSliceCentresThePlayPosition)
{
    const double pps = 1.0 / 256;
    const double seconds = VisibleSeconds(900, 48000, pps);
    const ASpan span = SpanAround(1000000, 48000, seconds);
    EXPECT_EQ(span.start, 1000000 - 345600);
    EXPECT_EQ(span.end, 1000000 + 345600);
    // The play position sits at the window's middle of the slice.
    const int32_t offset = SliceOffset(1000000, span, pps, 900);
    EXPECT_EQ(offset + 450, static_cast<int32_t>(1000000 * pps) - static_cast<int32_t>(span.start * pps));
    // A centre outside the span shows the span's middle.
    EXPECT_EQ(SliceOffset(5000000, span, pps, 900), SliceOffset((span.start + span.end) / 2, span, pps, 900));

    // Less than half a window of travel keeps the picture; past it, rebuild.
    const double halfWindow = 48000 * seconds * 0.5;
    EXPECT_FALSE(NeedsRebuild(1000000 + 230000, span, 48000, seconds));
    EXPECT_TRUE(NeedsRebuild(static_cast<int64_t>(span.end - halfWindow) + 1, span, 48000, seconds));
    EXPECT_TRUE(NeedsRebuild(static_cast<int64_t>(span.start + halfWindow) - 1, span, 48000, seconds));
}

TEST(ScrollTiming, PeriodOfALevel)
{
    struct Case {
        int32_t level;
        double pps;
        uint32_t rate;
        int32_t period;
    } cases[] = {
        {1, 1.0 / 1024, 48000, 5},  {2, 1.0 / 1024, 48000, 8},  {3, 1.0 / 1024, 48000, 12},
        {1, 1.0 / 65536, 48000, 273}, {20, 1.0 / 64, 44100, 5}, {21, 1.0 / 64, 44100, 6},
        {1, 1.0 / 256, 48000, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollingPeriodMs(c.level, c.pps, c.rate), c.period) << c.level << " " << c.pps;
}

TEST(ScrollTiming, ExtrapolatesFromTheLastStampNeverBelowZero)
{
    EXPECT_EQ(ExtrapolatedPosition(48000, 0.25, 48000, 1.0), 60000);
    EXPECT_EQ(ExtrapolatedPosition(48000, 0.25, 48000, -8.0), 0);
    EXPECT_EQ(ExtrapolatedPosition(48000, 0.25, 48000, 0.0), 48000);
}

TEST(ScrollTiming, ASlowMachineCoarsensAfter50OverlongTicksAFastOneRefinesDownToOne)
{
    TraceCapture trace;
    AAdaptiveLevel adaptive;
    int32_t level = 1;
    // Two periods a tick: 49 ticks change nothing, the 50th raises the level.
    for (int i = 0; i < 49; ++i)
        level = adaptive.Tick(level, 16, 8);
    EXPECT_EQ(level, 1);
    level = adaptive.Tick(level, 16, 8);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(adaptive.Slow(), 0);
    // Ticks between half and one and a half periods count for neither.
    for (int i = 0; i < 500; ++i)
        level = adaptive.Tick(level, 8, 8);
    EXPECT_EQ(level, 2);
    // A quick tick cancels a slow one.
    for (int i = 0; i < 10; ++i)
        level = adaptive.Tick(level, 20, 8);
    for (int i = 0; i < 10; ++i)
        level = adaptive.Tick(level, 1, 8);
    EXPECT_EQ(adaptive.Fast() + adaptive.Slow(), 0);
    // Fast: every 100 quick ticks one level finer, never below 1.
    for (int i = 0; i < 100; ++i)
        level = adaptive.Tick(level, 1, 8);
    EXPECT_EQ(level, 1);
    for (int i = 0; i < 300; ++i)
        level = adaptive.Tick(level, 1, 8);
    EXPECT_EQ(level, 1);
    const std::vector<std::string> lines = trace.Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Downgrading scrolling performance to 2\n");
    EXPECT_EQ(lines[1], "Upgrading scrolling performance to 1\n");
}

#include "frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tick times (µs) at which frames were due, for ticks every `periodUs`
// from `fromUs` for `count` ticks.
std::vector<int64_t> DueTicks(AFramePacer& pacer, int64_t fromUs, int64_t periodUs, int count)
{
    std::vector<int64_t> due;
    for (int i = 0; i < count; ++i) {
        const int64_t now = fromUs + periodUs * i;
        if (pacer.Due(now))
            due.push_back(now);
    }
    return due;
}

}  // namespace

TEST(FramePacer, TicksFasterThanTheRefreshGiveTheRefreshRate)
{
    struct Case {
        int32_t hz;
        int64_t periodUs;
        size_t framesPerSecond;
    };
    // The 5 ms floor of the scrolling period against common refresh rates,
    // a period that does not divide the frame, and a refresh faster than
    // the ticks (every tick is then a frame).
    const Case cases[] = {{60, 5000, 60}, {50, 5000, 50}, {75, 7000, 75}, {144, 5000, 144}, {240, 5000, 200}, {60, 1000, 60}};
    for (const Case& c : cases) {
        AFramePacer pacer(c.hz);
        const int ticks = static_cast<int>(1000000 / c.periodUs);
        const std::vector<int64_t> due = DueTicks(pacer, 123456, c.periodUs, ticks);
        EXPECT_NEAR(static_cast<double>(due.size()), static_cast<double>(c.framesPerSecond), 1.0)
            << c.hz << " Hz, ticks of " << c.periodUs << " us";
        ASSERT_FALSE(due.empty());
        EXPECT_EQ(due.front(), 123456) << "the first tick is always a frame";
        // No two frames closer than one tick, none further apart than a
        // frame and a tick.
        for (size_t i = 1; i < due.size(); ++i) {
            EXPECT_GE(due[i] - due[i - 1], c.periodUs);
            EXPECT_LE(due[i] - due[i - 1], pacer.FrameUs() + c.periodUs);
        }
    }
}

TEST(FramePacer, AStallGivesOneFrameAndTheGridStartsAgain)
{
    AFramePacer pacer(60);
    DueTicks(pacer, 0, 5000, 20);
    // 300 ms without a tick: one frame at once, then the next a whole frame
    // later, not the missed ones in a burst.
    EXPECT_TRUE(pacer.Due(400000));
    EXPECT_FALSE(pacer.Due(405000));
    EXPECT_FALSE(pacer.Due(410000));
    EXPECT_FALSE(pacer.Due(415000));
    EXPECT_TRUE(pacer.Due(420000));
}

TEST(FramePacer, AnUnknownRefreshIsTakenAsSixty)
{
    for (int32_t hz : {0, 1, -5, 23})
        EXPECT_EQ(AFramePacer(hz).FrameUs(), 1000000 / 60) << hz;
    EXPECT_EQ(AFramePacer(24).FrameUs(), 1000000 / 24);
    EXPECT_EQ(AFramePacer(120).FrameUs(), 1000000 / 120);
}

// The conversion and text paths that run for every clock refresh and ruler
// label allocate nothing: the texts in use fit in the string's own storage.

#include "tempo_map.h"
#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"

#include "time/allocation_counter.h"
#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Allocations made by calls of f over a spread of positions.
std::size_t AllocationsOf(const std::function<void(int64_t)>& f)
{
    // The std::function argument is built before this reading, so an allocation made to hold the
    // lambda is not counted.
    const std::size_t before = Allocations();
    // Makes 327 calls; the first three positions are negative, which also drives the sign
    // handling.
    for (int64_t samples = -3000000; samples < 400000000; samples += 1234567)
        f(samples);
    return Allocations() - before;
}

TEST(TimeAllocations, DisplayPathsAllocateNothing)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    settings.tempoMap = TwoSegmentTempoMap();
    // Collects something from each result, so that the work is used and the check at the end can
    // tell that it ran.
    std::size_t characters = 0;
    const auto formatTimecode = [&](int64_t samples) {
        ATimePosition p;
        p.SetSamples(samples);
        characters += FormatForDisplay(p, true).size() + FormatForDisplay(p, false).size();
    };
    const auto parse = [&](int64_t samples) {
        ATimePosition p;
        ParseForDisplay(p, samples < 0 ? "12.3.5" : "01:02:03:04.05");
        characters += static_cast<std::size_t>(p.SampleCount() & 1);
    };
    const auto step = [&](int64_t samples) {
        ATimePosition p;
        p.SetSamples(samples);
        ATimePosition q;
        // Adding 1 can leave a digit above 9, which counts at face value: a last byte of 0x9A is
        // 100 hundredths and carries into the next frame.
        q.FromPackedDecimal(p.ToPackedDecimal() + 1);
        characters += static_cast<std::size_t>(q.SampleCount() & 1);
        char buffer[32];
        characters += FormatTo(q, kTimecodeSubframesPattern, buffer, sizeof(buffer));
    };

    for (uint8_t code : {2, 4}) {
        settings.frameRateCode = code;
        settings.barsDisplay = false;
        EXPECT_EQ(AllocationsOf(formatTimecode), 0u);
        EXPECT_EQ(AllocationsOf(parse), 0u);
        EXPECT_EQ(AllocationsOf(step), 0u);
    }
    settings.barsDisplay = true;
    EXPECT_EQ(AllocationsOf(formatTimecode), 0u);
    EXPECT_EQ(AllocationsOf(parse), 0u);
    // The packed word now holds bar, beat and clock, so the timecode pattern makes the step
    // convert through samples as well.
    EXPECT_EQ(AllocationsOf(step), 0u);
    EXPECT_EQ(AllocationsOf([&](int64_t) { characters += RemainingTimeText(1058400000, 16, 44100).size(); }), 0u);

    const auto ruler = [&](int64_t samples) {
        // TempoMap() hands out a reference and the searches store their hint in the map, so the
        // guard is held for the whole loop.
        ATimeSettingsGuard guard(settings);
        ATempoMap& map = settings.TempoMap();
        // Negative positions wrap to large unsigned ones, and each call makes ten labels, 4800
        // samples apart.
        for (uint32_t p = static_cast<uint32_t>(samples); p < static_cast<uint32_t>(samples) + 48000; p += 4800) {
            BarBeatClock where;
            map.BarBeatClockOf(map.ClocksAt(p, RoundingMode::Down), where);
            characters += where.clock;
        }
    };
    EXPECT_EQ(AllocationsOf(ruler), 0u);
    EXPECT_GT(characters, 0u);

    // The counter does count.
    const std::size_t before = Allocations();
    ATimePosition p;
    p.SetSamples(1);
    // Twenty counts of "1" with 19 spaces make 39 characters, too long for the string's own
    // storage. Without this check, a counter that never moved would pass every test above.
    const std::string longText = Format(p, "%t %t %t %t %t %t %t %t %t %t %t %t %t %t %t %t %t %t %t %t");
    EXPECT_GT(Allocations(), before);
}

}  // namespace

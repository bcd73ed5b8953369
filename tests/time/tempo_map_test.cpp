// The tempo map's five operations, maps the recorder could send that are out
// of range, and the bar.beat.clock view of ATimePosition.

#include "tempo_map.h"
#include "time_position.h"
#include "time_text.h"

#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Text(const BarBeatClock& b)
{
    return std::to_string(b.bar) + "." + std::to_string(b.beat) + "." + std::to_string(b.clock);
}

std::string BarsOf(ATempoMap& map, uint32_t clocks)
{
    BarBeatClock b;
    return map.BarBeatClockOf(clocks, b) ? Text(b) : "none";
}

TEST(TempoMap, ExampleMap)
{
    ATempoMap map = ExampleTempoMap();
    EXPECT_EQ(map.ClocksAt(48000, RoundingMode::Down), 1u);
    EXPECT_EQ(BarsOf(map, 1), "1.1.1");
    EXPECT_EQ(map.ClocksAt(72000, RoundingMode::Down), 25u);  // half a second is a beat at 120
    EXPECT_EQ(BarsOf(map, 25), "1.2.1");
    EXPECT_EQ(map.ClocksAt(144000, RoundingMode::Down), 97u);
    EXPECT_EQ(BarsOf(map, 97), "2.1.1");
    EXPECT_EQ(map.SamplesAt(97, RoundingMode::Nearest), 144000u);
    EXPECT_EQ(map.ClocksAt(0, RoundingMode::Down), 1u);  // before the first beat counts as the first beat

    // 1000 samples a clock here: one sample past a clock shows the modes.
    EXPECT_EQ(map.ClocksAt(48001, RoundingMode::Down), 1u);
    EXPECT_EQ(map.ClocksAt(48001, RoundingMode::Nearest), 1u);
    EXPECT_EQ(map.ClocksAt(48001, RoundingMode::Up), 2u);
    EXPECT_EQ(map.ClocksAt(48500, RoundingMode::Nearest), 2u);
}

TEST(TempoMap, ClocksOfBorrowsAndCarries)
{
    struct Case {
        uint16_t bar;
        uint8_t beat, clock;
        uint32_t clocks;
        const char* back;
    };
    const Case cases[] = {
        {2, 1, 1, 97, "2.1.1"},
        {2, 1, 0, 96, "1.4.24"},  // clock 0: the last clock before
        {2, 0, 5, 77, "1.4.5"},   // beat 0: the last beat of the bar before
        {1, 5, 1, 97, "2.1.1"},   // beat 5 of a 4/4 bar carries
        {0, 3, 3, 1, "1.1.1"},    // bar 0 becomes 1.1.1
        {1, 1, 0, 1, "1.1.1"},    // borrowing below bar 1 stops at 1.1.1
        {1, 1, 49, 49, "1.3.1"},  // clocks carry into beats
        {12, 3, 5, 1109, "12.3.5"},
        {5, 0, 1, 361, "4.4.1"},
    };
    ATempoMap map = ExampleTempoMap();
    for (const Case& c : cases) {
        EXPECT_EQ(map.ClocksOf(c.bar, c.beat, c.clock), c.clocks) << c.bar << "." << int(c.beat) << "." << int(c.clock);
        EXPECT_EQ(BarsOf(map, c.clocks), c.back);
    }
}

TEST(TempoMap, SecondSegmentChangesTheMeter)
{
    ATempoMap map = TwoSegmentTempoMap();
    EXPECT_EQ(map.ClocksOf(2, 9, 1), 265u);  // beat 9 of bar 2 carries as two 4/4 bars
    EXPECT_EQ(BarsOf(map, 265), "4.1.1");
    EXPECT_EQ(map.ClocksOf(3, 1, 1), 193u);
    EXPECT_EQ(map.ClocksOf(3, 4, 1), 265u);  // in 3/4 beat 4 is the next bar
    EXPECT_EQ(BarsOf(map, 192), "2.4.24");
    EXPECT_EQ(map.ClocksAt(48000 + 192000, RoundingMode::Down), 193u);
    EXPECT_EQ(map.SamplesAt(265, RoundingMode::Nearest), 48000u + 192000 + 72000);
    EXPECT_EQ(map.NextChangeBar(1), 3u);
    EXPECT_EQ(map.NextChangeBar(2), 3u);
    EXPECT_EQ(map.NextChangeBar(3), 9999u);
    EXPECT_EQ(map.NextChangeBar(500), 9999u);
}

TEST(TempoMap, SearchStartsFromTheHint)
{
    ATempoMap map = TwoSegmentTempoMap();
    map.ClocksAt(400000, RoundingMode::Down);
    EXPECT_EQ(map.searchHint, 1);
    map.SamplesAt(5, RoundingMode::Down);
    EXPECT_EQ(map.searchHint, 0);
    map.ClocksOf(7, 1, 1);
    EXPECT_EQ(map.searchHint, 1);
    map.NextChangeBar(1);  // does not store
    EXPECT_EQ(map.searchHint, 1);
    BarBeatClock b;
    map.BarBeatClockOf(100, b);
    EXPECT_EQ(map.searchHint, 0);
}

TEST(TempoMap, RoundingOfSamplesAt)
{
    ATempoMap map = ExampleTempoMap();
    map.segments[0].tempo = 1234;  // 972.447.. samples a clock
    EXPECT_EQ(map.SamplesAt(2, RoundingMode::Down), 48000u + 972);
    EXPECT_EQ(map.SamplesAt(2, RoundingMode::Up), 48000u + 973);
    EXPECT_EQ(map.SamplesAt(2, RoundingMode::Nearest), 48000u + 972);
    EXPECT_EQ(map.SamplesAt(3, RoundingMode::Nearest), 48000u + 1945);  // 1944.89
    EXPECT_EQ(MulDiv(7, 3, 2, RoundingMode::Nearest), 11u);
    EXPECT_EQ(MulDiv(7, 3, 0, RoundingMode::Up), 0u);
    EXPECT_EQ(MulDiv(0xFFFFFFFFu, 0xFFFFFFFFu, 1, RoundingMode::Up), 1u);  // low 32 bits of the quotient
}

// The stepped conversion against the dividing one, over steps of changing
// length (the remainder carried from one to the next decides the rounding),
// at tempi whose clock lengths are no whole number of samples, and past 2^32
// samples where both keep the low 32 bits.
TEST(TempoMap, RisingSamplesAtStepsToWhatSamplesAtDivides)
{
    struct Case {
        const char* name;
        ATempoMap map;
        uint16_t segment;
    } cases[] = {
        {"120 bpm at 48000", ExampleTempoMap(), 0},
        {"97.3 bpm at 44100", ChainedTempoMap(4410, 44100, {{1, 1200, 4, 2}, {3, 973, 7, 3}}), 1},
        {"0.1 bpm: past 32 bits", ChainedTempoMap(48000, 48000, {{1, 1, 4, 2}}), 0},
    };
    const uint32_t steps[] = {1, 1, 7, 24, 24, 96, 5, 1000, 13, 4096, 1, 65535, 3};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t clocks = c.map.segments[c.segment].clockStart + 5;
        ARisingSamplesAt rising(c.map, c.segment, clocks);
        EXPECT_EQ(rising.Samples(), c.map.SamplesAt(clocks, RoundingMode::Up));
        for (int round = 0; round < 3; ++round) {
            for (uint32_t step : steps) {
                clocks += step;
                rising.StepTo(clocks);
                ASSERT_EQ(rising.Clocks(), clocks);
                ASSERT_EQ(rising.Samples(), c.map.SamplesAt(clocks, RoundingMode::Up)) << "clocks " << clocks;
            }
        }
    }
}

TEST(TempoMap, EmptyMapYieldsNothing)
{
    for (uint32_t rate : {0u, 48000u}) {
        ATempoMap map = ExampleTempoMap();
        map.count = 0;
        map.sampleRate = rate;
        if (rate == 0)
            map.count = 1;  // a map without a rate is as empty as one without segments
        EXPECT_EQ(map.ClocksAt(144000, RoundingMode::Down), 0u);
        EXPECT_EQ(map.SamplesAt(97, RoundingMode::Down), 0u);
        EXPECT_EQ(map.ClocksOf(2, 1, 1), 0u);
        EXPECT_EQ(map.NextChangeBar(1), 9999u);
        BarBeatClock b{7, 8, 9};
        EXPECT_FALSE(map.BarBeatClockOf(97, b));
        EXPECT_EQ(Text(b), "7.8.9");
    }
}

// Segments the recorder should not send: each out-of-range value counts as the
// nearest valid one, and nothing is read outside the segments in use.
TEST(TempoMap, OutOfRangeSegmentsTakeTheNearestValidValue)
{
    ATempoMap map = ExampleTempoMap();
    map.segments[0].tempo = 0;  // as 1: 0.1 quarter notes a minute, 1,200,000 samples a clock
    EXPECT_EQ(map.ClocksAt(48000 + 1200000, RoundingMode::Down), 2u);
    EXPECT_EQ(map.SamplesAt(2, RoundingMode::Down), 48000u + 1200000);

    map = ExampleTempoMap();
    map.segments[0].beatsPerBar = 0;  // as 1: every beat is a bar
    EXPECT_EQ(BarsOf(map, 1 + 24 * 5), "6.1.1");
    EXPECT_EQ(map.ClocksOf(6, 1, 1), 121u);
    EXPECT_EQ(map.ClocksOf(6, 0, 0), 96u);

    for (uint8_t unit : {7, 255}) {
        map = ExampleTempoMap();
        map.segments[0].beatUnit = unit;  // as 6: one clock a beat
        EXPECT_EQ(BarsOf(map, 10), "3.2.1");
        EXPECT_EQ(map.ClocksOf(3, 2, 1), 10u);
        EXPECT_EQ(map.ClocksOf(3, 0, 0), 7u);  // 2.3.1: the beat before the last of bar 2
    }
}

TEST(TempoMap, CountAndHintBeyondTheSlotsAreBounded)
{
    // 100 one-bar segments of 4/4; a count beyond the slots uses all 100.
    ATempoMap map = ExampleTempoMap();
    for (uint16_t i = 0; i < ATempoMap::kMaxSegments; ++i)
        map.segments[i] = TempoSegment{1 + 96u * i, 96000u * i, uint16_t(1 + i), 1200, 4, 2, {0, 0}};
    for (uint16_t count : {uint16_t(100), uint16_t(101), uint16_t(65535)}) {
        map.count = count;
        map.searchHint = 65535;
        EXPECT_EQ(map.ClocksAt(4000000000u, RoundingMode::Down), 1 + (4000000000u - 48000) / 1000) << count;
        EXPECT_EQ(map.searchHint, 99);
        map.searchHint = 100;
        EXPECT_EQ(map.ClocksOf(150, 1, 1), 1 + 149u * 96);
        EXPECT_EQ(map.NextChangeBar(99), 100u);
        EXPECT_EQ(map.NextChangeBar(100), 9999u);
    }
    // A hint at or beyond a small count starts at segment 0.
    map = TwoSegmentTempoMap();
    map.searchHint = 2;
    EXPECT_EQ(map.ClocksOf(2, 9, 1), 265u);
    map.searchHint = 500;
    EXPECT_EQ(map.SamplesAt(265, RoundingMode::Nearest), 312000u);
}

TEST(TempoMap, SegmentsOutOfOrderStayInBounds)
{
    ATempoMap map = TwoSegmentTempoMap();
    map.segments[0] = TempoSegment{5000, 900000, 40, 1200, 4, 2, {0, 0}};  // after the second one
    map.searchHint = 1;
    // Keys before the first segment are measured from it in wrapping unsigned
    // arithmetic: bounded, if meaningless.
    BarBeatClock b;
    EXPECT_TRUE(map.BarBeatClockOf(3, b));
    EXPECT_LE(b.bar, 9999);
    EXPECT_EQ(map.ClocksOf(3, 1, 1), 193u);  // bar 3 still finds the second segment
    EXPECT_LT(map.searchHint, 2);
    map.ClocksAt(100, RoundingMode::Nearest);
    map.SamplesAt(0, RoundingMode::Up);
    EXPECT_LT(map.searchHint, 2);
}

TEST(TempoMap, BarsStopAt9999)
{
    ATempoMap map = ExampleTempoMap();
    EXPECT_EQ(BarsOf(map, 1 + 96u * 9998), "9999.1.1");
    EXPECT_EQ(BarsOf(map, 1 + 96u * 20000), "9999.1.1");
    EXPECT_EQ(BarsOf(map, 0xFFFFFFFFu), "9999.3.15");
}

class BarsView : public ::testing::Test {
protected:
    BarsView()
    {
        settings.SetRate(48000);
        settings.barsDisplay = true;
        settings.tempoMap = ExampleTempoMap();
    }
    ATestTimeSettings settings;
};

TEST_F(BarsView, FormatsAndParsesBarBeatClock)
{
    ATimePosition p;
    p.SetSamples(144000);
    EXPECT_EQ(FormatForDisplay(p, true), "0002.01.01");
    EXPECT_EQ(p.Valid(), uint8_t(TimeKind::Samples) | uint8_t(TimeKind::Bars));
    p.SetSamples(144000 + 1500);
    EXPECT_EQ(Format(p, "%B.%b.%c+%k"), "0002.01.02+0500");

    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {{"12.3.5", "0012.03.05"}, {"5.0.1", "0004.04.01"}, {"1.1.0", "0001.01.01"},
                          {"0.0.0", "0001.01.01"},  {"2.9.25", "0004.02.01"},
                          // Nothing typed leaves no representation current, so the
                          // view reads as zeroed fields.
                          {"", "0000.00.00"}};
    for (const Case& c : cases) {
        ATimePosition q;
        ParseForDisplay(q, c.text);
        EXPECT_EQ(FormatForDisplay(q, false), c.shown) << c.text;
    }
    ATimePosition q;
    ParseForDisplay(q, "3.1.1");
    EXPECT_EQ(q.SampleCount(), 240000);
}

TEST_F(BarsView, EmptyMapOrBeforeTheFirstBeatShows1_1_1)
{
    ATimePosition p;
    for (int64_t samples : {int64_t(0), int64_t(47999), int64_t(-47999)}) {
        p.SetSamples(samples);
        EXPECT_EQ(FormatForDisplay(p, false), "0001.01.01");
        EXPECT_EQ(p.BarsRemainder(), 0);
        EXPECT_FALSE(p.BarsNegative());
    }
    settings.tempoMap.count = 0;
    for (int64_t samples : {int64_t(0), int64_t(144000), int64_t(4294967295)}) {
        p.SetSamples(samples);
        EXPECT_EQ(FormatForDisplay(p, false), "0001.01.01");
    }
    // Normalising with an empty map leaves the fields as they are.
    ParseForDisplay(p, "7.0.0");
    EXPECT_EQ(FormatForDisplay(p, false), "0007.00.00");
}

// Samples to bar.beat.clock and back through the fields, with the remainder
// past each clock, comes back to the same count.
TEST_F(BarsView, RoundTripThroughTheFields)
{
    std::vector<ATempoMap> maps = {ExampleTempoMap(), TwoSegmentTempoMap()};
    ATempoMap odd = TwoSegmentTempoMap();
    odd.sampleRate = 44100;
    odd.segments[0].tempo = 1234;
    // 7/8 at 97.7 from bar 3, which starts 192 clocks of 1234 at 44100 Hz
    // (171540.38 samples) after the first beat.
    odd.segments[1] = TempoSegment{193, 171540, 3, 977, 7, 3, {0, 0}};
    maps.push_back(odd);
    for (ATempoMap& map : maps) {
        settings.tempoMap = map;
        for (int64_t samples : {int64_t(48000), int64_t(48001), int64_t(72000), int64_t(239999), int64_t(240000),
                                int64_t(240001), int64_t(1000000), int64_t(123456789), int64_t(-1000000)}) {
            ATimePosition p;
            p.SetSamples(samples);
            ATimePosition q;
            q.WriteBar(p.Bar());
            q.WriteBeat(p.Beat());
            q.WriteClock(p.Clock());
            q.WriteBarsRemainder(p.BarsRemainder());
            q.WriteBarsNegative(p.BarsNegative());
            EXPECT_EQ(q.SampleCount(), samples) << Format(p, "%v%B.%b.%c+%k");
        }
    }
}

// A clock starts at a fraction of a sample at most tempos; its first sample is
// the first at or after that start. That sample shows the clock with no
// remainder, the one before shows the clock before, and the label typed as
// shown lands on it.
TEST_F(BarsView, TypedBarsLandOnTheFirstSampleOfTheirClock)
{
    ATempoMap map = TwoSegmentTempoMap();
    map.sampleRate = 44100;
    map.segments[0].tempo = 1234;                                 // 893.44 samples a clock
    map.segments[1] = TempoSegment{193, 171540, 3, 977, 7, 3, {0, 0}};  // 1128.45 from bar 3
    settings.tempoMap = map;
    // The exact start of clock k, as a numerator over 24 * tempo.
    const auto firstSampleOf = [](uint64_t k) -> int64_t {
        const uint64_t clocks = k < 193 ? k - 1 : k - 193;
        const uint64_t tempo = k < 193 ? 1234 : 977;
        const uint64_t start = (k < 193 ? 48000 : 48000 + 171540) * 24 * tempo + clocks * 44100 * 600;
        return static_cast<int64_t>((start + 24 * tempo - 1) / (24 * tempo));
    };
    for (uint64_t k = 1; k < 2000; k += 7) {
        const int64_t first = firstSampleOf(k);
        ATimePosition p;
        p.SetSamples(first);
        const std::string shown = FormatForDisplay(p, false);
        EXPECT_EQ(p.BarsRemainder(), 0) << shown;
        ATimePosition before;
        before.SetSamples(first - 1);
        if (k > 1) {  // before the first beat every position shows 1.1.1
            EXPECT_NE(FormatForDisplay(before, false), shown) << first;
        }
        ATimePosition typed;
        ParseForDisplay(typed, shown);
        EXPECT_EQ(typed.SampleCount(), first) << shown << " is clock " << k;
    }
}

TEST_F(BarsView, SignsAndPackedDecimal)
{
    ATimePosition p;
    p.SetSamples(-144000);
    EXPECT_EQ(Format(p, "%V%v%B.%b.%c"), "--0002.01.01");
    p.SetSamples(144000);
    EXPECT_EQ(Format(p, "%V%v"), "+");

    ParseForDisplay(p, "12.3.4");
    EXPECT_EQ(p.ToPackedDecimal(), 0x0000000000120304ull);
    p.WriteBarsNegative(true);
    EXPECT_EQ(p.ToPackedDecimal(), 0x9999999999879696ull);
    ATimePosition q;
    q.FromPackedDecimal(0x9999999999879696ull);
    EXPECT_EQ(Format(q, "%v%B.%b.%c"), "-0012.03.04");
    q.FromPackedDecimal(0x0000000000120500ull);  // clock 0 borrows from beat 5
    EXPECT_EQ(Format(q, "%B.%b.%c"), "0012.04.24");
}

}  // namespace

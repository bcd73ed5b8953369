// ATimePosition: samples to timecode and back, drop-frame labels, the valid
// set, normalising, the packed decimal form and the display offsets.

#include "frame_rates.h"
#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"

#include "time/time_settings_fake.h"
#include "time/timecode_label.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using Label = TimecodeLabel;

class TimecodeFixture : public ::testing::Test {
protected:
    void Use(uint8_t code, uint32_t rate)
    {
        settings.frameRateCode = code;
        settings.SetRate(rate);
    }
    ATestTimeSettings settings;
};

struct SamplesCase {
    uint8_t code;
    uint32_t rate;
    int64_t samples;
    bool wrap;
    Label label;
};

using SamplesToTimecode = TimecodeFixture;

TEST_F(SamplesToTimecode, Examples)
{
    const SamplesCase cases[] = {
        {2, 48000, 1000000, true, {0, 0, 20, 20, 83, 6, false}},
        {4, 48000, 172800000, true, {1, 0, 0, 0, 10, 12, false}},
        {2, 48000, -5, true, {0, 0, 0, 0, 0, 5, true}},
        {2, 48000, 0, true, {0, 0, 0, 0, 0, 0, false}},
        // A wrap length's worth shows 00:00:00:00, one sample less the last label.
        {2, 44100, 3810240000, true, {0, 0, 0, 0, 0, 0, false}},
        {2, 44100, 3810239999, true, {23, 59, 59, 24, 99, 16, false}},
        {2, 44100, -3810240000, true, {0, 0, 0, 0, 0, 0, false}},  // 0 after wrapping is never negative
        // Without wrapping every magnitude from 2^32 - 1 on shows 2^32 - 1.
        {2, 44100, 4294967295, false, {27, 3, 11, 13, 71, 10, false}},
        {2, 44100, 5000000000, false, {27, 3, 11, 13, 71, 10, false}},
        {2, 44100, std::numeric_limits<int64_t>::min(), false, {27, 3, 11, 13, 71, 10, true}},
        // At 96 kHz the wrap length is capped at 2^32 - 1.
        {4, 96000, 4294967294, true, {12, 25, 39, 8, 44, 9, false}},
        {4, 48000, 4294967295, true, {0, 51, 18, 16, 88, 10, false}},
    };
    for (const SamplesCase& c : cases) {
        Use(c.code, c.rate);
        ATimePosition p;
        p.SetSamples(c.samples);
        p.SetWrapAt24Hours(c.wrap);
        EXPECT_EQ(LabelOf(p), c.label) << c.samples << " at code " << int(c.code);
        EXPECT_EQ(p.Valid(), uint8_t(TimeKind::Samples) | uint8_t(TimeKind::Timecode));
    }
}

// Frame counts and their drop-frame labels, at both drop-frame codes, across
// minute and ten-minute boundaries.
TEST_F(SamplesToTimecode, DropFrameLabels)
{
    struct Case {
        uint32_t frame;
        uint32_t h, m, s, f;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},          {1, 0, 0, 0, 1},          {1799, 0, 0, 59, 29},    {1800, 0, 1, 0, 2},
        {1801, 0, 1, 0, 3},       {3597, 0, 1, 59, 29},     {3598, 0, 2, 0, 2},      {16183, 0, 8, 59, 29},
        {16184, 0, 9, 0, 2},      {17981, 0, 9, 59, 29},    {17982, 0, 10, 0, 0},    {17983, 0, 10, 0, 1},
        {19781, 0, 10, 59, 29},   {19782, 0, 11, 0, 2},     {35963, 0, 19, 59, 29},  {35964, 0, 20, 0, 0},
        {107891, 0, 59, 59, 29},  {107892, 1, 0, 0, 0},     {109692, 1, 1, 0, 2},    {2589407, 23, 59, 59, 29},
        {2589408, 0, 0, 0, 0},
    };
    for (uint8_t code : {4, 6}) {
        Use(code, 48000);
        for (const Case& c : cases) {
            // The frame's first sample: 30D has 1600 samples a frame, 29.97D
            // 1601.6.
            const int64_t samples = code == 6 ? int64_t(c.frame) * 1600 : (int64_t(c.frame) * 8008 + 4) / 5;
            ATimePosition p;
            p.SetSamples(samples);
            EXPECT_EQ(p.Hours(), c.h) << c.frame << " code " << int(code);
            EXPECT_EQ(p.Minutes(), c.m) << c.frame << " code " << int(code);
            EXPECT_EQ(p.Seconds(), c.s) << c.frame << " code " << int(code);
            EXPECT_EQ(p.Frames(), c.f) << c.frame << " code " << int(code);
            // The label counts back to the same frame.
            ATimePosition back = FromLabel(LabelOf(p));
            EXPECT_EQ(back.SampleCount(), samples % kWrapLengths[code - 1][0]) << c.frame;
        }
    }
}

// Samples to timecode and back at every frame rate and sample rate: the
// subframes and the remainder carry the part below a frame, so the count
// comes back exactly (after wrapping or clamping), and so does the label.
TEST_F(SamplesToTimecode, RoundTripAtEveryFrameRateAndSampleRate)
{
    for (uint8_t code = 1; code <= 9; ++code) {
        for (uint8_t index = 0; index < kSampleRateCount; ++index) {
            Use(code, SampleRateOf(index));
            const int64_t wrap = kWrapLengths[code - 1][index];
            const std::vector<int64_t> positions = {
                0, 1, 2, 99, 1000, 1601, 1602, 1837, 1838, 48000, 1000000, 172800000,
                wrap - 2, wrap - 1, wrap, wrap + 1, 2 * wrap + 7, 2147483648, 4294967294, 4294967295, 4294967296,
                int64_t(1) << 40, -1, -5, -1601, -1000000, -(wrap - 1), -wrap, -4294967295,
                std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
            for (bool wrapOn : {true, false}) {
                for (int64_t samples : positions) {
                    const uint64_t magnitude = samples < 0 ? 0 - uint64_t(samples) : uint64_t(samples);
                    const uint64_t m = wrapOn ? magnitude % uint64_t(wrap) : std::min<uint64_t>(magnitude, 4294967295u);
                    const int64_t expected = samples < 0 ? -int64_t(m) : int64_t(m);

                    ATimePosition p;
                    p.SetSamples(samples);
                    p.SetWrapAt24Hours(wrapOn);
                    const Label label = LabelOf(p);
                    ATimePosition back = FromLabel(label);
                    ASSERT_EQ(back.SampleCount(), expected)
                        << samples << " code " << int(code) << " index " << int(index) << " wrap " << wrapOn;
                    ATimePosition again;
                    again.SetSamples(back.SampleCount());
                    again.SetWrapAt24Hours(wrapOn);
                    ASSERT_EQ(LabelOf(again), label) << samples << " code " << int(code) << " index " << int(index);
                }
            }
        }
    }
}

// Without a remainder (a typed time) the label goes to the first sample at or
// after the exact start of its hundredth: the first sample that shows it.
TEST_F(SamplesToTimecode, TypedLabelsLandOnTheFirstSampleThatShowsThem)
{
    struct Case {
        uint8_t code;
        uint32_t rate;
        Label label;
        int64_t samples;
    };
    const Case cases[] = {
        {3, 48000, {0, 0, 0, 1, 0, 0, false}, 1602},         // 1601.6
        {3, 48000, {0, 0, 0, 2, 0, 0, false}, 3204},         // 3203.2
        {4, 48000, {0, 0, 0, 5, 0, 0, false}, 8008},         // exactly 8008
        {4, 48000, {0, 1, 0, 2, 0, 0, false}, 2882880},      // frame 1800, exactly
        {4, 48000, {1, 0, 0, 0, 0, 0, false}, 172799828},    // frame 107892 at 172799827.2
        {4, 48000, {0, 10, 0, 0, 0, 0, false}, 28799972},    // frame 17982 at 28799971.2
        {1, 32000, {0, 0, 0, 1, 0, 0, false}, 1334},         // 1333.33
        {1, 44100, {0, 0, 0, 1, 0, 0, false}, 1838},         // 1837.5
        {2, 48000, {0, 0, 20, 20, 83, 0, false}, 999994},    // 999993.6
        {2, 48000, {0, 0, 20, 20, 83, 6, false}, 1000000},   // with the remainder: exact
        {2, 48000, {1, 0, 0, 0, 0, 0, true}, -172800000},
        {3, 48000, {0, 0, 0, 1, 0, 0, true}, -1602},         // the magnitude lands likewise
        {6, 48000, {0, 1, 0, 2, 0, 0, false}, 1800 * 1600},  // the first label of minute 1
    };
    for (const Case& c : cases) {
        Use(c.code, c.rate);
        ATimePosition p = FromLabel(c.label);
        EXPECT_EQ(p.SampleCount(), c.samples) << c.label;
        EXPECT_EQ(p.Valid(), uint8_t(TimeKind::Samples) | uint8_t(TimeKind::Timecode));
    }
}

// No table entry: no time rather than a guessed one.
TEST_F(SamplesToTimecode, UnknownRateOrFrameRateGivesNoTime)
{
    struct Case {
        uint8_t code;
        uint8_t index;
    };
    const Case cases[] = {{2, 11}, {2, 200}, {0, 0}, {10, 1}, {255, 11}};
    for (const Case& c : cases) {
        settings.frameRateCode = c.code;
        settings.sampleRateIndex = c.index;
        ATimePosition p;
        p.SetSamples(-1000000);
        EXPECT_EQ(LabelOf(p), (Label{0, 0, 0, 0, 0, 0, false})) << int(c.code) << "/" << int(c.index);
        ATimePosition typed = FromLabel(Label{1, 2, 3, 4, 5, 6, true});
        EXPECT_EQ(typed.SampleCount(), 0);
        EXPECT_EQ(Format(p, "%t"), "-1000000");  // the count itself is still there
    }
    // Normalising needs only the frame-rate code.
    settings.frameRateCode = 2;
    settings.sampleRateIndex = 11;
    ATimePosition p = FromLabel(Label{0, 0, 90, 0, 0, 0, false});
    p.Normalise();
    EXPECT_EQ(Format(p, kTimecodePattern), "00:01:30:00");
    settings.frameRateCode = 0;
    p = FromLabel(Label{0, 0, 90, 0, 150, 0, false});
    p.Normalise();
    EXPECT_EQ(Format(p, kTimecodeSubframesPattern), "00:00:90:00.150");
}

TEST(TimePositionKinds, ValidSetMovesAsOperationsSay)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    settings.tempoMap = ExampleTempoMap();
    constexpr uint8_t S = uint8_t(TimeKind::Samples), T = uint8_t(TimeKind::Timecode), B = uint8_t(TimeKind::Bars);

    ATimePosition p;
    EXPECT_EQ(p.Valid(), 0);
    p.SetSamples(144000);
    EXPECT_EQ(p.Valid(), S);
    p.Ensure(TimeKind::Timecode);
    EXPECT_EQ(p.Valid(), S | T);
    EXPECT_EQ(p.Seconds(), 3u);
    p.Ensure(TimeKind::Bars);  // the shared storage now holds bars
    EXPECT_EQ(p.Valid(), S | B);
    EXPECT_EQ(p.Bar(), 2u);

    // From bars to timecode through the samples.
    p.SetKind(TimeKind::Bars);
    EXPECT_EQ(p.Valid(), B);
    EXPECT_EQ(p.Bar(), 2u);  // switching to its own view keeps the fields
    p.WriteBar(3);
    p.Ensure(TimeKind::Timecode);
    EXPECT_EQ(p.Valid(), S | T);
    EXPECT_EQ(p.SampleCount(), 240000);
    EXPECT_EQ(p.Seconds(), 5u);

    // Switching to the other view zeroes the fields.
    p.SetKind(TimeKind::Bars);
    EXPECT_EQ(p.Bar(), 0u);
    p.SetKind(TimeKind::Samples);
    EXPECT_EQ(p.Valid(), S);

    // Nothing current: samples read 0 and the field views read zeros.
    p.Clear();
    p.Ensure(TimeKind::Timecode);
    EXPECT_EQ(p.Valid(), T);
    EXPECT_EQ(p.SampleCount(), 0);
    EXPECT_EQ(p.Valid(), S | T);

    // Before the first beat the bars view reads 1.1.1 and stays not current.
    p.SetSamples(47999);
    EXPECT_EQ(p.Bar(), 1u);
    EXPECT_EQ(p.Beat(), 1u);
    EXPECT_EQ(p.Clock(), 1u);
    EXPECT_EQ(p.Valid(), S);

    // Parsing keeps only Samples, then each field switches to its view.
    p.SetSamples(1);
    p.Ensure(TimeKind::Timecode);
    p.ClearFields();
    EXPECT_EQ(p.Valid(), S);
    EXPECT_EQ(p.Frames(), 0u);
}

TEST(TimePositionKinds, WrappingIsOnForNewValuesAndKeptByClear)
{
    ATestTimeSettings settings;
    settings.SetRate(44100);
    ATimePosition p;
    EXPECT_TRUE(p.WrapAt24Hours());
    p.SetWrapAt24Hours(false);
    p.Clear();
    EXPECT_FALSE(p.WrapAt24Hours());
    p.WriteSamples(3810240000);
    EXPECT_EQ(p.Hours(), 24u);  // clamps instead of wrapping
    p.SetSamples(3810240000);
    EXPECT_TRUE(p.WrapAt24Hours());
    EXPECT_EQ(p.Hours(), 0u);

    ATimePosition fresh;
    fresh.Clear();
    fresh.WriteSamples(3810240000);
    EXPECT_EQ(fresh.Hours(), 0u);
}

TEST(TimecodeNormalise, CarriesFieldsIntoHigherOnes)
{
    struct Case {
        uint8_t code;
        Label in;
        const char* out;
    };
    const Case cases[] = {
        {2, {0, 0, 90, 0, 0, 0, false}, "00:01:30:00.00"},
        {2, {0, 0, 0, 0, 150, 0, false}, "00:00:00:01.50"},
        {2, {1, 0, 0, 30, 0, 0, false}, "01:00:01:05.00"},
        {4, {0, 1, 0, 0, 0, 0, false}, "00:00:59:28.00"},    // no such drop-frame label
        {4, {0, 1, 0, 1, 0, 0, false}, "00:00:59:29.00"},
        {4, {0, 10, 0, 0, 0, 0, false}, "00:10:00:00.00"},   // every tenth minute keeps 00
        {5, {0, 0, 0, 0, -1, 0, false}, "00:00:00:00.00"},   // no borrow below frame 0
        {5, {0, 0, 1, 0, -50, 0, false}, "00:00:00:29.50"},
        {1, {0, 99, 0, 0, 0, 0, false}, "01:39:00:00.00"},
        {1, {123, 0, 0, 0, 0, 0, false}, "123:00:00:00.00"},  // hours have no carry of their own
    };
    ATestTimeSettings settings;
    settings.SetRate(48000);
    for (const Case& c : cases) {
        settings.frameRateCode = c.code;
        ATimePosition p = FromLabel(c.in);
        p.Normalise();
        EXPECT_EQ(Format(p, kTimecodeSubframesPattern), c.out) << c.in;
        EXPECT_EQ(p.TimecodeNegative(), c.in.negative);
        EXPECT_EQ(p.TimecodeRemainder(), c.in.remainder);
    }
}

TEST(PackedDecimal, TimecodeWords)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    struct Case {
        Label label;
        uint64_t word;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 0, false}, 0x0000000102030405ull},
        {{0, 0, 1, 0, 0, 0, true}, 0x9999999999990000ull},  // minus one second
        {{0, 0, 0, 1, 0, 0, true}, 0x9999999999999900ull},  // minus one frame
        {{0, 0, 0, 0, 1, 0, true}, 0x9999999999999999ull},
        {{23, 59, 59, 24, 99, 0, false}, 0x0000002359592499ull},
        {{0, 0, 0, 0, 0, 0, false}, 0},
    };
    for (const Case& c : cases) {
        ATimePosition p = FromLabel(c.label);
        EXPECT_EQ(p.ToPackedDecimal(), c.word) << c.label;
        ATimePosition q;
        q.FromPackedDecimal(c.word);
        EXPECT_EQ(LabelOf(q), c.label) << std::hex << c.word;
        EXPECT_EQ(q.Valid(), uint8_t(TimeKind::Timecode));
    }

    // Only a high half from 0x50000000 up is negative.
    ATimePosition p;
    p.FromPackedDecimal(0x4999999999999999ull);
    EXPECT_FALSE(p.TimecodeNegative());
    EXPECT_EQ(Format(p, kTimecodeSubframesPattern), "100:40:42:24.99");  // 99:99:99:99.99 carried at 25 fps
    // Nibbles above 9 count at face value and are normalised.
    p.FromPackedDecimal(0x00000000000000FFull);
    EXPECT_EQ(Format(p, kTimecodeSubframesPattern), "00:00:00:01.65");
    // A word of non-decimal digits still complements to something decimal.
    p.FromPackedDecimal(0xFFFFFFFFFFFFFFFFull);
    EXPECT_TRUE(p.TimecodeNegative());
}

TEST(PackedDecimal, StepsThroughPositionsAtTheHundredth)
{
    ATestTimeSettings settings;
    settings.frameRateCode = 4;
    settings.SetRate(48000);
    for (int64_t samples : {int64_t(0), int64_t(1601), int64_t(1000000), int64_t(172800000), int64_t(-172800000)}) {
        ATimePosition p;
        p.SetSamples(samples);
        ATimePosition q;
        q.FromPackedDecimal(p.ToPackedDecimal());
        Label expected = LabelOf(p);
        expected.remainder = 0;  // the word carries no remainder
        EXPECT_EQ(LabelOf(q), expected) << samples;
    }
}

TEST(DisplayPosition, OffsetsAndTheirInverse)
{
    ATestTimeSettings settings;
    settings.absoluteOrigin = 48000;
    settings.relativeOffset = -1000;
    struct Case {
        bool bars, relative;
        int64_t position, shown;
    };
    const Case cases[] = {
        {false, false, 100000, 52000},
        {false, false, 0, -48000},
        {false, true, 100000, 51000},
        {true, false, 100000, 100000},
        {true, true, -7, -7},
    };
    for (const Case& c : cases) {
        settings.barsDisplay = c.bars;
        settings.relativeDisplay = c.relative;
        EXPECT_EQ(ToDisplayPosition(c.position), c.shown);
        EXPECT_EQ(FromDisplayPosition(c.shown), c.position);
    }
    // The inverse holds at the ends of the range too.
    settings.barsDisplay = false;
    settings.absoluteOrigin = std::numeric_limits<int64_t>::min();
    settings.relativeOffset = std::numeric_limits<int64_t>::max();
    for (bool relative : {false, true}) {
        settings.relativeDisplay = relative;
        for (int64_t p : {std::numeric_limits<int64_t>::min(), int64_t(-1), int64_t(0), std::numeric_limits<int64_t>::max()})
            EXPECT_EQ(FromDisplayPosition(ToDisplayPosition(p)), p);
    }
}

// A position before the origin shows as a negative time; its label counts back
// to the position exactly, and the label typed with its sign comes back to
// within a hundredth of a frame.
TEST(DisplayPosition, NegativeShownPositionsRoundTrip)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    settings.absoluteOrigin = 1000000;
    for (int64_t position : {int64_t(0), int64_t(1), int64_t(999999), int64_t(1000000), int64_t(2000000)}) {
        ATimePosition shown;
        shown.SetSamples(ToDisplayPosition(position));
        ATimePosition back = FromLabel(LabelOf(shown));
        EXPECT_EQ(FromDisplayPosition(back.SampleCount()), position);

        const std::string text = Format(shown, "%n%H:%M:%S:%F.%f");
        ATimePosition typed;
        Parse(typed, text, "%n%H:%M:%S:%F.%f");
        EXPECT_LE(std::abs(FromDisplayPosition(typed.SampleCount()) - position), 1920 / 100) << text;
    }
    ATimePosition start;
    start.SetSamples(ToDisplayPosition(0));
    EXPECT_EQ(Format(start, "%n%H:%M:%S:%F.%f"), "-00:00:20:20.83");
}

}  // namespace

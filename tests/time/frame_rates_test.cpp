// The exact frame arithmetic and the frame-rate and sample-rate tables.

#include "exact_arithmetic.h"
#include "frame_rates.h"

#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks rounding, the split of a sample count into hundredths of a frame, and the constant tables
// against fixed figures. The arithmetic and table tests call pure functions or read constants, so
// they need no setup. Names and nominal rates come from the current time settings, so those tests
// create an ATestTimeSettings, whose fields the free functions read while it is in scope. The last
// test needs no such object alive when it starts, because it checks the defaults first.
TEST(ExactArithmetic, IntegerDivisionRoundsAsTheModeSays)
{
    EXPECT_EQ(DivideRounded(7, 2, RoundingMode::Up), 4u);
    EXPECT_EQ(DivideRounded(7, 2, RoundingMode::Down), 3u);
    EXPECT_EQ(DivideRounded(7, 2, RoundingMode::Nearest), 4u);
    EXPECT_EQ(DivideRounded(5, 4, RoundingMode::Nearest), 1u);
    // A tie goes up: 6/4 is 1.5 and gives 2, while 5/4 is 1.25 and gives 1.
    EXPECT_EQ(DivideRounded(6, 4, RoundingMode::Nearest), 2u);
    EXPECT_EQ(DivideRounded(8, 4, RoundingMode::Up), 2u);
    // A zero divisor yields 0 in place of a division fault.
    EXPECT_EQ(DivideRounded(9, 0, RoundingMode::Up), 0u);
    // The dividend needs 71 bits, so it would be lost if the division narrowed it to 64 bits
    // first.
    EXPECT_EQ(DivideRounded(static_cast<TimeUint128>(1) << 70, 1u << 8, RoundingMode::Down), 1ull << 62);
}

// The hundredth a sample lies in, the samples it lies past that hundredth's
// first sample, and back.
TEST(ExactArithmetic, HundredthsOfSamplesAndTheirFirstSamples)
{
    const Rational spf2997 = {8008, 5};  // 1601.6 samples a frame
    struct Case {
        uint32_t m;
        Rational spf;
        uint32_t hundredths, past;
    };
    const Case cases[] = {
        {8008, spf2997, 500, 0},            // frame 5 starts on a whole sample
        {8007, spf2997, 499, 15},           // the last sample of frame 4
        {3204, spf2997, 200, 0},            // frame 2 starts at 3203.2
        {3203, spf2997, 199, 15},
        {1000000, {1920, 1}, 52083, 6},     // the hundredth starts at 999993.6
        {0xFFFFFFFFu, {1065, 1}, 403283314, 0},  // the largest count
    };
    for (const Case& c : cases) {
        const HundredthOfSample at = HundredthAt(c.m, c.spf);
        EXPECT_EQ(at.hundredths, c.hundredths) << c.m;
        EXPECT_EQ(at.samplesPast, c.past) << c.m;
        // The two halves must add up to the input. For 8007, hundredth 499 starts at 499 * 16.016
        // = 7991.984, so its first sample is 7992, and 15 more give 8007.
        EXPECT_EQ(FirstSampleOfHundredth(at.hundredths, c.spf) + at.samplesPast, c.m) << c.m;
    }
    EXPECT_EQ(FirstSampleOfHundredth(180000, spf2997), 2882880u);  // frame 1800
    EXPECT_EQ(FirstSampleOfHundredth(1, spf2997), 17u);            // 16.016
    // Beyond 64 bits of product: 2^56 hundredths of 1601.6 samples.
    EXPECT_EQ(FirstSampleOfHundredth(1ull << 56, spf2997), 1154074426111453823ull);
}

TEST(FrameRateTables, SamplesPerFrameAreExactFractionsInLowestTerms)
{
    using E = ExactFrameRate;
    auto spf = [](E f, int index) { return kSamplesPerFrame[static_cast<int>(f)][index]; };
    EXPECT_EQ(spf(E::Fps25, 0), (Rational{1920, 1}));
    EXPECT_EQ(spf(E::Fps24, 1), (Rational{3675, 2}));      // 1837.5
    EXPECT_EQ(spf(E::Fps29_97, 0), (Rational{8008, 5}));   // 1601.6
    EXPECT_EQ(spf(E::Fps23_976, 0), (Rational{2002, 1}));
    EXPECT_EQ(spf(E::Fps30, 10), (Rational{3200, 1}));
    // 44144.1 * 1001 / 30000 = 1472.94147, a fraction that needs the full denominator of 100000.
    EXPECT_EQ(spf(E::Fps29_97, 4), (Rational{147294147, 100000}));  // 44144.1 Hz at 29.97
    EXPECT_EQ(spf(E::Fps29_97, 5), (Rational{1600, 1}));   // both pulled down: whole again
    static_assert(sizeof(kSamplesPerFrame) / sizeof(Rational) == 55);
}

TEST(FrameRateTables, WrapLengths)
{
    // Frame-rate codes start at 1 but table rows at 0, so code 0 must not be passed here.
    auto wrap = [](int code, int index) { return kWrapLengths[code - 1][index]; };
    EXPECT_EQ(wrap(2, 1), 3810240000u);
    // A day has 2,589,408 drop-frame labels; times 1601.6 that is 4147195852.8, rounded up to a
    // whole sample.
    EXPECT_EQ(wrap(4, 0), 4147195853u);
    EXPECT_EQ(wrap(9, 0), 3981312000u);
    EXPECT_EQ(wrap(6, 0), 4143052800u);   // 2,589,408 frames of 1600 samples
    EXPECT_EQ(wrap(3, 0), 4151347200u);   // 24 hours of 30-frame labels at 29.97
    // 2,160,000 frames of 25 fps labels, each 1837.5 samples long, the frame length of 24 fps at
    // 44100 Hz.
    EXPECT_EQ(wrap(7, 1), 3969000000u);
    for (int code = 1; code <= 9; ++code) {
        // A day at 88200 or 96000 Hz exceeds 32 bits, so the entry is capped at the largest count.
        EXPECT_EQ(wrap(code, 9), 0xFFFFFFFFu) << code;
        EXPECT_EQ(wrap(code, 10), 0xFFFFFFFFu) << code;
    }
    // With 2000 samples a frame at index 0, a day would be 4,320,000,000 samples, just past the
    // cap.
    for (int index : {0, 5, 6})
        EXPECT_EQ(wrap(7, index), 0xFFFFFFFFu) << index;
    for (int index : {1, 2, 3, 4, 7, 8})
        EXPECT_LT(wrap(7, index), 0xFFFFFFFFu) << index;
}

TEST(FrameRateTables, SampleRateLookups)
{
    struct Case {
        uint32_t rate;
        uint8_t index;
    };
    // A rate takes the index of the highest table rate not above it: 44055 still belongs to 32032,
    // and 44056 starts the next. Below 31968 the result is 11, for no known rate. The indices do
    // not follow the order of the rates.
    const Case cases[] = {
        {44120, 1}, {50000, 6}, {31000, 11}, {0, 11},     {31967, 11}, {31968, 7},
        {32000, 2}, {32031, 2}, {32032, 8},  {44055, 8},  {44056, 3},  {44100, 1},
        {44144, 4}, {47951, 4}, {47952, 5},  {48000, 0},  {48048, 6},  {88199, 6},
        {88200, 9}, {96000, 10}, {0xFFFFFFFFu, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SampleRateIndexOf(c.rate), c.index) << c.rate;
    EXPECT_EQ(SampleRateOf(3), 44056u);
    EXPECT_EQ(SampleRateOf(10), 96000u);
    EXPECT_EQ(SampleRateOf(11), 0u);
    EXPECT_EQ(SampleRateOf(255), 0u);
    for (uint8_t index = 0; index < kSampleRateCount; ++index)
        EXPECT_EQ(SampleRateIndexOf(SampleRateOf(index)), index);
}

TEST(FrameRateTables, NamesAndNominalRatesOfTheCurrentCode)
{
    struct Case {
        uint8_t code;
        const char* name;
        uint32_t nominal;
    };
    const Case cases[] = {
        {0, "", 0},           {1, "24 fps", 24},        {2, "25 fps", 25},         {3, "29.97 fps", 30},
        {4, "29.97D fps", 30}, {5, "30 fps", 30},        {6, "30D fps", 30},        {7, "25 fps + 4%", 25},
        {8, "23 fps", 24},    {9, "24 fps - 4%", 24},   {10, "", 0},               {255, "", 0},
    };
    ATestTimeSettings settings;
    for (const Case& c : cases) {
        // The functions read the settings on each call, so changing the field is enough.
        settings.frameRateCode = c.code;
        EXPECT_EQ(std::string(FrameRateName()), c.name);
        EXPECT_EQ(NominalFramesPerSecond(), c.nominal) << int(c.code);
    }
}

TEST(TimeSettings, DefaultsApplyWhileNoModelIsInstalled)
{
    EXPECT_EQ(std::string(FrameRateName()), "25 fps");
    EXPECT_EQ(TimeSettings().SampleRateIndex(), 1);
    EXPECT_EQ(TimeSettings().TempoMap().CountInUse(), 0);
    {
        ATestTimeSettings settings;
        settings.frameRateCode = 5;
        EXPECT_EQ(std::string(FrameRateName()), "30 fps");
    }
    // Leaving the scope above must bring the defaults back, or one test's settings would leak into
    // the next.
    EXPECT_EQ(std::string(FrameRateName()), "25 fps");
}

}  // namespace

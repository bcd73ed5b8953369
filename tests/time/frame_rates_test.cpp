// 32.32 fixed point and the frame-rate and sample-rate tables.

#include "fixed_point.h"
#include "frame_rates.h"

#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint64_t kHalf = 0x80000000u;

Fixed32x32 Fx(uint32_t whole, uint32_t fraction) { return Fixed32x32{whole, fraction}; }

TEST(FixedPoint, FramesOfIsTheTruncatedExactQuotient)
{
    struct Case {
        uint32_t samples;
        Fixed32x32 perFrame;
        Fixed32x32 expected;
    };
    const Case cases[] = {
        {1000000, Fx(1920, 0), Fx(520, 3579139413u)},        // 520.8333.. : 0.8333.. * 2^32 = 3579139413.33
        {3840, Fx(1920, 0), Fx(2, 0)},                       // whole frames come out exact
        {1837, Fx(1837, kHalf), Fx(0, 4293798597u)},         // 1837 / 1837.5 = 0.999727891..
        {0xFFFFFFFFu, Fx(1065, 0), Fx(4032833, 604924971u)},  // the largest count
        {5, Fx(0, 0), Fx(0, 0)},                             // no frame length gives 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramesOf(c.samples, c.perFrame), c.expected) << c.samples;
        // The definition itself: the largest q with q * perFrame <= samples * 2^32.
        if (c.perFrame.Raw() != 0) {
            const TimeUint128 q = FramesOf(c.samples, c.perFrame).Raw();
            const TimeUint128 n = static_cast<TimeUint128>(c.samples) << 64;
            EXPECT_TRUE(q * c.perFrame.Raw() <= n && (q + 1) * c.perFrame.Raw() > n) << c.samples;
        }
    }
}

TEST(FixedPoint, ToWholeRoundsAsTheModeSays)
{
    struct Case {
        Fixed32x32 x;
        uint32_t up, down, nearest;
    };
    const Case cases[] = {
        {Fx(7, 0), 7, 7, 7},
        {Fx(7, 1), 8, 7, 7},
        {Fx(7, kHalf - 1), 8, 7, 7},
        {Fx(7, kHalf), 8, 7, 8},
        {Fx(7, 0xFFFFFFFFu), 8, 7, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToWhole(c.x, RoundingMode::Up), c.up);
        EXPECT_EQ(ToWhole(c.x, RoundingMode::Down), c.down);
        EXPECT_EQ(ToWhole(c.x, RoundingMode::Nearest), c.nearest);
    }
}

TEST(FixedPoint, HundredthsProductsAndIntegerDivision)
{
    EXPECT_EQ(FromHundredths(52083), Fx(520, 3564822855u));  // 0.83 * 2^32 = 3564822855.68, cut
    EXPECT_EQ(FromHundredths(100), Fx(1, 0));
    EXPECT_EQ(Times100(Fx(520, 3579139413u)), Fx(52083, 1431655732u));  // 52083.333..
    EXPECT_EQ(Multiply(Fx(1601, 2576980378u), Fx(2, kHalf)), Fx(4004, 1));  // 1601.6 (rounded up) * 2.5
    EXPECT_EQ(Multiply(Fx(0x80000000u, 0), Fx(4, 0)), Fx(0, 0));           // the whole part wraps at 2^32
    EXPECT_EQ(DivideRounded(7, 2, RoundingMode::Up), 4u);
    EXPECT_EQ(DivideRounded(7, 2, RoundingMode::Down), 3u);
    EXPECT_EQ(DivideRounded(7, 2, RoundingMode::Nearest), 4u);
    EXPECT_EQ(DivideRounded(5, 4, RoundingMode::Nearest), 1u);
    EXPECT_EQ(DivideRounded(9, 0, RoundingMode::Up), 0u);
}

TEST(FrameRateTables, SamplesPerFrameExamplesAndRounding)
{
    using E = ExactFrameRate;
    auto spf = [](E f, int index) { return kSamplesPerFrame[static_cast<int>(f)][index]; };
    EXPECT_EQ(spf(E::Fps25, 0), Fx(1920, 0));
    EXPECT_EQ(spf(E::Fps24, 1), Fx(1837, kHalf));
    EXPECT_EQ(spf(E::Fps29_97, 0), Fx(1601, 2576980378u));
    EXPECT_EQ(spf(E::Fps23_976, 0), Fx(2002, 0));
    EXPECT_EQ(spf(E::Fps30, 10), Fx(3200, 0));

    // Every one of the 55 entries is the exact ratio rounded to the nearest
    // 1/2^32: |raw * den - num * 2^32| <= den / 2.
    static_assert(sizeof(kSamplesPerFrame) / sizeof(Fixed32x32) == 55);
    for (int f = 0; f < kExactFrameRateCount; ++f) {
        for (int r = 0; r < kSampleRateCount; ++r) {
            const TimeUint128 num = (static_cast<TimeUint128>(kExactSampleRates[r].numerator) *
                                     kExactFramesPerSecond[f].denominator)
                                    << 32;
            const TimeUint128 den =
                static_cast<TimeUint128>(kExactSampleRates[r].denominator) * kExactFramesPerSecond[f].numerator;
            const TimeUint128 scaled = static_cast<TimeUint128>(kSamplesPerFrame[f][r].Raw()) * den;
            const TimeUint128 error = scaled > num ? scaled - num : num - scaled;
            EXPECT_LE(error * 2, den) << f << " " << r;
        }
    }
}

TEST(FrameRateTables, WrapLengths)
{
    auto wrap = [](int code, int index) { return kWrapLengths[code - 1][index]; };
    EXPECT_EQ(wrap(2, 1), 3810240000u);
    EXPECT_EQ(wrap(4, 0), 4147195853u);
    EXPECT_EQ(wrap(9, 0), 3981312000u);
    EXPECT_EQ(wrap(6, 0), 4143052800u);   // 2,589,408 frames of 1600 samples
    EXPECT_EQ(wrap(3, 0), 4151347200u);   // 24 hours of 30-frame labels at 29.97
    EXPECT_EQ(wrap(7, 1), 3969000000u);
    for (int code = 1; code <= 9; ++code) {
        EXPECT_EQ(wrap(code, 9), 0xFFFFFFFFu) << code;
        EXPECT_EQ(wrap(code, 10), 0xFFFFFFFFu) << code;
    }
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
    EXPECT_EQ(std::string(FrameRateName()), "25 fps");
}

}  // namespace

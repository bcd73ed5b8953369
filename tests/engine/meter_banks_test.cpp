/*
 * Checks how linear meter levels become decibels and how the banks keep peaks between reads. The
 * table gives the level for each half-decibel step, LevelToCentiBel runs it backwards with
 * interpolation, and Read reports whole decibels. Apply stores a reading and raises the holds;
 * Read hands the holds out and then clears them, so the order of these calls decides what is
 * shown.
 */
#include "meter_banks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CentiBelTable, HasTheHalfDecibelSteps)
{
    // Index i stands for i * 0.5 - 120 dB. Entries 0 and 1 come to 8.39 and 8.89, and both
    // truncate to 8; index 240 is 0 dB and 256 is +8 dB.
    EXPECT_EQ(kCentiBelTable[0], 8u);
    EXPECT_EQ(kCentiBelTable[1], 8u);
    EXPECT_EQ(kCentiBelTable[240], kMeterFullScale);
    EXPECT_EQ(kCentiBelTable[256], 21071228u);
    for (int i = 1; i < 257; ++i)
        EXPECT_LE(kCentiBelTable[i - 1], kCentiBelTable[i]) << i;
#ifndef _WIN32
    // glibc's pow is correctly rounded; the written table must be the formula.
    for (int i = 0; i < 257; ++i)
        EXPECT_EQ(kCentiBelTable[i], static_cast<uint32_t>(8388607.0 * std::pow(10.0, (i * 0.5 - 120) / 20))) << i;
#endif
}

struct CentiBelCase {
    uint32_t level;
    int16_t centiBel;
};

class CentiBel : public ::testing::TestWithParam<CentiBelCase> {};

TEST_P(CentiBel, Converts)
{
    EXPECT_EQ(LevelToCentiBel(GetParam().level), GetParam().centiBel);
}

// Level 9 finds step 3, and 3 * 50 - 12000 is -11850. Level 8 gives the floor although step 1
// holds 8 as well, and levels above the table stay at 800.
INSTANTIATE_TEST_SUITE_P(Meters, CentiBel,
                         ::testing::Values(CentiBelCase{0, -12000}, CentiBelCase{8, -12000},
                                           CentiBelCase{9, -11850},  // largest c with T[c] <= 9 is 3
                                           CentiBelCase{kMeterFullScale, 0},
                                           CentiBelCase{kCentiBelTable[239], -50},
                                           CentiBelCase{21071228, 800}, CentiBelCase{0xFFFFFFFFu, 800},
                                           // halfway between -6.0 dB and -5.5 dB rounds to the nearer 0.01 dB
                                           CentiBelCase{(kCentiBelTable[228] + kCentiBelTable[229]) / 2, -575}));

struct ReadCase {
    uint32_t level;
    int32_t shown;
};

class MeterRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(MeterRead, GivesWholeDecibelsWithOverloadAndFloor)
{
    uint32_t levels[kMeterCount] = {}, peaks[kMeterCount] = {};
    // One input goes to each bank at different indices, so swapped banks or a shifted index would
    // show up.
    levels[7] = GetParam().level;
    peaks[59] = GetParam().level;
    AMeterBanks banks;
    banks.Apply(levels, peaks);
    int32_t a[kMeterCount], b[kMeterCount];
    banks.Read(a, b);
    EXPECT_EQ(a[7], GetParam().shown);
    EXPECT_EQ(b[59], GetParam().shown);
    EXPECT_EQ(a[0], -65);
}

// Full scale and above show 1 as overload, while half a decibel below shows 0. Level 9, about
// -118.5 dB, is raised to the floor of -65.
INSTANTIATE_TEST_SUITE_P(Meters, MeterRead,
                         ::testing::Values(ReadCase{kMeterFullScale, 1}, ReadCase{0, -65},
                                           ReadCase{kCentiBelTable[239], 0}, ReadCase{kCentiBelTable[200], -20},
                                           ReadCase{kCentiBelTable[1] + 1, -65}, ReadCase{0x7FFFFFFFu, 1}));

TEST(MeterBanks, IdenticalReadingsAreNoChange)
{
    uint32_t levels[kMeterCount] = {}, peaks[kMeterCount] = {};
    AMeterBanks banks;
    EXPECT_FALSE(banks.Apply(levels, peaks)) << "all zero equals the initial state";
    peaks[3] = 1000;
    EXPECT_TRUE(banks.Apply(levels, peaks));
    EXPECT_FALSE(banks.Apply(levels, peaks));
}

TEST(MeterBanks, AShortPeakBetweenReadsStillShowsOnce)
{
    uint32_t levels[kMeterCount] = {}, peaks[kMeterCount] = {};
    AMeterBanks banks;
    levels[12] = kMeterFullScale;
    banks.Apply(levels, peaks);
    levels[12] = kCentiBelTable[200];  // -20 dB
    banks.Apply(levels, peaks);

    int32_t a[kMeterCount], b[kMeterCount];
    banks.Read(a, b);
    EXPECT_EQ(a[12], 1) << "the hold kept the full-scale peak";
    // The second read falls back to the latest reading, not to the floor.
    banks.Read(a, b);
    EXPECT_EQ(a[12], -20) << "holds were cleared by the read";
}

}  // namespace

/*
 * Checks the arithmetic on packed decimal words, in which a hex nibble holds one decimal digit, so
 * 0x59 reads as fifty-nine. Adding and subtracting, flooring to a step and converting to a plain
 * count are tested separately, on literals whose digits can be read directly.
 */
#include "packed_decimal.h"

#include <gtest/gtest.h>

TEST(PackedDecimal, AddsAndSubtractsDigitWiseWithCarryAndTensComplement)
{
    // Results keep sixteen digits. 0x1234567890123456 - 0x8765432109876543 falls below zero, so
    // 10^16 is added and 0x2469135780246913 remains. In 0xA0 + 0x90 the nibbles 10 and 9 make 19:
    // digit 9, carry 1.
    struct Case {
        uint64_t a, b, sum, difference;
    } cases[] = {
        {0x0, 0x0, 0x0, 0x0},
        {0x59, 0x1, 0x60, 0x58},
        {0x99990101, 0x10000, 0x100000101, 0x99980101},
        {0x0100, 0x0200, 0x0300, 0x9999999999999900},  // 1 - 2 frames: ten's complement of 0x100
        {0x9999999999999999, 0x1, 0x0, 0x9999999999999998},
        {0x5000000000000000, 0x5000000000000000, 0x0, 0x0},            // the carry out of the top digit goes
        {0x1234567890123456, 0x8765432109876543, 0x9999999999999999, 0x2469135780246913},
        {0xA0, 0x90, 0x190, 0x10},  // a nibble above 9 counts at its value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackedAdd(c.a, c.b), c.sum) << std::hex << c.a << " + " << c.b;
        EXPECT_EQ(PackedSubtract(c.a, c.b), c.difference) << std::hex << c.a << " - " << c.b;
    }
}

TEST(PackedDecimal, FloorsTheStepsTopFieldAndClearsTheLowerOnes)
{
    struct Case {
        uint64_t word, step, floored;
    } cases[] = {
        {0x01234567, 0x0200, 0x01234400},        // 2 frames: frames 45 -> 44, subframes cleared
        {0x01234567, 0x1000, 0x01234000},        // 10 frames
        {0x01234567, 0x200000, 0x01200000},      // 20 seconds
        {0x0000000523595999, 0x0000000200000000, 0x0000000400000000},  // 2 hours
        {0x01234567, 0x0, 0x01234567},           // step 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloorToStep(c.word, c.step, kTimecodeFieldWidths), c.floored) << std::hex << c.word;
    }
    // Digits above the five timecode fields go.
    EXPECT_EQ(FloorToStep(0x317712345678, 0x01000000, kTimecodeFieldWidths), 0x7712000000u);
    // Bars: clock, beat, 4-digit bar.
    EXPECT_EQ(FloorToStep(0x00370304, 0x50000, kBarsFieldWidths), 0x00350000u);
    // A field is floored as a plain number counted from 0: beat 3 in steps of 2 becomes 2, and
    // below, bar 1234 in steps of 1000 becomes 1000.
    EXPECT_EQ(FloorToStep(0x00370304, 0x200, kBarsFieldWidths), 0x00370200u);
    EXPECT_EQ(FloorToStep(0x12340304, 0x10000000, kBarsFieldWidths), 0x10000000u);
}

TEST(PackedDecimal, CountsInTheSmallestUnitWithTheRadicesBeforeEachPair)
{
    // radices[i] is how many of pair i make one of pair i + 1, so the pairs weigh 1, 100, 2500,
    // 150000 and 9000000. The last check adds up to 9307905.
    const uint32_t radices[4] = {100, 25, 60, 60};
    EXPECT_EQ(DecimalToCount(0x01, radices), 1u);
    EXPECT_EQ(DecimalToCount(0x0100, radices), 100u);
    EXPECT_EQ(DecimalToCount(0x010000, radices), 2500u);
    EXPECT_EQ(DecimalToCount(0x01000000, radices), 150000u);
    EXPECT_EQ(DecimalToCount(0x0100000000, radices), 9000000u);
    EXPECT_EQ(DecimalToCount(0x010000000000, radices), 900000000u);  // beyond the radices: x 100
    EXPECT_EQ(DecimalToCount(0x0102030405, radices), 9000000u + 2 * 150000 + 3 * 2500 + 4 * 100 + 5);
}

#pragma once
// The sample-rate and frame-rate tables and what is derived from them: the
// samples in one frame, the samples in one wrap period of the timecode, and
// the digit weights of the timecode labels. Every table is computed at compile
// time from exact rationals, and the samples in a frame stay exact: a frame or
// a hundredth of a frame begins at a fraction of a sample at most rates, and
// any rounding of that length would put some boundary a sample off.

#include "exact_arithmetic.h"

#include <array>
#include <cstdint>
#include <numeric>

// SampleRateIndex: 0 to 10 name a rate, 11 is "unknown".
inline constexpr uint8_t kSampleRateCount = 11;
inline constexpr uint8_t kUnknownSampleRateIndex = 11;
// The highest rate the recorder runs, 96 kHz, pulled up by 1001/1000 as the
// lower rates are. Above it a rate falls in no index's band: the thresholds
// would give it index 10, but nothing the recorder plays runs there.
inline constexpr uint32_t kHighestSampleRate = 96096;

// The rate that identifies each index, and the exact rate the arithmetic uses
// (pull-down and pull-up rates are the base rate times 1000/1001 and 1001/1000).
inline constexpr uint32_t kSampleRateThresholds[kSampleRateCount] = {48000, 44100, 32000, 44056, 44144, 47952,
                                                                      48048, 31968, 32032, 88200, 96000};
inline constexpr Rational kExactSampleRates[kSampleRateCount] = {
    {48000, 1},          {44100, 1},          {32000, 1},          {44100000, 1001},
    {44144100, 1000},    {48000000, 1001},    {48048000, 1000},    {32000000, 1001},
    {32032000, 1000},    {88200, 1},          {96000, 1}};

// The five exact frame rates behind the nine frame-rate codes.
enum class ExactFrameRate : uint8_t { Fps23_976, Fps24, Fps25, Fps29_97, Fps30 };
inline constexpr uint8_t kExactFrameRateCount = 5;
inline constexpr Rational kExactFramesPerSecond[kExactFrameRateCount] = {
    {24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}};

// Digit weights in frames of the eight label digits: tens of hours, hours,
// tens of minutes, minutes, tens of seconds, seconds, tens of frames, frames.
enum class RadixSet : uint8_t { Frames24, Frames25, Frames30, DropFrame };
inline constexpr uint32_t kFrameRadices[4][8] = {
    {864000, 86400, 14400, 1440, 240, 24, 10, 1},
    {900000, 90000, 15000, 1500, 250, 25, 10, 1},
    {1080000, 108000, 18000, 1800, 300, 30, 10, 1},
    {1078920, 107892, 17982, 1798, 300, 30, 10, 1},
};
// Drop-frame labels skip frames 00 and 01 at this digit (minutes units),
// except where the digit is 0 (every tenth minute).
inline constexpr int kDropDigit = 3;

// FrameRateCode 1 to 9; 0 is the one code kept for "unknown".
inline constexpr uint8_t kFirstFrameRateCode = 1;
inline constexpr uint8_t kLastFrameRateCode = 9;
inline constexpr uint8_t kFrameRateCount = 9;
inline constexpr uint8_t kUnknownFrameRateCode = 0;

struct FrameRateInfo {
    const char* name;
    ExactFrameRate exact;
    RadixSet radices;
    uint32_t nominalFramesPerSecond;
    Rational wrapSeconds;  // one wrap period in seconds of the exact rate
};

// Drop-frame counts 2,589,408 labels in 24 hours.
inline constexpr FrameRateInfo kFrameRates[kFrameRateCount] = {
    {"24 fps", ExactFrameRate::Fps24, RadixSet::Frames24, 24, {86400, 1}},
    {"25 fps", ExactFrameRate::Fps25, RadixSet::Frames25, 25, {86400, 1}},
    {"29.97 fps", ExactFrameRate::Fps29_97, RadixSet::Frames30, 30, {864864, 10}},
    {"29.97D fps", ExactFrameRate::Fps29_97, RadixSet::DropFrame, 30, {2589408ull * 1001, 30000}},
    {"30 fps", ExactFrameRate::Fps30, RadixSet::Frames30, 30, {86400, 1}},
    {"30D fps", ExactFrameRate::Fps30, RadixSet::DropFrame, 30, {2589408, 30}},
    {"25 fps + 4%", ExactFrameRate::Fps25, RadixSet::Frames25, 25, {90000, 1}},
    {"23 fps", ExactFrameRate::Fps23_976, RadixSet::Frames24, 24, {864864, 10}},
    {"24 fps - 4%", ExactFrameRate::Fps24, RadixSet::Frames24, 24, {82944, 1}},
};

namespace frame_rate_tables {

constexpr uint64_t RoundedQuotient(TimeUint128 numerator, TimeUint128 denominator)
{
    return static_cast<uint64_t>((numerator + denominator / 2) / denominator);
}

// Exact rate / exact frames per second, in lowest terms.
constexpr std::array<std::array<Rational, kSampleRateCount>, kExactFrameRateCount> MakeSamplesPerFrame()
{
    std::array<std::array<Rational, kSampleRateCount>, kExactFrameRateCount> table{};
    for (int f = 0; f < kExactFrameRateCount; ++f) {
        for (int r = 0; r < kSampleRateCount; ++r) {
            const Rational rate = kExactSampleRates[r];
            const Rational fps = kExactFramesPerSecond[f];
            const uint64_t numerator = rate.numerator * fps.denominator;
            const uint64_t denominator = rate.denominator * fps.numerator;
            const uint64_t common = std::gcd(numerator, denominator);
            table[f][r] = Rational{numerator / common, denominator / common};
        }
    }
    return table;
}

// Exact rate * wrap period, rounded to the nearest sample, capped at 2^32 - 1.
constexpr std::array<std::array<uint32_t, kSampleRateCount>, kFrameRateCount> MakeWrapLengths()
{
    std::array<std::array<uint32_t, kSampleRateCount>, kFrameRateCount> table{};
    for (int c = 0; c < kFrameRateCount; ++c) {
        for (int r = 0; r < kSampleRateCount; ++r) {
            const Rational rate = kExactSampleRates[r];
            const Rational period = kFrameRates[c].wrapSeconds;
            const uint64_t samples =
                RoundedQuotient(static_cast<TimeUint128>(rate.numerator) * period.numerator,
                                static_cast<TimeUint128>(rate.denominator) * period.denominator);
            table[c][r] = samples < 0xFFFFFFFFull ? static_cast<uint32_t>(samples) : 0xFFFFFFFFu;
        }
    }
    return table;
}

}  // namespace frame_rate_tables

// samplesPerFrame[exact frame rate][SampleRateIndex]: 55 exact fractions.
inline constexpr auto kSamplesPerFrame = frame_rate_tables::MakeSamplesPerFrame();
// wrapLength[FrameRateCode - 1][SampleRateIndex].
inline constexpr auto kWrapLengths = frame_rate_tables::MakeWrapLengths();

namespace frame_rate_tables {

// What the 64-bit arithmetic below relies on, for every entry: a sample count
// below 2^32 times 100 times the denominator stays below 2^64, and a hundredth
// of a frame spans at least one sample, so every hundredth has a first sample.
constexpr bool EveryEntryFits()
{
    for (const auto& row : kSamplesPerFrame) {
        for (const Rational& spf : row) {
            if (spf.denominator == 0 || 100 * spf.denominator > ~0ull / 0xFFFFFFFFull)
                return false;
            if (spf.numerator < 100 * spf.denominator || spf.numerator >= (1ull << 32))
                return false;
        }
    }
    return true;
}
static_assert(EveryEntryFits());

}  // namespace frame_rate_tables

// Where a sample lies in the frames: the hundredth of a frame it is in
// (hundredths / 100 is the frame, hundredths % 100 the subframe), and how many
// samples it lies past the first sample of that hundredth.
struct HundredthOfSample {
    uint32_t hundredths;
    uint32_t samplesPast;
};

// Exact for every 32-bit count: sample m lies in hundredth h when
// h <= m * 100 / samplesPerFrame < h + 1, so h is one 64-bit quotient. The
// first sample of h is the first at or after its exact start h * spf / 100,
// which lies (m * 100 * den - h * num) / (100 * den) samples before m; that
// quotient's whole part is how far m lies past the first sample.
constexpr HundredthOfSample HundredthAt(uint32_t m, Rational samplesPerFrame)
{
    const uint64_t perHundredth = 100 * samplesPerFrame.denominator;
    const uint64_t scaled = m * perHundredth;
    const uint64_t hundredths = scaled / samplesPerFrame.numerator;
    const uint64_t past = scaled % samplesPerFrame.numerator;
    return HundredthOfSample{static_cast<uint32_t>(hundredths), static_cast<uint32_t>(past / perHundredth)};
}

// The first sample at or after the exact start of hundredth h: the inverse of
// HundredthAt, so HundredthAt of the result is h again. For h below 2^56 (the
// most that timecode fields of 32 bits each add up to) the result is below
// 2^63.
constexpr uint64_t FirstSampleOfHundredth(uint64_t hundredths, Rational samplesPerFrame)
{
    const TimeUint128 scaled = static_cast<TimeUint128>(hundredths) * samplesPerFrame.numerator;
    const uint64_t perHundredth = 100 * samplesPerFrame.denominator;
    if ((scaled >> 64) == 0) {
        const uint64_t narrow = static_cast<uint64_t>(scaled);
        return narrow / perHundredth + (narrow % perHundredth != 0 ? 1 : 0);
    }
    return DivideRounded(scaled, perHundredth, RoundingMode::Up);
}

// Everything a timecode conversion needs for one frame-rate code at one
// sample rate.
struct TimecodeRules {
    Rational samplesPerFrame;
    uint32_t wrapLength;
    RadixSet radices;
};

// false when the code is outside 1 to 9 or the index outside 0 to 10: those
// have no table entry, and the callers then have no timecode to give.
constexpr bool TimecodeRulesOf(uint8_t code, uint8_t sampleRateIndex, TimecodeRules& out)
{
    if (code < kFirstFrameRateCode || code > kLastFrameRateCode || sampleRateIndex >= kSampleRateCount)
        return false;
    const FrameRateInfo& info = kFrameRates[code - 1];
    out.samplesPerFrame = kSamplesPerFrame[static_cast<int>(info.exact)][sampleRateIndex];
    out.wrapLength = kWrapLengths[code - 1][sampleRateIndex];
    out.radices = info.radices;
    return true;
}

// false for a code outside 1 to 9.
constexpr bool RadicesOf(uint8_t code, RadixSet& out)
{
    if (code < kFirstFrameRateCode || code > kLastFrameRateCode)
        return false;
    out = kFrameRates[code - 1].radices;
    return true;
}

// The index whose threshold is the highest at or below the rate; 11 for a rate
// below every threshold.
uint8_t SampleRateIndexOf(uint32_t rate);
// Whether the recorder runs at the rate: from the lowest threshold up to
// kHighestSampleRate.
bool IsRecorderSampleRate(uint32_t rate);
// The code as the project keeps it: itself for 1 to 9, kUnknownFrameRateCode
// for any other.
uint8_t KnownFrameRateCode(uint8_t code);
// The threshold rate of an index; 0 for 11 or any other value.
uint32_t SampleRateOf(uint8_t index);

// Name and nominal frames per second of a code; "" and 0 outside 1 to 9.
const char* FrameRateNameOf(uint8_t code);
uint32_t NominalFramesPerSecondOf(uint8_t code);
// The same for the project's current frame-rate code.
const char* FrameRateName();
uint32_t NominalFramesPerSecond();

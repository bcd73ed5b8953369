#pragma once
// An exact model of timecode labels, written on its own terms to hold the time
// layer against: the rates as the tables state them, plain rationals in 128
// bits, and drop-frame labels by the usual count of dropped frames (two in
// every minute that is not a tenth one) rather than by digit weights.
//
// A hundredth of a frame owns the samples from the first one at or after its
// exact start up to the first one of the next hundredth; a sample's label is
// the hundredth that owns it, and its remainder is how far it lies past that
// hundredth's first sample.

#include "time/timecode_label.h"

#include <cstdint>

namespace exact_model {

__extension__ typedef unsigned __int128 Wide;

// Sample rates by index: the base rates and their pull-downs (x 1000/1001)
// and pull-ups (x 1001/1000).
struct SampleRate {
    uint32_t hz;  // the rate the recorder reports
    Wide numerator, denominator;
};
inline constexpr SampleRate kRates[11] = {
    {48000, 48000, 1},
    {44100, 44100, 1},
    {32000, 32000, 1},
    {44056, 44100ull * 1000, 1001},
    {44144, 44100ull * 1001, 1000},
    {47952, 48000ull * 1000, 1001},
    {48048, 48000ull * 1001, 1000},
    {31968, 32000ull * 1000, 1001},
    {32032, 32000ull * 1001, 1000},
    {88200, 88200, 1},
    {96000, 96000, 1},
};

// Frame-rate codes 1 to 9: exact frames per second, labels per second, drop
// frame or not, and the wrap period in seconds of the exact rate.
struct FrameRate {
    Wide fpsNumerator, fpsDenominator;
    uint32_t labelsPerSecond;
    bool drop;
    Wide wrapNumerator, wrapDenominator;
};
inline constexpr FrameRate kCodes[10] = {
    {},
    {24, 1, 24, false, 86400, 1},
    {25, 1, 25, false, 86400, 1},
    {30000, 1001, 30, false, 864864, 10},        // 86486.4
    {30000, 1001, 30, true, 863999136, 10000},   // 86399.9136
    {30, 1, 30, false, 86400, 1},
    {30, 1, 30, true, 863136, 10},               // 86313.6
    {25, 1, 25, false, 90000, 1},
    {24000, 1001, 24, false, 864864, 10},
    {24, 1, 24, false, 82944, 1},
};

using Label = TimecodeLabel;

class AModel {
public:
    AModel(uint8_t code, uint8_t rateIndex) : fps_(kCodes[code]), rate_(kRates[rateIndex])
    {
        // Samples a hundredth of a frame: rate / (100 * fps).
        num_ = rate_.numerator * fps_.fpsDenominator;
        den_ = 100 * rate_.denominator * fps_.fpsNumerator;
        // Round half up, at most 2^32 - 1.
        const Wide twice = 2 * rate_.numerator * fps_.wrapNumerator;
        const Wide wrap = (twice + rate_.denominator * fps_.wrapDenominator) / (2 * rate_.denominator * fps_.wrapDenominator);
        wrap_ = wrap < 0xFFFFFFFFu ? static_cast<uint64_t>(wrap) : 0xFFFFFFFFu;
    }

    uint64_t WrapLength() const { return wrap_; }
    uint32_t RateHz() const { return rate_.hz; }

    // The first sample at or after the exact start of hundredth h.
    uint64_t FirstSample(uint64_t hundredth) const
    {
        const Wide start = static_cast<Wide>(hundredth) * num_;
        return static_cast<uint64_t>((start + den_ - 1) / den_);
    }
    // The hundredth that owns sample m.
    uint64_t HundredthOf(uint64_t m) const { return static_cast<uint64_t>(static_cast<Wide>(m) * den_ / num_); }

    // The label of a position, wrapped at the wrap length or clamped at
    // 2^32 - 1 as asked.
    Label LabelOf(int64_t samples, bool wrap) const
    {
        const uint64_t magnitude = samples < 0 ? 0 - static_cast<uint64_t>(samples) : static_cast<uint64_t>(samples);
        const uint64_t m = wrap ? magnitude % wrap_ : (magnitude < 0xFFFFFFFFu ? magnitude : 0xFFFFFFFFu);
        const uint64_t h = HundredthOf(m);
        Label label = FrameLabel(h / 100);
        label.subframes = static_cast<int32_t>(h % 100);
        label.remainder = static_cast<int32_t>(m - FirstSample(h));
        label.negative = samples < 0 && m != 0;
        return label;
    }

    // The hours, minutes, seconds and frames of a frame count.
    Label FrameLabel(uint64_t frame) const
    {
        uint64_t n = frame;
        if (fps_.drop) {
            // Labels 00 and 01 are skipped at the start of every minute but
            // each tenth: 18 labels per ten minutes, two per further minute.
            const uint64_t tens = n / 17982;
            uint64_t within = n % 17982;
            if (within < 2)
                within = 2;
            n += 18 * tens + 2 * ((within - 2) / 1798);
        }
        const uint64_t l = fps_.labelsPerSecond;
        Label label{};
        label.frames = static_cast<uint32_t>(n % l);
        label.seconds = static_cast<uint32_t>(n / l % 60);
        label.minutes = static_cast<uint32_t>(n / (l * 60) % 60);
        label.hours = static_cast<uint32_t>(n / (l * 3600));
        return label;
    }

    // The frame count of a label (one that exists).
    uint64_t FrameOf(const Label& label) const
    {
        const uint64_t l = fps_.labelsPerSecond;
        uint64_t n = ((uint64_t(label.hours) * 60 + label.minutes) * 60 + label.seconds) * l + label.frames;
        if (fps_.drop) {
            const uint64_t minutes = uint64_t(label.hours) * 60 + label.minutes;
            n -= 2 * (minutes - minutes / 10);
        }
        return n;
    }

    // Where a label goes: the first sample of its hundredth plus its
    // remainder, negated when it is negative.
    int64_t SamplesOf(const Label& label) const
    {
        const int64_t s =
            static_cast<int64_t>(FirstSample(FrameOf(label) * 100 + static_cast<uint64_t>(label.subframes))) +
            label.remainder;
        return label.negative ? -s : s;
    }

private:
    FrameRate fps_;
    SampleRate rate_;
    Wide num_ = 1, den_ = 1;
    uint64_t wrap_ = 0;
};

}  // namespace exact_model

#pragma once
// The project's tempo map as the recorder sends it: a header and 100 segment
// slots, each segment starting at a bar with its own tempo and meter. The
// layout is the one the recorder's replies fill (a 12-byte header, then 16 bytes
// a segment), so the state model can read the map straight into an ATempoMap
// and replace its own copy whole.
//
// A clock is 1/24 of a quarter note; clock counts start at the first segment's
// clockStart (1 for bar 1 in the recorder's maps).
//
// Every operation needs the state model's lock held by the caller: they read
// the map and write searchHint.
//
// The map is outside input, so every operation bounds what it reads:
// - count above 100 counts as 100, and a searchHint at or above the count in
//   use starts the search at 0;
// - a map whose sampleRate is 0 has no time base and behaves as an empty map;
// - a segment's tempo 0 counts as 1 (0.1 per minute, the slowest tempo there
//   is), beatsPerBar 0 as 1 and a beatUnit above 6 as 6 (one clock a beat):
//   each out-of-range value is taken as the nearest valid one, so the segment
//   still has a length and the segments after it keep their places;
// - segments out of order are searched all the same; the search never leaves
//   the segments in use, and a key before the first segment is measured from
//   it in wrapping unsigned arithmetic, so such a map yields odd but bounded
//   values.
// The map itself is never rewritten apart from searchHint.

#include "exact_arithmetic.h"

#include <cstdint>
#include <type_traits>

struct TempoSegment {
    uint32_t clockStart;   // clock count at the segment's first bar
    uint32_t sampleStart;  // samples from firstBeat to the segment's first bar
    uint16_t barStart;     // number of the segment's first bar
    uint16_t tempo;        // tenths of quarter notes per minute (1200 = 120)
    uint8_t beatsPerBar;   // upper number of the time signature
    uint8_t beatUnit;      // lower number as a code: 0 whole .. 6 sixty-fourth
    uint8_t unused[2];
};
static_assert(sizeof(TempoSegment) == 16);

struct BarBeatClock {
    uint16_t bar = 1;
    uint8_t beat = 1;
    uint8_t clock = 1;
};

// Clocks per beat by beatUnit code: whole note down to sixty-fourth note.
inline constexpr uint8_t kClocksPerBeat[7] = {96, 48, 24, 12, 6, 3, 1};

// The meter of a segment as the operations use it: beatsPerBar 0 counts as 1,
// a beatUnit above 6 as 6, so no division is by zero and no beat length is
// read outside the table.
struct ASegmentMeter {
    uint32_t beatsPerBar;
    uint32_t clocksPerBeat;
};
inline ASegmentMeter MeterOf(const TempoSegment& segment)
{
    return ASegmentMeter{segment.beatsPerBar != 0 ? segment.beatsPerBar : 1u,
                         kClocksPerBeat[segment.beatUnit <= 6 ? segment.beatUnit : 6]};
}

// Clocks past a beat's end carry into beats and beats past a bar's end into
// bars, with one meter; beat and clock count from 0.
struct ABarPlace {
    uint32_t bar;
    uint32_t beat;
    uint32_t clock;
};
inline void CarryWithMeter(const ASegmentMeter& meter, ABarPlace& place)
{
    if (place.clock >= meter.clocksPerBeat) {
        place.beat += place.clock / meter.clocksPerBeat;
        place.clock %= meter.clocksPerBeat;
    }
    if (place.beat >= meter.beatsPerBar) {
        place.bar += place.beat / meter.beatsPerBar;
        place.beat %= meter.beatsPerBar;
    }
}

// Mode-rounded (x * y) / z with the low 32 bits of the quotient kept; z of 0
// gives 0. The product and the rounding are done in 128 bits, which equals the
// 64-bit product for 32-bit arguments and also holds for the wider rate
// factors below.
uint32_t MulDiv(uint64_t x, uint64_t y, uint64_t z, RoundingMode mode);

class ATempoMap {
public:
    static constexpr uint16_t kMaxSegments = 100;
    static constexpr uint16_t kLastBar = 9999;

    uint32_t firstBeat = 0;   // absolute position of the first beat, samples
    uint32_t sampleRate = 0;  // rate of the tempo arithmetic, Hz
    uint16_t count = 0;       // segments in use
    uint16_t searchHint = 0;  // segment found by the last search
    TempoSegment segments[kMaxSegments] = {};

    // Clock count at a sample position; positions before firstBeat count as
    // the first beat. 0 for an empty map.
    uint32_t ClocksAt(uint32_t position, RoundingMode mode);
    // Sample position of a clock count. 0 for an empty map.
    uint32_t SamplesAt(uint32_t clocks, RoundingMode mode);
    // The musical position of a clock count, each part from 1, the bar limited
    // to 9999. An empty map produces nothing: false, and out is left as it was.
    bool BarBeatClockOf(uint32_t clocks, BarBeatClock& out);
    // The clock count of bar.beat.clock after borrowing for zero fields and
    // carrying overflowing ones through the meters. 0 for an empty map.
    uint32_t ClocksOf(uint16_t bar, uint8_t beat, uint8_t clock);
    // barStart of the first segment that starts after the bar, 9999 if none.
    // The only operation that does not store searchHint.
    uint16_t NextChangeBar(uint16_t bar) const;

    // Segments the operations use: count bounded to 100, and 0 when the map
    // has no sample rate.
    uint16_t CountInUse() const
    {
        if (sampleRate == 0)
            return 0;
        return count < kMaxSegments ? count : kMaxSegments;
    }
};
static_assert(std::is_standard_layout_v<ATempoMap>);

// SamplesAt rounding up, for clock counts that rise inside one segment: each
// count steps from the last one instead of dividing. The rounded-up quotient
// moves by the whole part of the step and by one more when the step's
// remainder passes what the last quotient overshot; a step of a new length
// divides once.
class ARisingSamplesAt {
public:
    // `segment` is the one SamplesAt finds for `clocks` (the caller knows).
    ARisingSamplesAt(const ATempoMap& map, uint16_t segment, uint32_t clocks);

    uint16_t Segment() const { return segment_; }
    uint32_t Clocks() const { return clocks_; }
    uint32_t Samples() const { return static_cast<uint32_t>(quotient_) + base_; }
    // Moves to a count at or after the current one in the same segment.
    void StepTo(uint32_t clocks);

private:
    uint64_t scale_;    // the sample rate times 600
    uint64_t divisor_;  // the segment's clocks per minute times 10
    uint32_t base_;     // the segment's first sample, firstBeat included
    uint16_t segment_;
    uint32_t clocks_;
    // ceil(scale * (clocks - clockStart) / divisor), its low 64 bits, and by
    // how much it overshoots the exact quotient, in units of 1 / divisor.
    uint64_t quotient_;
    uint64_t overshoot_;
    uint32_t step_ = 0;
    uint64_t stepQuotient_ = 0;
    uint64_t stepRemainder_ = 0;
};
static_assert(sizeof(ATempoMap) == 12 + 16 * ATempoMap::kMaxSegments);

/*
 * Converts between sample positions, clock counts and bar.beat.clock by finding the segment that
 * covers the key and measuring from its start with its tempo or meter. Samples and bars meet only
 * at the clock count, so going from one to the other takes two calls. The converting methods share
 * searchHint: each starts its search there and stores the segment it found. ClocksOf also borrows
 * with that segment's meter, so its result for a zero beat or clock can depend on the call before.
 * ARisingSamplesAt follows the rounded-up arithmetic of SamplesAt with a running quotient.
 */
#include "tempo_map.h"

namespace {

// The tempo of a segment, with 0 taken as the slowest there is (see the
// header), so no division is by zero.
uint64_t ClocksPerMinuteTimes10(const TempoSegment& segment)
{
    return (segment.tempo != 0 ? segment.tempo : 1u) * 24u;
}

uint32_t SampleStartOf(const TempoSegment& s) { return s.sampleStart; }
uint32_t ClockStartOf(const TempoSegment& s) { return s.clockStart; }
uint32_t BarStartOf(const TempoSegment& s) { return s.barStart; }

// Starts at the hint and walks to the segment whose field is the last at or
// below the key; successive calls for nearby times take a step or two. count
// is at least 1 and at most 100.
uint16_t Search(const ATempoMap& map, uint16_t count, uint32_t key, uint32_t (*field)(const TempoSegment&))
{
    uint16_t i = map.searchHint < count ? map.searchHint : 0;
    while (i > 0 && key < field(map.segments[i]))
        --i;
    // A key equal to a start belongs to that segment, and among segments with equal starts the
    // last one wins.
    while (i + 1 < count && key >= field(map.segments[i + 1]))
        ++i;
    return i;
}

}  // namespace

uint32_t MulDiv(uint64_t x, uint64_t y, uint64_t z, RoundingMode mode)
{
    return static_cast<uint32_t>(DivideRounded(static_cast<TimeUint128>(x) * y, z, mode));
}

uint32_t ATempoMap::ClocksAt(uint32_t position, RoundingMode mode)
{
    const uint16_t n = CountInUse();
    if (n == 0)
        return 0;
    const uint32_t offset = position > firstBeat ? position - firstBeat : 0;
    searchHint = Search(*this, n, offset, SampleStartOf);
    const TempoSegment& segment = segments[searchHint];
    // The tempo is in tenths per minute, so the rate is scaled by 60 * 10 to match. At 48000 Hz
    // and tempo 1200 a clock lasts 28800000 / 28800 = 1000 samples, and an offset of 2500 is 2.5
    // clocks, 3 when rounded up.
    return segment.clockStart + MulDiv(ClocksPerMinuteTimes10(segment), offset - segment.sampleStart,
                                       static_cast<uint64_t>(sampleRate) * 600u, mode);
}

uint32_t ATempoMap::SamplesAt(uint32_t clocks, RoundingMode mode)
{
    const uint16_t n = CountInUse();
    if (n == 0)
        return 0;
    searchHint = Search(*this, n, clocks, ClockStartOf);
    const TempoSegment& segment = segments[searchHint];
    return MulDiv(static_cast<uint64_t>(sampleRate) * 600u, clocks - segment.clockStart,
                  ClocksPerMinuteTimes10(segment), mode) +
           segment.sampleStart + firstBeat;
}

ARisingSamplesAt::ARisingSamplesAt(const ATempoMap& map, uint16_t segment, uint32_t clocks)
    : scale_(static_cast<uint64_t>(map.sampleRate) * 600u),
      divisor_(ClocksPerMinuteTimes10(map.segments[segment])),
      base_(map.segments[segment].sampleStart + map.firstBeat),
      segment_(segment),
      clocks_(clocks)
{
    const AQuotient exact =
        DivideWithRemainder(static_cast<TimeUint128>(scale_) * (clocks - map.segments[segment].clockStart), divisor_);
    quotient_ = exact.quotient;
    const uint64_t remainder = exact.remainder;
    overshoot_ = 0;
    // Rounds up and keeps the excess: with divisor 7, a remainder of 3 adds one sample and
    // overshoots by 4.
    if (remainder != 0) {
        ++quotient_;
        overshoot_ = divisor_ - remainder;
    }
}

void ARisingSamplesAt::StepTo(uint32_t clocks)
{
    const uint32_t step = clocks - clocks_;
    if (step != step_) {
        const AQuotient whole = DivideWithRemainder(static_cast<TimeUint128>(scale_) * step, divisor_);
        step_ = step;
        stepQuotient_ = whole.quotient;
        stepRemainder_ = whole.remainder;
    }
    clocks_ = clocks;
    quotient_ += stepQuotient_;
    // The overshoot absorbs the step's remainder until it is used up. With divisor 7 and overshoot
    // 4, a remainder of 5 passes it by 1, so one more sample is due and the new overshoot is 6.
    if (stepRemainder_ > overshoot_) {
        ++quotient_;
        overshoot_ = divisor_ - (stepRemainder_ - overshoot_);
    } else {
        overshoot_ -= stepRemainder_;
    }
}

bool ATempoMap::BarBeatClockOf(uint32_t clocks, BarBeatClock& out)
{
    const uint16_t n = CountInUse();
    if (n == 0)
        return false;
    searchHint = Search(*this, n, clocks, ClockStartOf);
    const TempoSegment& segment = segments[searchHint];
    const ASegmentMeter meter = MeterOf(segment);
    const uint32_t d = clocks - segment.clockStart;
    const uint32_t beats = d / meter.clocksPerBeat;
    // Added in 64 bits so that a huge count cannot wrap past the limit applied next.
    const uint64_t bar = static_cast<uint64_t>(beats / meter.beatsPerBar) + segment.barStart;
    out.bar = static_cast<uint16_t>(bar < kLastBar ? bar : kLastBar);
    out.beat = static_cast<uint8_t>(beats % meter.beatsPerBar + 1);
    out.clock = static_cast<uint8_t>(d % meter.clocksPerBeat + 1);
    return true;
}

uint32_t ATempoMap::ClocksOf(uint16_t barIn, uint8_t beatIn, uint8_t clockIn)
{
    const uint16_t n = CountInUse();
    if (n == 0)
        return 0;
    uint32_t bar = barIn;
    uint32_t beat = beatIn;
    uint32_t clock = clockIn;

    // A zero beat or clock means the last one before: borrow with the meter
    // of the segment the last search found.
    const ASegmentMeter borrow = MeterOf(segments[searchHint < n ? searchHint : 0]);
    if (beat == 0) {
        if (bar > 0)
            --bar;
        beat = borrow.beatsPerBar;
    }
    // Runs after the beat's borrow, so beat is at least 1 and the decrement cannot wrap. In 4/4,
    // 5.1.0 becomes 4.4.24.
    if (clock == 0) {
        clock = borrow.clocksPerBeat;
        --beat;
        if (beat == 0) {
            if (bar > 0)
                --bar;
            beat = borrow.beatsPerBar;
        }
    }
    if (bar == 0) {
        bar = 1;
        beat = 1;
        clock = 1;
    }

    uint16_t i = Search(*this, n, bar, BarStartOf);
    ABarPlace place{bar, beat - 1, clock - 1};
    // Carry with each segment's meter; a carry that reaches a later segment's
    // first bar continues with that segment's meter. i only grows, so this ends.
    for (;;) {
        // If a segment in 3/4 starts at bar 5, 4.8.1 in 4/4 first becomes 5.4.1, then 6.1.1 with
        // the new meter.
        CarryWithMeter(MeterOf(segments[i]), place);
        if (i + 1 >= n || place.bar < segments[i + 1].barStart)
            break;
        while (i + 1 < n && segments[i + 1].barStart <= place.bar)
            ++i;
    }
    searchHint = i;
    const TempoSegment& segment = segments[i];
    const ASegmentMeter meter = MeterOf(segment);
    const uint32_t bars = static_cast<uint16_t>(place.bar - segment.barStart);
    // From bar 1 at clock 1 in 4/4, 3.2.5 gives 1 + (2 * 4 + 1) * 24 + 4 = 221.
    return segment.clockStart + (bars * meter.beatsPerBar + place.beat) * meter.clocksPerBeat + place.clock;
}

uint16_t ATempoMap::NextChangeBar(uint16_t bar) const
{
    const uint16_t n = CountInUse();
    if (n == 0)
        return kLastBar;
    // Kept in a local, so this query leaves the meter ClocksOf borrows with unchanged.
    const uint16_t i = Search(*this, n, bar, BarStartOf);
    return i + 1 < n ? segments[i + 1].barStart : kLastBar;
}

#include "tempo_map.h"

namespace {

// Clocks per beat by beatUnit code: whole note down to sixty-fourth note.
constexpr uint8_t kClocksPerBeat[7] = {96, 48, 24, 12, 6, 3, 1};

// The meter and tempo of a segment, with out-of-range values taken as the
// nearest valid ones (see the header), so no division is by zero and no
// beat length is read outside the table.
struct Meter {
    uint32_t beatsPerBar;
    uint32_t clocksPerBeat;
};

Meter MeterOf(const TempoSegment& segment)
{
    return Meter{segment.beatsPerBar != 0 ? segment.beatsPerBar : 1u,
                 kClocksPerBeat[segment.beatUnit <= 6 ? segment.beatUnit : 6]};
}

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
    while (i + 1 < count && key >= field(map.segments[i + 1]))
        ++i;
    return i;
}

}  // namespace

uint32_t MulDiv(uint64_t x, uint64_t y, uint64_t z, RoundingMode mode)
{
    return static_cast<uint32_t>(DivideRounded(static_cast<TimeUint128>(x) * y, z, mode));
}

uint16_t ATempoMap::CountInUse() const
{
    if (sampleRate == 0)
        return 0;
    return count < kMaxSegments ? count : kMaxSegments;
}

uint32_t ATempoMap::ClocksAt(uint32_t position, RoundingMode mode)
{
    const uint16_t n = CountInUse();
    if (n == 0)
        return 0;
    const uint32_t offset = position > firstBeat ? position - firstBeat : 0;
    searchHint = Search(*this, n, offset, SampleStartOf);
    const TempoSegment& segment = segments[searchHint];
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

bool ATempoMap::BarBeatClockOf(uint32_t clocks, BarBeatClock& out)
{
    const uint16_t n = CountInUse();
    if (n == 0)
        return false;
    searchHint = Search(*this, n, clocks, ClockStartOf);
    const TempoSegment& segment = segments[searchHint];
    const Meter meter = MeterOf(segment);
    const uint32_t d = clocks - segment.clockStart;
    const uint32_t beats = d / meter.clocksPerBeat;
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
    const Meter borrow = MeterOf(segments[searchHint < n ? searchHint : 0]);
    if (beat == 0) {
        if (bar > 0)
            --bar;
        beat = borrow.beatsPerBar;
    }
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
    --beat;
    --clock;
    // Carry with each segment's meter; a carry that reaches a later segment's
    // first bar continues with that segment's meter. i only grows, so this ends.
    for (;;) {
        const Meter meter = MeterOf(segments[i]);
        if (clock >= meter.clocksPerBeat) {
            beat += clock / meter.clocksPerBeat;
            clock %= meter.clocksPerBeat;
        }
        if (beat >= meter.beatsPerBar) {
            bar += beat / meter.beatsPerBar;
            beat %= meter.beatsPerBar;
        }
        if (i + 1 >= n || bar < segments[i + 1].barStart)
            break;
        while (i + 1 < n && segments[i + 1].barStart <= bar)
            ++i;
    }
    searchHint = i;
    const TempoSegment& segment = segments[i];
    const Meter meter = MeterOf(segment);
    const uint32_t bars = static_cast<uint16_t>(bar - segment.barStart);
    return segment.clockStart + (bars * meter.beatsPerBar + beat) * meter.clocksPerBeat + clock;
}

uint16_t ATempoMap::NextChangeBar(uint16_t bar) const
{
    const uint16_t n = CountInUse();
    if (n == 0)
        return kLastBar;
    const uint16_t i = Search(*this, n, bar, BarStartOf);
    return i + 1 < n ? segments[i + 1].barStart : kLastBar;
}

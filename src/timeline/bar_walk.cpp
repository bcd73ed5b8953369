#include "bar_walk.h"

#include "packed_decimal.h"

namespace {

constexpr uint32_t kLargestBar = 9999;
constexpr uint32_t kLargestTwoDigits = 99;

}  // namespace

ABarStep::ABarStep(uint64_t stepWord) : word(stepWord), fields(UnpackBarFields(stepWord))
{
    exact = !fields.negative && PackBarFields(fields) == stepWord;
}

ABarWalk::ABarWalk(const ATempoMap& map) : map_(map) {}

uint64_t ABarWalk::WordAt(int64_t samples)
{
    ABarFields fields;
    BarFieldsOfSamples(map_, samples, fields);
    return PackBarFields(fields);
}

ABarTick ABarWalk::At(uint64_t word) { return Normalised(UnpackBarFields(word)); }

ABarTick ABarWalk::Normalised(ABarFields fields)
{
    ABarTick tick;
    NormaliseBarFields(map_, fields);
    tick.word = PackBarFields(fields);
    tick.samples = SamplesOfBarFields(map_, fields);
    tick.fields = fields;
    return tick;
}

void ABarWalk::Advance(ABarTick& tick, const ABarStep& step)
{
    // While no field outgrows its digits the packed sum is the sum of the
    // fields, and the tick's word is its fields packed.
    const ABarFields& f = tick.fields;
    if (!step.exact || f.negative || f.bar + step.fields.bar > kLargestBar ||
        f.beat + step.fields.beat > kLargestTwoDigits || f.clock + step.fields.clock > kLargestTwoDigits) {
        tick = At(PackedAdd(tick.word, step.word));
        return;
    }
    ABarFields raw = f;
    raw.bar += step.fields.bar;
    raw.beat += step.fields.beat;
    raw.clock += step.fields.clock;
    if (!AdvanceInSegment(tick, raw))
        tick = Normalised(raw);
}

ABarTick ABarWalk::Offset(const ABarTick& from, uint64_t word, const ABarStep& step)
{
    // Advancing adds to the normalised word, which only a word that
    // normalises to itself shares.
    if (from.word != word)
        return At(PackedAdd(word, step.word));
    ABarTick tick = from;
    Advance(tick, step);
    return tick;
}

// The conversions of Normalised for fields that stay in the segment where
// the map's searches start: every search of those conversions then ends
// there at once, whatever the order of the other segments; the carries use
// that segment's meter alone, reading the clock count back as fields gives
// the carried fields without a division, and the position steps from the
// last one. Anything else (fields before the segment, a carry into the next
// one, a clock count past 32 bits, the last bar's limit) is left to the full
// conversions.
bool ABarWalk::AdvanceInSegment(ABarTick& tick, const ABarFields& raw)
{
    const uint16_t n = map_.CountInUse();
    const uint16_t j = map_.searchHint;
    if (j >= n || raw.beat == 0 || raw.clock == 0)
        return false;
    const TempoSegment& segment = map_.segments[j];
    const uint32_t barLimit = j + 1 < n ? map_.segments[j + 1].barStart : UINT32_MAX;
    if (raw.bar < segment.barStart)
        return false;

    const ASegmentMeter meter = MeterOf(segment);
    ABarPlace place{raw.bar, raw.beat - 1, raw.clock - 1};
    CarryWithMeter(meter, place);
    if (place.bar >= barLimit || place.bar > kLargestBar)
        return false;

    const uint64_t clocks =
        segment.clockStart +
        (static_cast<uint64_t>(place.bar - segment.barStart) * meter.beatsPerBar + place.beat) * meter.clocksPerBeat +
        place.clock;
    const uint64_t clockLimit = j + 1 < n ? map_.segments[j + 1].clockStart : UINT32_MAX + uint64_t{1};
    if (clocks < 1 || clocks >= clockLimit || clocks > UINT32_MAX)
        return false;

    tick.fields.bar = place.bar;
    tick.fields.beat = place.beat + 1;
    tick.fields.clock = place.clock + 1;
    tick.word = PackBarFields(tick.fields);
    const auto c = static_cast<uint32_t>(clocks);
    if (samplesAt_ && tick.clocks != 0 && samplesAt_->Clocks() == tick.clocks && samplesAt_->Segment() == j &&
        c >= tick.clocks)
        samplesAt_->StepTo(c);
    else
        samplesAt_.emplace(map_, j, c);
    tick.samples = samplesAt_->Samples();
    tick.clocks = c;
    return true;
}

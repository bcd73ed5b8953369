#include "bar_fields.h"

#include "exact_arithmetic.h"
#include "packed_digits.h"

#include <limits>

namespace {

int32_t ClampToInt32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The tempo map takes bars as 16 bits and beats and clocks as 8; larger field
// values (only direct writes make them) stop at the largest it takes.
uint16_t Narrow16(uint32_t v) { return static_cast<uint16_t>(v < 0xFFFFu ? v : 0xFFFFu); }
uint8_t Narrow8(uint32_t v) { return static_cast<uint8_t>(v < 0xFFu ? v : 0xFFu); }

uint32_t ClocksOfFields(ATempoMap& map, const ABarFields& fields)
{
    return map.ClocksOf(Narrow16(fields.bar), Narrow8(fields.beat), Narrow8(fields.clock));
}

}  // namespace

uint64_t PackBarFields(const ABarFields& fields)
{
    const uint64_t word = PackDigits(fields.clock, 0, 2) | PackDigits(fields.beat, 2, 2) | PackDigits(fields.bar, 4, 4);
    return fields.negative ? TensComplement(word) : word;
}

ABarFields UnpackBarFields(uint64_t word)
{
    ABarFields fields;
    fields.negative = IsNegativeWord(word);
    if (fields.negative)
        word = TensComplement(word);
    fields.clock = UnpackDigits(word, 0, 2);
    fields.beat = UnpackDigits(word, 2, 2);
    fields.bar = UnpackDigits(word, 4, 4);
    return fields;
}

void NormaliseBarFields(ATempoMap& map, ABarFields& fields)
{
    if (map.CountInUse() == 0)
        return;
    uint32_t clocks = ClocksOfFields(map, fields);
    if (clocks < 1)
        clocks = 1;
    BarBeatClock where;
    if (map.BarBeatClockOf(clocks, where)) {
        fields.bar = where.bar;
        fields.beat = where.beat;
        fields.clock = where.clock;
    }
}

// As timecode does: the first sample at or after the exact start of the
// clock, plus the remainder.
int64_t SamplesOfBarFields(ATempoMap& map, const ABarFields& fields)
{
    const uint32_t start = map.SamplesAt(ClocksOfFields(map, fields), RoundingMode::Up);
    return WithSign(static_cast<int64_t>(start) + fields.remainder, fields.negative);
}

bool BarFieldsOfSamples(ATempoMap& map, int64_t samples, ABarFields& fields)
{
    const uint32_t m = static_cast<uint32_t>(Magnitude(samples));
    const uint32_t clocks = map.ClocksAt(m, RoundingMode::Down);
    fields = ABarFields{};
    BarBeatClock where;
    if (m < map.firstBeat || clocks == 0 || !map.BarBeatClockOf(clocks, where))
        return false;
    fields.bar = where.bar;
    fields.beat = where.beat;
    fields.clock = where.clock;
    // Measured from the first sample of the clock, the one its label goes
    // back to.
    const uint32_t start = map.SamplesAt(ClocksOfFields(map, fields), RoundingMode::Up);
    fields.remainder = ClampToInt32(static_cast<int64_t>(m) - start);
    fields.negative = samples < 0;
    return true;
}

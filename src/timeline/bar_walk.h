#pragma once
// The ruler's walk over bar.beat.clock words. Each word is normalised
// through the tempo map and placed at the first sample of its clock, exactly
// as a time value loaded with the word would show and place it, but on the
// walk's own copy of the map: the ruler takes the settings' lock once to copy
// the map instead of once for every conversion of every tick, and a tick
// that stays inside its segment costs a few additions and no division.

#include "bar_fields.h"
#include "tempo_map.h"

#include <cstdint>
#include <optional>

struct ABarTick {
    uint64_t word = 0;    // the normalised packed word
    int64_t samples = 0;  // its position: the first sample of its clock
    ABarFields fields;    // what its label shows
    uint32_t clocks = 0;  // its clock count, where a step inside a segment found it
};

// A step of the walk as a word and as fields.
struct ABarStep {
    explicit ABarStep(uint64_t word);
    uint64_t word;
    ABarFields fields;
    // The word is a plain positive bar.beat.clock, so adding it adds fields.
    bool exact;
};

class ABarWalk {
public:
    // Copies the map; the caller holds the settings' lock for this only.
    explicit ABarWalk(const ATempoMap& map);

    uint32_t FirstBeat() const { return map_.firstBeat; }
    // The packed word a sample count shows.
    uint64_t WordAt(int64_t samples);
    // The word normalised, and its position.
    ABarTick At(uint64_t word);
    // Moves the tick to the packed sum of its word and the step, normalised.
    void Advance(ABarTick& tick, const ABarStep& step);
    // The packed sum of a word and the step, normalised; `from` is At(word).
    ABarTick Offset(const ABarTick& from, uint64_t word, const ABarStep& step);
    uint16_t NextChangeBar(uint16_t bar) const { return map_.NextChangeBar(bar); }

private:
    ABarTick Normalised(ABarFields fields);
    bool AdvanceInSegment(ABarTick& tick, const ABarFields& raw);

    ATempoMap map_;
    // The position of the last tick a step inside a segment found.
    std::optional<ARisingSamplesAt> samplesAt_;
};

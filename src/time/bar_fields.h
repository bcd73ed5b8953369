#pragma once
// Bar.beat.clock as fields, as the packed word they are shown and typed in,
// and the tempo-map steps between them and sample counts. Each step works on
// the map it is given: the project's with the settings' lock held, as
// ATimePosition uses them, or a private copy that a caller walks without the
// lock. The steps call the map's operations in one fixed order, so a copy
// walked with them ends with the search hints, and so gives the results, that
// the project's map would.

#include "tempo_map.h"

#include <cstdint>

struct ABarFields {
    uint32_t bar = 1;
    uint32_t beat = 1;
    uint32_t clock = 1;
    int32_t remainder = 0;  // samples past the first sample of the clock
    bool negative = false;
};

// Digits 0-1 clock, 2-3 beat, 4-7 bar, each field's lowest digits; a negative
// value as the ten's complement over sixteen digits.
uint64_t PackBarFields(const ABarFields& fields);
// The fields at face value (a nibble above 9 counts as its value), remainder 0.
ABarFields UnpackBarFields(uint64_t word);

// Carries overflowing fields into the higher ones through the meters, borrows
// for zero ones, and limits the bar to 9999; an empty map leaves them as they
// are. Remainder and sign stay.
void NormaliseBarFields(ATempoMap& map, ABarFields& fields);
// The first sample of the clock plus the remainder, with the sign.
int64_t SamplesOfBarFields(ATempoMap& map, const ABarFields& fields);
// The clock a sample count lies in and the samples past its first sample.
// Before the first beat, or with an empty map, there is none: false, and the
// fields read 1.1.1.
bool BarFieldsOfSamples(ATempoMap& map, int64_t samples, ABarFields& fields);

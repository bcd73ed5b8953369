#pragma once
// The project's tempo map, read as a header and one segment per command.

#include "device_link.h"
#include "tempo_map.h"

#include <cstdint>

enum TempoOpcode : uint16_t {
    kOpGetTempoMapHeader = 0x4C,
    kOpGetTempoMapEntry = 0x4D,
};

// Fills firstBeat, sampleRate, count and searchHint of `map`; the segments
// are left alone. False when the reply did not answer (it reads as count 0).
bool GetTempoMapHeader(ATempoMap& map, ADeviceLink* link);
// Segment `index`; its result byte carries nothing the PC uses. False when
// the reply did not answer (the segment reads as zeros).
bool GetTempoMapEntry(uint32_t index, TempoSegment& segment, ADeviceLink* link);

// The recorder's side of the tempo map: a header and one segment a command.

#include "sim_command.h"

namespace sim {

namespace {
void GetTempoMapHeader(AState& s, AExchange& x)
{
    x.out.U32(s.project.firstBeat);
    x.out.U32(s.project.sampleRate);
    x.out.U16(uint16_t(s.project.tempo.size()));
    x.out.U16(0); // search hint
}

void GetTempoMapEntry(AState& s, AExchange& x)
{
    const uint32_t index = x.in.U32();
    x.Field("index", index);
    // Zero-filled, so an index past the end still gets a reply of full size.
    ATempoSegment segment{};
    if (index < s.project.tempo.size())
        segment = s.project.tempo[index];
    x.out.U32(segment.clockStart);
    x.out.U32(segment.sampleStart);
    x.out.U16(segment.barStart);
    x.out.U16(segment.tempo);
    x.out.U8(segment.beatsPerBar);
    x.out.U8(segment.beatUnit);
    x.out.Zeros(2);
    // 0 for a segment found, 1 for none: with the two default segments, index 1 gives 0 and index
    // 2 gives 1.
    x.out.U8(index < s.project.tempo.size() ? 0 : 1);
}

// The third value is the request's field bytes: none for the header, 4 for the U32 index. It must
// match what the handler reads.
const ACommand kCommands[] = {
    {0x4C, "GetTempoMapHeader", 0, GetTempoMapHeader},
    {0x4D, "GetTempoMapEntry", 4, GetTempoMapEntry},
};
} // namespace

const AFamily kTempoFamily = {"tempo", kCommands, sizeof kCommands / sizeof kCommands[0]};

} // namespace sim

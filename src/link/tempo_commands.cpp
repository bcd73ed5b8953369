/*
 * Reads the tempo map in two steps, the header with the segment count and then single segments by
 * index, each field taken in wire order.
 */
#include "tempo_commands.h"

#include "command.h"

bool GetTempoMapHeader(ATempoMap& map, ADeviceLink* link)
{
    ACommandCall call(kOpGetTempoMapHeader);
    // Two 32-bit and two 16-bit fields: 4 + 4 + 2 + 2 = 12 bytes.
    call.reply.PutZeros(12);
    call.Run(link);
    call.reply.Get32(&map.firstBeat);
    call.reply.Get32(&map.sampleRate);
    call.reply.Get16(&map.count);
    call.reply.Get16(&map.searchHint);
    return call.Answered();
}

bool GetTempoMapEntry(uint32_t index, TempoSegment& segment, ADeviceLink* link)
{
    ACommandCall call(kOpGetTempoMapEntry);
    call.request.Put32(&index);
    // The extra byte is the result byte, which stays unread.
    call.reply.PutZeros(sizeof(TempoSegment) + 1);
    call.Run(link);
    call.reply.Get32(&segment.clockStart);
    call.reply.Get32(&segment.sampleStart);
    call.reply.Get16(&segment.barStart);
    call.reply.Get16(&segment.tempo);
    call.reply.Get8(&segment.beatsPerBar);
    call.reply.Get8(&segment.beatUnit);
    call.reply.Get8(segment.unused, 2);
    return call.Answered();
}

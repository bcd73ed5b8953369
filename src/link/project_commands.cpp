/*
 * Each function here is one round trip with the recorder: the request's fields go in, PutZeros
 * declares the size of the expected reply, Run makes the exchange, and the Gets unpack the reply.
 * Fields carry no tags, so the order of the Puts and Gets is the wire format and must not change.
 * A failed exchange reads as zeros, and the optional answered flag tells these from a real reply.
 * Nothing is kept between calls.
 */
#include "project_commands.h"

#include "command.h"

#include <cstring>

namespace {

// A fixed text field of `size` bytes as the recorder sent it, up to its
// first NUL but never beyond `limit` characters.
std::string FieldText(const char* field, uint32_t size, uint32_t limit)
{
    // strnlen keeps a field without a NUL from being read past its end: with size 10, limit 9 and
    // no NUL, n is 10 and 9 characters are kept.
    const size_t n = strnlen(field, size);
    return std::string(field, n < limit ? n : limit);
}

}  // namespace

uint32_t GetRegionChanges(RegionChange (&changes)[kRegionChangesPerReply], ADeviceLink* link)
{
    ACommandCall call(kOpGetRegionChanges);
    // The loop below reads 18 bytes a record (1 + 4 * 4 + 1); a smaller declared size would cut
    // the last records short.
    call.reply.PutZeros(4 + kRegionChangesPerReply * kRegionChangeWireSize);
    call.Run(link);
    // The recorder hands each batch over once.
    call.EndSessionUnlessAnswered(link);
    uint32_t count = 0;
    call.reply.Get32(&count);
    for (RegionChange& change : changes) {
        // All slots are overwritten whatever the count says, so only the returned number tells
        // which entries are valid.
        change = RegionChange{};
        call.reply.Get8(&change.track);
        call.reply.Get32(&change.start);
        call.reply.Get32(&change.length);
        call.reply.Get32(&change.offset);
        call.reply.Get32(&change.id);
        call.reply.Get8(&change.kind);
    }
    // Changes beyond the sixteen come with a later reply.
    return count < kRegionChangesPerReply ? count : kRegionChangesPerReply;
}

uint32_t GetLocatePoint(uint32_t id, ALocatePointRecord& record, ADeviceLink* link, bool* answered)
{
    ACommandCall call(kOpGetLocatePoint);
    call.request.Put32(&id);
    call.reply.PutZeros(kLocatePointRecordWireSize + 4);
    call.Run(link);
    char name[kLocateNameSize] = {};
    call.reply.Get32(&record.id);
    call.reply.Get32(&record.position);
    call.reply.Get8(name, kLocateNameSize);
    const std::string text = FieldText(name, kLocateNameSize, kLocateNameLength);
    // The copy below brings no terminator; the cleared bytes after the text provide it.
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, text.data(), text.size());
    uint32_t found = kNoLocatePoint;
    call.reply.Get32(&found);
    // The zeros of a failed exchange also overwrite found's initial value, so only this flag
    // reveals the failure.
    if (answered != nullptr)
        *answered = call.Answered();
    return found;
}

uint32_t SetLocatePoint(uint32_t id, const ALocatePointRecord& record, ADeviceLink* link)
{
    ACommandCall call(kOpSetLocatePoint);
    call.request.Put32(&id);
    call.request.Put32(&record.id);
    call.request.Put32(&record.position);
    call.request.Put8(record.name, kLocateNameSize);
    call.reply.PutZeros(kLocatePointRecordWireSize + 4);
    call.Run(link);
    // The result follows a record-sized stretch of the reply, which is passed over unread.
    call.reply.Skip(kLocatePointRecordWireSize);
    uint32_t result = 0;
    call.reply.Get32(&result);
    return result;
}

uint32_t GotoLocatePoint(uint32_t id, ADeviceLink* link)
{
    ACommandCall call(kOpGotoLocatePoint);
    call.request.Put32(&id);
    call.reply.PutZeros(4);
    call.Run(link);
    uint32_t result = 0;
    call.reply.Get32(&result);
    return result;
}

uint32_t GetTrackName(uint32_t track, std::string& name, ADeviceLink* link, bool* answered)
{
    ACommandCall call(kOpGetTrackName);
    call.request.Put32(&track);
    call.reply.PutZeros(kTrackNameSize + 4);
    call.Run(link);
    char field[kTrackNameSize] = {};
    call.reply.Get8(field, kTrackNameSize);
    // Size and limit are equal here, so a name may fill the whole field without a NUL.
    name = FieldText(field, kTrackNameSize, kTrackNameSize);
    uint32_t slot = 0;
    call.reply.Get32(&slot);
    if (answered != nullptr)
        *answered = call.Answered();
    return slot;
}

uint8_t RequestWaveform(uint8_t track, uint32_t position, uint32_t step, uint32_t pointCount, ADeviceLink* link,
                        bool* answered)
{
    ACommandCall call(kOpRequestWaveform);
    call.request.Put8(&track);
    call.request.Put32(&position);
    call.request.Put32(&step);
    call.request.Put32(&pointCount);
    call.reply.PutZeros(1);
    call.Run(link);
    // Without an answer it is unknown whether the recorder took the request.
    call.EndSessionUnlessAnswered(link);
    if (answered != nullptr)
        *answered = call.Answered();
    uint8_t accepted = 0;
    call.reply.Get8(&accepted);
    return accepted;
}

uint8_t GetWaveformAnswer(AWaveAnswer& answer, ADeviceLink* link, bool* answered)
{
    ACommandCall call(kOpGetWaveformAnswer);
    call.reply.PutZeros(4 + sizeof answer.points + 1);
    call.Run(link);
    call.EndSessionUnlessAnswered(link);
    if (answered != nullptr)
        *answered = call.Answered();
    call.reply.Get32(&answer.validPoints);
    // Points are single bytes, so their sizeof is also their count.
    call.reply.Get8(answer.points, sizeof answer.points);
    uint8_t status = 0;
    call.reply.Get8(&status);
    return status;
}

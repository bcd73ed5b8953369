/*
 * Polls the recorder by declaring each reply's size, running the call and decoding the fields in
 * wire order, which is not always the order of the record's members. Most functions return whether
 * the reply answered, while PollState returns the recorder's own result byte.
 */
#include "poll_commands.h"

#include "command.h"

static int64_t Signed(uint32_t magnitude, uint32_t negative)
{
    // Widening before negating keeps the full 32-bit magnitude: 4294967295 with the flag set gives
    // -4294967295.
    return negative != 0 ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

int64_t ASettingsRecord::Origin() const
{
    return Signed(originMagnitude, originNegative);
}

int64_t ASettingsRecord::Offset() const
{
    return Signed(offsetMagnitude, offsetNegative);
}

uint8_t PollState(StatusRecord& record, ADeviceLink* link)
{
    ACommandCall call(kOpPollState);
    // 20 bytes of status fields, 33 of host request and 1 of result make 54.
    call.reply.PutZeros(kStatusRecordWireSize + 1);
    call.Run(link);
    AMessage& r = call.reply;
    r.Get8(&record.transportState);
    r.Get32(&record.position);
    r.Get32(&record.speed);
    r.Get16(&record.varispeed);
    r.Get32(&record.deviceRate);
    r.Get32(&record.updateFlags);
    r.GetBools(&record.autoRecordArmed, 1);
    // The host request lies between the armed byte and the result byte, so moving this call would
    // misread both. The record is filled even when the result is not 0.
    GetCarriedHostRequest(call, link, record.hostRequest);
    uint8_t result = 0;
    r.Get8(&result);
    return result;
}

void AckEvent(uint8_t value, ADeviceLink* link)
{
    ACommandCall call(kOpAckEvent);
    call.request.Put8(&value);
    call.Run(link);
}

bool GetTrackState(ATrackStateRecord& record, ADeviceLink* link)
{
    ACommandCall call(kOpGetTrackState);
    call.reply.PutZeros(13);
    call.Run(link);
    call.reply.Get32(&record.armed);
    call.reply.Get32(&record.selected);
    call.reply.Get32(&record.active);
    call.reply.Get8(&record.result);
    // Tells only that a reply came; the recorder's verdict is in record.result.
    return call.Answered();
}

bool GetSettings(ASettingsRecord& record, ADeviceLink* link)
{
    ACommandCall call(kOpGetSettings);
    // 3 code bytes, three 4-byte values, two magnitudes each with a sign byte, and the 65-byte
    // name make 90.
    call.reply.PutZeros(kSettingsRecordWireSize);
    call.Run(link);
    AMessage& r = call.reply;
    r.Get8(&record.bitDepthCode);
    r.Get8(&record.options);
    r.Get8(&record.frameRateCode);
    r.Get32(&record.sampleRate);
    r.Get32(&record.inPoint);
    r.Get32(&record.outPoint);
    r.Get32(&record.originMagnitude);
    r.GetBools(&record.originNegative, 1);
    r.Get32(&record.offsetMagnitude);
    r.GetBools(&record.offsetNegative, 1);
    r.Get8(record.projectName, kProjectNameSize);
    return call.Answered();
}

bool GetDiskSpace(ADiskSpaceRecord& record, ADeviceLink* link)
{
    ACommandCall call(kOpGetDiskSpace);
    call.reply.PutZeros(2 * 8);
    call.Run(link);
    call.reply.Get64(&record.diskSize);
    call.reply.Get64(&record.freeSpace);
    return call.Answered();
}

bool GetMeters(AMeterRecord& record, ADeviceLink* link)
{
    // Two banks of 60 four-byte values, 480 bytes, with all levels sent before the first peak.
    ACommandCall call(kOpGetMeters);
    call.reply.PutZeros(2 * kMeterValues * 4);
    call.Run(link);
    call.reply.Get32(record.levels, kMeterValues);
    call.reply.Get32(record.peaks, kMeterValues);
    return call.Answered();
}

// The recorder's side of the polled state: the 40 ms status with the update
// flags raised since the last poll, the settings, the track masks, the disk
// space and the meters.

#include "host_family.h"
#include "sim_command.h"
#include "transport.h"

namespace sim {

namespace {

void PollState(AState& s, AExchange& x)
{
    Advance(s);
    const ATransport& t = s.transport;
    uint32_t flags = s.updateFlags;
    if (s.behaviour.busy)
        flags |= kFlagBusy;
    x.out.U8(uint8_t(t.state));
    x.out.U32(t.position);
    x.out.I32(t.speed);
    x.out.I16(t.varispeed);
    x.out.U32(t.deviceRate);
    x.out.U32(flags);
    x.out.Bool(t.autoRecordArmed);
    // A void status would lose the request: it waits for a valid one.
    if (s.behaviour.pollResult == 0)
        PutNextHostRequest(s, x.out);
    else
        x.out.Zeros(kHostRequestBlockSize);
    x.out.U8(s.behaviour.pollResult); // 0: the record is valid
    if (s.behaviour.pollResult == 0)
        s.updateFlags = 0;
}

void AckEvent(AState&, AExchange& x)
{
    x.Field("value", x.in.U8());
}

void GetTrackState(AState& s, AExchange& x)
{
    x.out.U32(s.project.armed);
    x.out.U32(s.project.selected);
    x.out.U32(s.project.active);
    x.out.U8(0);
}

void PutSigned(AExchange& x, int64_t value)
{
    x.out.U32(uint32_t(value < 0 ? -value : value));
    x.out.Bool(value < 0);
}

void GetSettings(AState& s, AExchange& x)
{
    const AProject& p = s.project;
    x.out.U8(p.bitDepthCode);
    x.out.U8(p.options);
    x.out.U8(p.frameRateCode);
    x.out.U32(p.sampleRate);
    x.out.U32(p.inPoint);
    x.out.U32(p.outPoint);
    PutSigned(x, p.origin);
    PutSigned(x, p.offset);
    x.out.Text(p.name, kProjectNameSize);
}

void GetDiskSpace(AState& s, AExchange& x)
{
    Advance(s);
    x.out.U64(s.project.diskSize);
    x.out.U64(s.project.freeSpace);
}

void GetMeters(AState& s, AExchange& x)
{
    Advance(s);
    uint32_t levels[60], peaks[60];
    ComputeMeters(s, levels, peaks);
    for (uint32_t v : levels)
        x.out.U32(v);
    for (uint32_t v : peaks)
        x.out.U32(v);
}

const ACommand kCommands[] = {
    {0x43, "GetSettings", 0, GetSettings},
    {0x45, "GetDiskSpace", 0, GetDiskSpace},
    {0x46, "AckEvent", 1, AckEvent},
    {0x49, "GetTrackState", 0, GetTrackState},
    {0x4A, "GetMeters", 0, GetMeters},
    {0x79, "PollState", 0, PollState},
};
} // namespace

const AFamily kPollFamily = {"poll", kCommands, sizeof kCommands / sizeof kCommands[0]};

} // namespace sim

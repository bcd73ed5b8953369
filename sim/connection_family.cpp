// The recorder's side of opening and closing the conversation, its
// notification mode, its time-out and its version text.

#include "sim_command.h"

namespace sim {

namespace {
void Handshake(AState& s, AExchange& x)
{
    x.Field("version", x.in.U8());
    x.Field("revision", x.in.U8());
    x.Field("status", x.in.U8());
    // The recorder answers with its own protocol, whatever the PC offers.
    const AHandshakeAnswer& a = s.handshake;
    s.connected = a.accepted;
    x.out.U8(a.version);
    x.out.U8(a.revision);
    x.out.U8(a.status);
    x.out.Bool(a.accepted);
}

void Disconnect(AState& s, AExchange&)
{
    s.connected = false;
    s.remoteOpen = false;
    s.ready = false;
}

void RemoteClose(AState& s, AExchange&)
{
    s.remoteOpen = false;
    s.ready = false;
}

void RemoteOpen(AState& s, AExchange&)
{
    s.remoteOpen = true;
}

// Once the PC is ready the recorder flags its whole project (settings,
// disk space, locate points), the track buttons and the tempo map as new,
// so the PC's first update reads everything it mirrors.
constexpr uint32_t kFlagsOnReady = 0x100 | 0x20 | 0x40;

void RemoteReady(AState& s, AExchange&)
{
    s.ready = true;
    s.updateFlags |= kFlagsOnReady;
    // Regions, names and locate points go out as region changes and flags.
    AnnounceProject(s);
}

void SetTimeout(AState& s, AExchange& x)
{
    s.timeoutMs = x.in.U32();
    x.Field("milliseconds", s.timeoutMs);
}

void SendModeFlags(AState& s, AExchange& x)
{
    s.modeFlags = x.in.U32();
    x.FieldHex("flags", s.modeFlags);
}

void GetStatus(AState& s, AExchange& x)
{
    x.out.U32(s.statusWord);
}

void GetRecorderVersion(AState& s, AExchange& x)
{
    x.out.Text(s.versionText, kVersionTextSize);
}

const ACommand kCommands[] = {
    {0x00, "Handshake", 3, Handshake},
    {0x01, "Disconnect", 0, Disconnect},
    {0x40, "RemoteClose", 0, RemoteClose},
    {0x42, "RemoteOpen", 0, RemoteOpen},
    {0x47, "GetRecorderVersion", 0, GetRecorderVersion},
    {0x56, "RemoteReady", 0, RemoteReady},
    {0x7C, "SetTimeout", 4, SetTimeout},
    {0x8C, "GetStatus", 0, GetStatus},
    {0x8E, "SendModeFlags", 4, SendModeFlags},
};
} // namespace

const AFamily kConnectionFamily = {"connection", kCommands, sizeof kCommands / sizeof kCommands[0]};

} // namespace sim

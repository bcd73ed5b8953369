// The recorder's side of the functions, keys and long operations.
//
// Function numbers (code - 1) and what the simulated recorder does:
//    0 stop                     1 play                   2 record (argument 1)
//                                                          or punch out (0)
//    3 (keypad 9) fast forward  4 (keypad 7) rewind       5 (keypad 6) +1 s
//    6 (keypad 4) -1 s          7 (keypad 1) to In        8 (keypad 3) to Out
//    9 (keypad .) to the start 10 (keypad 2) play at half speed
//   11 (keypad 5) varispeed +10 / back to 0
//   12 In at the position      13 Out at the position
//   16 preroll, 17 cycle, 21 bars display, 22 relative display and
//   23 external timecode toggle their option bit
//   18 locate to the argument  19 In and 20 Out at the argument
//   25 select the tracks of the argument's mask
//   28 toggle the edit selection of track <argument>
//   29 toggle the edit selection of the tracks in the argument's mask
//   30 toggle record-ready of track <argument>
//   31 toggle the speaker column (active) of track <argument>
//   33 toggle auto-record
// Anything else is answered with result 1 and changes nothing.
//
// Edits, undo and redo run for ABehaviour's durations; their polls report
// the progress, and an unknown handle answers 254 (edit) or 1 (done).

#include "edit_effects.h"
#include "sim_command.h"
#include "transport.h"

#include <algorithm>

namespace sim {

namespace {
constexpr uint8_t kRunning = 2;

uint32_t Seconds(const AState& s, int n)
{
    return s.project.sampleRate * uint32_t(n);
}

void ToggleOption(AState& s, uint8_t bit)
{
    s.project.options ^= bit;
    s.updateFlags |= kFlagSettings;
}

void ToggleTrackBit(AState& s, uint32_t& mask, uint32_t track)
{
    if (track < 24) {
        mask ^= 1u << track;
        s.updateFlags |= kFlagTrackState;
    }
}

uint8_t RunFunction(AState& s, uint32_t number, uint32_t argument)
{
    Advance(s);
    ATransport& t = s.transport;
    AProject& p = s.project;
    switch (number) {
    case 0: SetMotion(s, 'X', 0); break;
    case 1: SetMotion(s, 'P', kNormalSpeed); break;
    case 2: SetMotion(s, argument != 0 ? 'R' : 'P', kNormalSpeed); break;
    case 3: SetMotion(s, 'F', 8 * kNormalSpeed); break;
    case 4: SetMotion(s, 'W', -8 * kNormalSpeed); break;
    case 5: Locate(s, t.position + Seconds(s, 1)); break;
    case 6: Locate(s, t.position > Seconds(s, 1) ? t.position - Seconds(s, 1) : 0); break;
    case 7: Locate(s, p.inPoint); break;
    case 8: Locate(s, p.outPoint); break;
    case 9: Locate(s, 0); break;
    case 10: SetMotion(s, 'P', kNormalSpeed / 2); break;
    case 11: t.varispeed = t.varispeed == 0 ? 10 : 0; break;
    case 12: p.inPoint = t.position; s.updateFlags |= kFlagSettings; break;
    case 13: p.outPoint = t.position; s.updateFlags |= kFlagSettings; break;
    case 16: ToggleOption(s, kOptPreroll); break;
    case 17: ToggleOption(s, kOptCycle); break;
    case 18: Locate(s, argument); break;
    case 19: p.inPoint = argument; s.updateFlags |= kFlagSettings; break;
    case 20: p.outPoint = argument; s.updateFlags |= kFlagSettings; break;
    case 21: ToggleOption(s, kOptBars); break;
    case 22: ToggleOption(s, kOptRelative); break;
    case 23: ToggleOption(s, kOptExtTimecode); break;
    case 25: p.selected = argument & 0x00FFFFFF; s.updateFlags |= kFlagTrackState; break;
    case 28: ToggleTrackBit(s, p.selected, argument); break;
    case 29: p.selected ^= argument & 0x00FFFFFF; s.updateFlags |= kFlagTrackState; break;
    case 30: ToggleTrackBit(s, p.armed, argument); break;
    case 31: ToggleTrackBit(s, p.active, argument); break;
    case 33: t.autoRecordArmed = !t.autoRecordArmed; break;
    default: return 1;
    }
    return 0;
}

void RemoteFunction(AState& s, AExchange& x)
{
    const uint16_t functionClass = x.in.U16();
    const uint16_t code = x.in.U16();
    const uint32_t argument = x.in.U32();
    x.Field("class", functionClass);
    x.Field("code", code);
    x.Field("argument", argument);
    const uint8_t result =
        functionClass == 4 && code >= 1 && !s.behaviour.refuseFunctions ? RunFunction(s, code - 1u, argument) : 1;
    x.out.U8(result);
}

void SendKey(AState&, AExchange& x)
{
    x.Field("key", x.in.U8());
    x.Field("shift", x.in.Bool());
}

uint32_t StartOperation(AState& s, bool edit)
{
    ALongOperation op;
    op.handle = s.nextHandle++;
    op.edit = edit;
    op.started = std::chrono::steady_clock::now();
    op.durationMs = edit ? s.behaviour.editDurationMs : s.behaviour.undoDurationMs;
    s.operations.push_back(op);
    return op.handle;
}

// Percent done, 100 once finished (the operation is then forgotten); -1
// for a handle the recorder does not know.
int Progress(AState& s, uint32_t handle, bool edit)
{
    auto it = std::find_if(s.operations.begin(), s.operations.end(),
                           [&](const ALongOperation& op) { return op.handle == handle && op.edit == edit; });
    if (it == s.operations.end())
        return -1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - it->started).count();
    if (ms >= it->durationMs) {
        const ALongOperation done = *it;
        s.operations.erase(it);
        FinishOperation(s, done);
        s.updateFlags |= 0x10; // the regions changed
        return 100;
    }
    return int(ms * 100 / it->durationMs);
}

void StartFunction(AState& s, AExchange& x)
{
    const uint16_t functionClass = x.in.U16();
    const uint16_t code = x.in.U16();
    const uint32_t argument = x.in.U32();
    const uint32_t wait = x.in.U32();
    x.Field("class", functionClass);
    x.Field("code", code);
    x.Field("argument", argument);
    x.Field("wait", wait);
    if (s.behaviour.refuseUndo || functionClass != 4 || (code != 15 && code != 16)) {
        x.out.U32(0);
        x.out.U8(3);
        return;
    }
    x.out.U32(StartOperation(s, false));
    s.operations.back().action = uint8_t(code);
    x.out.U8(kRunning);
}

void PollFunction(AState& s, AExchange& x)
{
    const uint32_t handle = x.in.U32();
    x.FieldHex("handle", handle);
    const int progress = Progress(s, handle, false);
    const bool done = progress < 0 || progress >= 100;
    x.out.U32(done ? 0 : handle);
    x.out.U8(done ? 1 : kRunning);
}

void EditStart(AState& s, AExchange& x)
{
    const uint8_t operation = x.in.U8();
    const uint32_t in = x.in.U32(), out = x.in.U32(), position = x.in.U32(), tracks = x.in.U32(),
                   count = x.in.U32();
    const uint8_t automation = x.in.U8();
    const bool flag = x.in.Bool();
    const uint32_t wait = x.in.U32();
    x.Field("operation", operation);
    x.Field("in", in);
    x.Field("out", out);
    x.Field("position", position);
    x.FieldHex("tracks", tracks);
    x.Field("count", count);
    x.Field("automation", automation);
    x.Field("flag", flag);
    x.Field("wait", wait);

    x.out.U32(in);
    x.out.U32(out);
    x.out.U32(position);
    x.out.U32(tracks);
    x.out.U32(count);
    x.out.U8(automation);
    const bool refused = s.behaviour.refuseEdits || operation > 6 || in >= out || (tracks & 0x00FFFFFF) == 0;
    x.out.U32(refused ? 0 : StartOperation(s, true));
    if (!refused) {
        ALongOperation& op = s.operations.back();
        op.action = operation;
        op.in = in;
        op.out = out;
        op.position = position;
        op.tracks = tracks;
        op.count = count;
    }
    x.out.U8(refused ? 1 : kRunning);
}

void EditQuery(AState& s, AExchange& x)
{
    const uint32_t handle = x.in.U32();
    x.FieldHex("handle", handle);
    const int progress = Progress(s, handle, true);
    x.out.U32(progress < 0 || progress >= 100 ? 0 : handle);
    x.out.U8(progress < 0 ? 254 : uint8_t(progress));
}

const ACommand kCommands[] = {
    {0x6F, "EditStart", 27, EditStart},
    {0x70, "RemoteFunction", 8, RemoteFunction},
    {0x7D, "EditQuery", 4, EditQuery},
    {0x7E, "StartFunction", 12, StartFunction},
    {0x7F, "PollFunction", 4, PollFunction},
    {0x98, "SendKey", 2, SendKey},
};
} // namespace

const AFamily kFunctionFamily = {"function", kCommands, sizeof kCommands / sizeof kCommands[0]};

} // namespace sim

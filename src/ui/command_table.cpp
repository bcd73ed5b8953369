/*
 * Maps a window command to the recorder function and argument it sends, without sending anything
 * itself. FunctionCommand tries the per-track ranges first, then the table of fixed commands, then
 * the commands whose result depends on the recorder's state.
 */
#include "command_table.h"

#include "resource_ids.h"

#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kTracks = 24;
constexpr uint32_t kStop = 0;
constexpr uint32_t kPlay = 1;
constexpr uint32_t kRecord = 2;
constexpr uint32_t kLocate = 18;
constexpr uint8_t kStopped = 'X';

// The functions of the commands that send one with argument 0.
struct APlainCommand {
    uint32_t command;
    uint32_t function;
    bool storeHistory;
};
// Searched from the top by command; only the commands that set the In and Out points store the
// history here.
constexpr APlainCommand kPlainCommands[] = {
    {IDC_EXT_TIMECODE_LED, 23, false},
    {IDC_BARS_LED, 21, false},
    {IDC_CYCLE_LED, 17, false},
    {IDC_RELATIVE, 22, false},
    {IDM_PLAY, kPlay, false},
    {IDM_STOP, kStop, false},
    {IDM_KEYPAD_3, 8, false},
    {IDM_KEYPAD_1, 7, false},
    {IDM_KEYPAD_DECIMAL, 9, false},
    {IDM_KEYPAD_2, 10, false},
    {IDM_KEYPAD_5, 11, false},
    {IDM_KEYPAD_9, 3, false},
    {IDM_KEYPAD_7, 4, false},
    {IDM_KEYPAD_6, 5, false},
    {IDM_KEYPAD_4, 6, false},
    {IDM_SET_IN, 12, true},
    {IDM_SET_OUT, 13, true},
    {IDC_PREROLL_LED, 16, false},
};

ACommandAction Send(uint32_t function, uint32_t argument, bool storeHistory = false)
{
    return {ACommandKind::Send, storeHistory, function, argument};
}

// Whole samples one pixel covers; a scale that is not a finite positive
// number moves nothing.
uint32_t PixelSamples(double samplesPerPixel)
{
    // The negated test also catches NaN.
    if (!(samplesPerPixel > 0) || !std::isfinite(samplesPerPixel))
        return 0;
    // Capped first, because converting a double too large for uint32_t is undefined.
    if (samplesPerPixel >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(samplesPerPixel);
}

}  // namespace

ACommandAction FunctionCommand(uint32_t command, const ACommandContext& context)
{
    // In the three track ranges the argument is the track's index from 0, the command's distance
    // from the first of its range.
    if (command >= IDC_TRACK_ACTIVE_FIRST && command < IDC_TRACK_ACTIVE_FIRST + kTracks)
        return Send(31, command - IDC_TRACK_ACTIVE_FIRST);
    if (command >= IDC_EDIT_SELECT_FIRST && command < IDC_EDIT_SELECT_FIRST + kTracks)
        return Send(28, command - IDC_EDIT_SELECT_FIRST, true);
    if (command >= IDC_RECORD_READY_FIRST && command < IDC_RECORD_READY_FIRST + kTracks)
        return Send(30, command - IDC_RECORD_READY_FIRST);
    for (const APlainCommand& plain : kPlainCommands)
        if (plain.command == command)
            return Send(plain.function, 0, plain.storeHistory);

    switch (command) {
    case IDC_AUTO_REC_LED:
        // Auto-record cannot be switched while recording.
        if (context.recording)
            return {ACommandKind::Nothing};
        return Send(33, 0);
    case IDM_RECORD:
        // The argument is the wanted state: 1 starts recording, 0 is sent while it runs.
        return Send(kRecord, context.recording ? 0 : 1);
    case IDM_PLAY_STOP:
        return Send(context.transportState == kStopped ? kPlay : kStop, 0);
    case IDM_NUDGE_LATER: {
        const uint32_t step = PixelSamples(context.samplesPerPixel);
        // Stops at the largest position instead of wrapping: at 4294967290 the room is 5, so a
        // step of 256 moves only 5.
        const uint32_t room = std::numeric_limits<uint32_t>::max() - context.position;
        return Send(kLocate, context.position + (step < room ? step : room));
    }
    case IDM_NUDGE_EARLIER: {
        const uint32_t step = PixelSamples(context.samplesPerPixel);
        // Stops at 0 in the same way: position 100 with a step of 256 gives 0.
        return Send(kLocate, context.position > step ? context.position - step : 0);
    }
    default:
        // The default action is NotAFunction, which tells the caller the command is not handled
        // here; Nothing means it is, but sends nothing now.
        return {};
    }
}

// A single character wins over the scan code. Without one, scan code 0x1E is sent as 0x9E, and
// codes from 0x7F up are refused with `key` left unchanged.
bool RemoteKeyOf(int characters, char character, uint32_t scanCode, bool shift, ARemoteKey& key)
{
    if (characters == 1) {
        key = {static_cast<uint8_t>(character), shift};
        return true;
    }
    if (scanCode < 0x7F) {
        key = {static_cast<uint8_t>(scanCode | 0x80), shift};
        return true;
    }
    return false;
}

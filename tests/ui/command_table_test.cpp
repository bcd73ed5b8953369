// Which function and argument each function command of the main window
// sends, from the state it reads.

#include "command_table.h"

#include "resource_ids.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds the expected action. The store flag is off unless a case asks for it; in the table below
// that is edit select, set in and set out.
ACommandAction Sends(uint32_t function, uint32_t argument, bool store = false)
{
    return {ACommandKind::Send, store, function, argument};
}

}  // namespace

TEST(CommandTable, EveryFunctionCommandSendsItsFunction)
{
    // The transport state is left at its default, which the play/stop cases below treat as
    // stopped. The other contexts are copies of this one, so position and scale are the same in
    // all of them.
    ACommandContext stopped;
    stopped.position = 4800;
    // The fraction shows that the scale is cut, not rounded: a nudge moves 1024 samples, from 4800
    // to 5824 or to 3776.
    stopped.samplesPerPixel = 1024.75;
    ACommandContext playing = stopped;
    playing.transportState = 'P';
    ACommandContext recording = playing;
    // State and flag are set together. Record sends argument 1 while only playing and 0 in this
    // context, and the auto-record command does nothing here.
    recording.transportState = 'R';
    recording.recording = true;
    // Lower-case 'p' is a state of its own, different from 'P', but it too makes the play/stop
    // command send a stop.
    const ACommandContext waitingToPlay = [&] {
        ACommandContext c = stopped;
        c.transportState = 'p';
        return c;
    }();
    const ACommandContext locating = [&] {
        ACommandContext c = stopped;
        c.transportState = 'L';
        return c;
    }();

    // For the track commands the argument is the distance from the first command of the row, 0 to
    // 23. An empty action means that the command is not a function command and belongs to some
    // other handler.
    const struct {
        uint32_t command;
        ACommandContext context;
        ACommandAction action;
    } cases[] = {
        {IDC_TRACK_ACTIVE_FIRST, stopped, Sends(31, 0)},
        {IDC_TRACK_ACTIVE_FIRST + 23, stopped, Sends(31, 23)},
        {IDC_EDIT_SELECT_FIRST, stopped, Sends(28, 0, true)},
        {IDC_EDIT_SELECT_FIRST + 23, stopped, Sends(28, 23, true)},
        {IDC_RECORD_READY_FIRST + 5, stopped, Sends(30, 5)},
        {IDC_RECORD_READY_FIRST + 23, stopped, Sends(30, 23)},
        {IDC_EXT_TIMECODE_LED, stopped, Sends(23, 0)},
        {IDC_BARS_LED, stopped, Sends(21, 0)},
        {IDC_CYCLE_LED, stopped, Sends(17, 0)},
        {IDC_AUTO_REC_LED, stopped, Sends(33, 0)},
        {IDC_AUTO_REC_LED, recording, {ACommandKind::Nothing}},
        {IDC_RELATIVE, stopped, Sends(22, 0)},
        {IDM_PLAY, stopped, Sends(1, 0)},
        {IDM_STOP, playing, Sends(0, 0)},
        {IDM_RECORD, playing, Sends(2, 1)},
        {IDM_RECORD, recording, Sends(2, 0)},
        {IDM_KEYPAD_3, stopped, Sends(8, 0)},
        {IDM_KEYPAD_1, stopped, Sends(7, 0)},
        {IDM_KEYPAD_DECIMAL, stopped, Sends(9, 0)},
        {IDM_KEYPAD_2, stopped, Sends(10, 0)},
        {IDM_KEYPAD_5, stopped, Sends(11, 0)},
        {IDM_KEYPAD_9, stopped, Sends(3, 0)},
        {IDM_KEYPAD_7, stopped, Sends(4, 0)},
        {IDM_KEYPAD_6, stopped, Sends(5, 0)},
        {IDM_KEYPAD_4, stopped, Sends(6, 0)},
        {IDM_SET_IN, stopped, Sends(12, 0, true)},
        {IDM_SET_OUT, stopped, Sends(13, 0, true)},
        {IDC_PREROLL_LED, stopped, Sends(16, 0)},
        // Space plays only from a stop; anything else stops.
        {IDM_PLAY_STOP, stopped, Sends(1, 0)},
        {IDM_PLAY_STOP, playing, Sends(0, 0)},
        {IDM_PLAY_STOP, waitingToPlay, Sends(0, 0)},
        {IDM_PLAY_STOP, locating, Sends(0, 0)},
        // One pixel's whole samples either way, never below 0.
        {IDM_NUDGE_LATER, stopped, Sends(18, 4800 + 1024)},
        {IDM_NUDGE_EARLIER, stopped, Sends(18, 4800 - 1024)},
        // The rows beyond the 24 tracks and other commands are not functions.
        {IDC_RECORD_READY_FIRST + 24, stopped, {}},
        {IDM_UNDO, stopped, {}},
        {IDM_ZOOM_IN, stopped, {}},
        {IDM_EXIT, stopped, {}},
        {IDC_EXT_WORDCLOCK_LED, stopped, {}},
        {IDC_KEYBOARD, stopped, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FunctionCommand(c.command, c.context), c.action) << c.command << " in state " << c.context.transportState;
}

TEST(CommandTable, NudgesStayInsideThePositionRange)
{
    ACommandContext c;
    c.samplesPerPixel = 2048;
    // One sample less than the step. In unsigned 32-bit arithmetic 2047 - 2048 would wrap to
    // 4294967295, a jump to the far end, so the result has to be held at 0.
    c.position = 2047;
    EXPECT_EQ(FunctionCommand(IDM_NUDGE_EARLIER, c), Sends(18, 0)) << "less than a pixel from the start";
    c.position = 2048;
    EXPECT_EQ(FunctionCommand(IDM_NUDGE_EARLIER, c), Sends(18, 0));
    // The same at the top: adding 2048 here would wrap round to 2037, so the result stops at the
    // largest value.
    c.position = std::numeric_limits<uint32_t>::max() - 10;
    EXPECT_EQ(FunctionCommand(IDM_NUDGE_LATER, c), Sends(18, std::numeric_limits<uint32_t>::max()));
    // Without a usable scale the position stays.
    c.position = 500;
    // Converting NaN or infinity to an integer is undefined in C++, so such a scale has to be
    // caught before the conversion. The command is still sent, with the position unchanged.
    for (double scale : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        c.samplesPerPixel = scale;
        EXPECT_EQ(FunctionCommand(IDM_NUDGE_LATER, c), Sends(18, 500)) << scale;
    }
}

TEST(CommandTable, RemoteKeysAreTheCharacterOrTheScanCodeWithBitSeven)
{
    // Only a count of exactly one uses the character. Otherwise the key is the scan code with 0x80
    // added: 0x3F gives 0xBF and 0x7E gives 0xFE. Scan code 0x7F, which would give 0xFF, is
    // refused.
    const struct {
        int characters;
        char character;
        uint32_t scan;
        bool shift;
        bool sent;
        uint8_t key;
    } cases[] = {
        {1, 'a', 0x1E, false, true, 0x61},
        {1, 'A', 0x1E, true, true, 0x41},
        {0, 0, 0x3F, false, true, 0xBF},  // F5
        {0, 0, 0x7E, true, true, 0xFE},
        {0, 0, 0x7F, false, false, 0},
        {2, 'x', 0x10, false, true, 0x90},  // two characters (a dead key's pair): the scan code
        {-1, 0, 0x1A, false, true, 0x9A},   // a dead key
    };
    for (const auto& c : cases) {
        ARemoteKey key;
        EXPECT_EQ(RemoteKeyOf(c.characters, c.character, c.scan, c.shift, key), c.sent) << c.scan;
        // A refused key is judged by the return value alone; what is left in the key is not
        // checked.
        if (c.sent) {
            EXPECT_EQ(key.key, c.key) << c.scan;
            EXPECT_EQ(key.shift, c.shift) << c.scan;
        }
    }
}

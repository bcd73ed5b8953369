// Which function and argument each function command of the main window
// sends, from the state it reads.

#include "command_table.h"

#include "resource_ids.h"
#include "virtual_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

namespace {

// The parameters run function, argument, store, while the action is filled with store before the
// function. Only cases that expect the store flag need to pass it.
ACommandAction Sends(uint32_t function, uint32_t argument, bool store = false)
{
    return {ACommandKind::Send, store, function, argument};
}

}  // namespace

TEST(CommandTable, EveryFunctionCommandSendsItsFunction)
{
    // The fraction in 1024.75 shows that a nudge moves by whole samples: 4800 becomes 5824 or
    // 3776, with the .75 dropped.
    ACommandContext stopped;
    stopped.position = 4800;
    stopped.samplesPerPixel = 1024.75;
    ACommandContext playing = stopped;
    playing.transportState = 'P';
    // Copied from playing, then given both the state 'R' and the recording flag, so the two agree
    // as the record cases need.
    ACommandContext recording = playing;
    recording.transportState = 'R';
    recording.recording = true;
    // Differs from playing only in the case of the letter: 'p' here, 'P' there. IDM_PLAY_STOP has
    // to send a stop for both.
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

    // Each row is a command, the state it is read in and the whole action expected. Offset 23 is
    // the last of the 24 tracks, and offset 24 must give the default action {}. IDM_RECORD sends
    // argument 1 while not recording and 0 while recording, so the same command starts and ends
    // it.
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
    // Both ends are clamped. From 2047 a step of 2048 down would be -1, which in 32 unsigned bits
    // would wrap to a position near the maximum; 0 is expected instead. From 2048 the same step
    // lands on 0 exactly. From 10 below the maximum, a step up stops at the maximum.
    ACommandContext c;
    c.samplesPerPixel = 2048;
    c.position = 2047;
    EXPECT_EQ(FunctionCommand(IDM_NUDGE_EARLIER, c), Sends(18, 0)) << "less than a pixel from the start";
    c.position = 2048;
    EXPECT_EQ(FunctionCommand(IDM_NUDGE_EARLIER, c), Sends(18, 0));
    c.position = std::numeric_limits<uint32_t>::max() - 10;
    EXPECT_EQ(FunctionCommand(IDM_NUDGE_LATER, c), Sends(18, std::numeric_limits<uint32_t>::max()));
    // Without a usable scale the position stays.
    c.position = 500;
    // Converting NaN or infinity to an integer is undefined in C++, so such scales have to be
    // caught before the conversion. The command is still sent, with the position unchanged.
    for (double scale : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        c.samplesPerPixel = scale;
        EXPECT_EQ(FunctionCommand(IDM_NUDGE_LATER, c), Sends(18, 500)) << scale;
    }
}

TEST(CommandTable, RemoteKeysAreTheCharacterOrTheScanCodeWithBitSeven)
{
    // Exactly one character sends that character's code. Any other count sends the scan code with
    // 0x80 added: 0x3F becomes 0xBF, and 0x10 becomes 0x90 although a character 'x' came with it.
    // Scan code 0x7F, which would give 0xFF, is not sent.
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
        // The key is compared only when one is to be sent; for a refused key the test asks nothing
        // of its contents.
        if (c.sent) {
            EXPECT_EQ(key.key, c.key) << c.scan;
            EXPECT_EQ(key.shift, c.shift) << c.scan;
        }
    }
}

TEST(KeyTexts, AreWrittenAsWindowsMenusWriteThem)
{
    // Letters and digits are their own virtual key codes, so 'X' and '7' stand beside the VK_
    // names. Modifiers are bits that can be combined, and Ctrl is written before Shift.
    const struct {
        uint16_t key;
        uint8_t modifiers;
        const char* text;
    } cases[] = {
        {'X', kKeyCtrl, "Ctrl+X"},
        {VK_DELETE, kKeyShift, "Shift+Del"},
        {VK_INSERT, kKeyShift, "Shift+Ins"},
        {VK_BACK, kKeyAlt, "Alt+Backspace"},
        {VK_RETURN, 0, "Enter"},
        {VK_SPACE, 0, "Space"},
        {VK_MULTIPLY, 0, "Num *"},
        {VK_ADD, 0, "Num +"},
        {VK_SUBTRACT, 0, "Num -"},
        {VK_DECIMAL, 0, "Num ."},
        {VK_NUMPAD0, 0, "Num 0"},
        {VK_NUMPAD8, kKeyCtrl, "Ctrl+Num 8"},
        {VK_F1, 0, "F1"},
        {VK_F12, kKeyShift, "Shift+F12"},
        {VK_RIGHT, kKeyShift, "Shift+Right"},
        {'G', 0, "G"},
        {'7', kKeyCtrl | kKeyShift, "Ctrl+Shift+7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyText(c.key, c.modifiers), c.text);
}

TEST(KeyTexts, MenuItemsCarryTheirCommandsFirstKeyAfterATab)
{
    // The tab makes a Windows menu set the key text in a column of its own at the right.
    EXPECT_EQ(MenuText("Cut", IDM_EDIT_CUT), "Cut\tCtrl+X");
    EXPECT_EQ(MenuText("Copy", IDM_EDIT_COPY), "Copy\tCtrl+C");
    EXPECT_EQ(MenuText("Erase", IDM_EDIT_ERASE), "Erase\tShift+Del");
    EXPECT_EQ(MenuText("Insert", IDM_EDIT_INSERT), "Insert\tShift+Ins");
    EXPECT_EQ(MenuText("Paste", IDM_EDIT_PASTE), "Paste\tCtrl+V");
    // Undo has a second key, Alt+Backspace, which the shortcuts window lists; the menu shows only
    // the first.
    EXPECT_EQ(MenuText("Undo", IDM_UNDO), "Undo\tCtrl+Z");
    EXPECT_EQ(MenuText("Redo", IDM_REDO), "Redo\tCtrl+Y");
    EXPECT_EQ(MenuText("HOST drive paths", IDM_HOST_DRIVES), "HOST drive paths\tCtrl+H");
    EXPECT_EQ(MenuText("Keyboard shortcuts", IDM_SHORTCUTS), "Keyboard shortcuts\tCtrl+K");
    // No key: the label alone.
    EXPECT_EQ(MenuText("Move", IDM_EDIT_MOVE), "Move");
    EXPECT_EQ(MenuText("Next IN/OUT Times", IDM_NEXT_IN_OUT), "Next IN/OUT Times");
}

TEST(KeyTable, BindsEveryKeyOnceAndLeavesF1ToTrackOne)
{
    // A binding is the key together with its modifiers, so F1 and Shift+F1 may both be there.
    // insert() reports false in its second member for a pair already in the set.
    std::set<std::pair<uint16_t, uint8_t>> keys;
    for (const AKeyBinding& b : KeyBindings())
        EXPECT_TRUE(keys.insert({b.key, b.modifiers}).second) << KeyText(b.key, b.modifiers) << " bound twice";
    // Counts the keys of the shortcuts command: exactly one may open the window, so a second
    // binding such as F1 would fail here.
    size_t shortcutKeys = 0;
    for (const AKeyBinding& b : KeyBindings()) {
        if (b.key == VK_F1 && b.modifiers == 0) {
            EXPECT_EQ(b.command, static_cast<uint32_t>(IDC_EDIT_SELECT_FIRST));
        }
        if (b.command == IDM_SHORTCUTS)
            ++shortcutKeys;
    }
    EXPECT_EQ(shortcutKeys, 1u);
}

namespace {

// How many keys a window line stands for: "A, B" two, "F1 .. F12" twelve.
size_t KeysOn(const std::string& keys)
{
    // A run counts both ends: "F1 .. F12" gives 12 - 1 + 1 = 12. The number is read after the last
    // 'F', so "Shift+F1 .. Shift+F12" gives 12 as well. Only runs of function keys can be read
    // this way.
    const size_t run = keys.find(" .. ");
    if (run != std::string::npos) {
        const auto number = [](const std::string& key) { return std::stoi(key.substr(key.rfind('F') + 1)); };
        return static_cast<size_t>(number(keys.substr(run + 4)) - number(keys.substr(0, run)) + 1);
    }
    // One key more than there are separators: "Ctrl+Z, Alt+Backspace" has one ", " and counts as
    // two.
    size_t n = 1;
    for (size_t at = keys.find(", "); at != std::string::npos; at = keys.find(", ", at + 2))
        ++n;
    return n;
}

}  // namespace

TEST(ShortcutsWindow, ListsEveryKeyOfTheTableInItsGroup)
{
    const std::vector<AShortcutGroup> groups = ShortcutGroups();
    std::vector<std::string> titles;
    for (const AShortcutGroup& g : groups) {
        titles.push_back(g.title);
        EXPECT_FALSE(g.lines.empty()) << g.title;
    }
    // The order matters, not just the names: a binding's group value is used below as an index
    // into this list.
    EXPECT_EQ(titles, (std::vector<std::string>{"Transport", "Locate", "Tracks", "Edits", "View", "Dialogs",
                                                "Remote keyboard", "Mouse"}));

    // Only the first six groups are counted, since the sum is compared with the key table; the
    // remote keyboard and mouse groups are left out of it.
    size_t shown = 0;
    for (size_t g = 0; g < 6; ++g)
        for (const AShortcutLine& line : groups[g].lines)
            shown += KeysOn(line.keys);
    EXPECT_EQ(shown, KeyBindings().size()) << "every key once";

    // Each key is on a line of its own group with its action.
    for (const AKeyBinding& b : KeyBindings()) {
        const std::string key = KeyText(b.key, b.modifiers);
        // A key may be the whole line, the first or a later one in a list, or either end of a run.
        // rfind with position 0 tests whether the line starts with the text.
        bool found = false;
        for (const AShortcutLine& line : groups[static_cast<size_t>(b.group)].lines)
            found = found || line.keys == key || line.keys.rfind(key + ", ", 0) == 0 ||
                    line.keys.find(", " + key) != std::string::npos || line.keys.rfind(key + " .. ", 0) == 0 ||
                    line.keys.find(" .. " + key) != std::string::npos;
        // Keys in the middle of a run, such as F5 in "F1 .. F12", appear in no line's text.
        // Bindings with a %d in their description are therefore accepted here; the count above and
        // the two track lines below cover them.
        const bool track = std::string(b.description).find("%d") != std::string::npos;
        EXPECT_TRUE(found || track) << key;
    }

    const std::vector<AShortcutLine>& tracks = groups[2].lines;
    // Stops the test unless there are two lines, because both are indexed next.
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].keys, "F1 .. F12");
    EXPECT_EQ(tracks[0].action, "Select track 1 .. 12 for editing");
    EXPECT_EQ(tracks[1].keys, "Shift+F1 .. Shift+F12");
    EXPECT_EQ(tracks[1].action, "Select track 13 .. 24 for editing");

    const std::vector<AShortcutLine>& edits = groups[3].lines;
    // Both undo keys share one line, found by its action. The check against end() must come before
    // the iterator is used.
    const auto undo = std::find_if(edits.begin(), edits.end(), [](const AShortcutLine& l) { return l.action == "Undo"; });
    ASSERT_NE(undo, edits.end());
    EXPECT_EQ(undo->keys, "Ctrl+Z, Alt+Backspace");
}

TEST(ShortcutsWindow, TextHasATitleLineAndOneTabbedLineAKey)
{
    // A blank line stands between groups but not after the last, and each key line starts with a
    // tab.
    const std::vector<AShortcutGroup> groups = {{"A", {{"Enter", "Play"}, {"Space", "Stop"}}}, {"B", {{"K", "Keys"}}}};
    EXPECT_EQ(ShortcutsText(groups), "A\r\n\tEnter\tPlay\r\n\tSpace\tStop\r\n\r\nB\r\n\tK\tKeys\r\n");
}

// The README's key table is the window's, row for row.
TEST(ShortcutsWindow, TheReadmeListsTheSameKeys)
{
    // Opened in text mode, so on Windows CRLF line ends are read as the \n searched for below.
    std::ifstream file(Q24_README);
    ASSERT_TRUE(file) << Q24_README;
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const AShortcutGroup& group : ShortcutGroups()) {
        // Each search takes in the whole row up to its line end, so text added after the action in
        // the README fails too.
        EXPECT_NE(readme.find("| **" + group.title + "** | |\n"), std::string::npos) << group.title;
        for (const AShortcutLine& line : group.lines)
            EXPECT_NE(readme.find("| " + line.keys + " | " + line.action + " |\n"), std::string::npos)
                << line.keys << " " << line.action;
    }
}

TEST(WheelZoom, OneStepANotchAndFineDeltasAddUp)
{
    // A notch is 120 units. Four deltas of 40 gather 40, 80 and 120, which gives one step, then 40
    // again. In {100, -30, -90} the turn discards the 100, so -30 and -90 make one full step back.
    // -32768 holds 273 whole notches, with 8 units left over.
    const struct {
        std::vector<int> deltas;
        std::vector<int> steps;
    } cases[] = {
        {{120}, {1}},
        {{-120}, {-1}},
        {{240, -360}, {2, -3}},
        {{40, 40, 40, 40}, {0, 0, 1, 0}},
        {{-60, -60}, {0, -1}},
        // A turn back drops what the other way had gathered.
        {{100, -30, -90}, {0, 0, -1}},
        {{119, 1, 119}, {0, 1, 0}},
        {{-32768}, {-273}},
    };
    for (const auto& c : cases) {
        // The caller keeps the remainder between calls; a fresh 0 for each case stops one case's
        // leftover from reaching the next.
        int remainder = 0;
        std::vector<int> steps;
        for (int delta : c.deltas)
            steps.push_back(WheelZoomSteps(delta, remainder));
        EXPECT_EQ(steps, c.steps) << c.deltas.front();
    }
}

TEST(ToolTips, SayWhatEachControlShowsAndWhatAClickDoesWithItsKey)
{
    // Only a fragment of each tip is compared, so one control can have several rows. Offset 12 is
    // track 13, whose key is Shift+F1, in step with the second track line of the shortcuts window.
    const struct {
        uint32_t control;
        const char* has;
    } cases[] = {
        {IDC_EDIT_SELECT_FIRST, "Track 1 edit select: "},
        {IDC_EDIT_SELECT_FIRST, "(F1)."},
        {IDC_EDIT_SELECT_FIRST + 12, "Track 13 edit select: "},
        {IDC_EDIT_SELECT_FIRST + 12, "(Shift+F1)."},
        {IDC_RECORD_READY_FIRST + 23, "Track 24 record ready: red while"},
        {IDC_TRACK_ACTIVE_FIRST + 4, "Track 5 play: yellow while"},
        {IDC_CYCLE_LED, "(Ctrl+Num 8)."},
        {IDC_PREROLL_LED, "(Ctrl+P)."},
        {IDC_EXT_TIMECODE_LED, "(Ctrl+T)."},
        {IDC_BARS_LED, "(Ctrl+D)."},
        {IDC_RELATIVE, "Click to switch (Ctrl+R)."},
        {IDC_AUTO_REC_LED, "not while recording"},
        {IDC_KEYBOARD, "Scroll Lock"},
        {IDC_METER_SCROLL_LEFT, "inputs and tracks"},
        {IDC_METER_SCROLL_RIGHT, "aux sends"},
    };
    for (const auto& c : cases)
        EXPECT_NE(ToolTipText(c.control).find(c.has), std::string::npos) << c.control << ": " << ToolTipText(c.control);
    // What a click cannot do is not offered; no key, no brackets.
    EXPECT_EQ(ToolTipText(IDC_EXT_WORDCLOCK_LED).find("Click"), std::string::npos);
    EXPECT_EQ(ToolTipText(IDC_KEYBOARD).find("Click"), std::string::npos);
    // Brackets hold only a key, so a control without one must show no '(' at all.
    EXPECT_EQ(ToolTipText(IDC_TRACK_ACTIVE_FIRST).find('('), std::string::npos);
    // Offset 24 is one past the last track, and it gives an empty tip just as a control without a
    // tip does.
    EXPECT_EQ(ToolTipText(IDC_RECORD_READY_FIRST + 24), "");
    EXPECT_EQ(ToolTipText(IDC_CLOCK), "");
}

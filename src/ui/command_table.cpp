/*
 * Turns the window's commands, keys, wheel turns and control ids into plain values: an action to
 * send, a key for the recorder, or a text to show. FunctionCommand tries the per-track id ranges
 * first, then the table of plain commands, and last the commands that depend on the context. The
 * key table is expanded once into kKeyBindings, and the menu texts, the shortcut list and the tool
 * tips all look their keys up there, so they agree with each other. Nothing is sent from here and
 * no state is kept; even the wheel's remainder belongs to the caller.
 */
#include "command_table.h"

#include "key_table.h"
#include "resource_ids.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Each per-track id range is taken to be this many consecutive ids.
constexpr uint32_t kTracks = 24;
constexpr uint32_t kStop = 0;
constexpr uint32_t kPlay = 1;
constexpr uint32_t kRecord = 2;
constexpr uint32_t kLocate = 18;
// The one transport state the play/stop command tells apart; every other state counts as running.
constexpr uint8_t kStopped = 'X';

// The functions of the commands that send one with argument 0.
struct APlainCommand {
    uint32_t command;
    uint32_t function;
    // Handed on unchanged in the action. In this table only setting In and Out asks for it; edit
    // select asks for it in FunctionCommand.
    bool storeHistory;
};
// Only for commands whose function and argument are always the same. One that needs the recorder's
// state or position belongs in the switch of FunctionCommand, and must not be listed here too,
// since this table is searched first.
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
    // Written as a negated comparison so that NaN, which compares false with everything, is caught
    // as well.
    if (!(samplesPerPixel > 0) || !std::isfinite(samplesPerPixel))
        return 0;
    // Converting a double beyond the range of uint32_t is undefined behaviour, so it is capped
    // before the cast.
    if (samplesPerPixel >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    // Truncates: 256.7 gives 256, and anything below 1 gives 0, with which a nudge locates to the
    // position it started from.
    return static_cast<uint32_t>(samplesPerPixel);
}

}  // namespace

ACommandAction FunctionCommand(uint32_t command, const ACommandContext& context)
{
    // The distance from the range's first id is the argument, so tracks go out counted from 0: the
    // first id sends 0 and the last sends 23.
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
        // The argument turns over with the recording state: 0 while recording, 1 while not.
        return Send(kRecord, context.recording ? 0 : 1);
    case IDM_PLAY_STOP:
        return Send(context.transportState == kStopped ? kPlay : kStop, 0);
    case IDM_NUDGE_LATER: {
        const uint32_t step = PixelSamples(context.samplesPerPixel);
        // The step is compared with the room left because position + step could wrap round to the
        // start. At position 4294967290 the room is 5, so a step of 256 ends at 4294967295.
        const uint32_t room = std::numeric_limits<uint32_t>::max() - context.position;
        return Send(kLocate, context.position + (step < room ? step : room));
    }
    case IDM_NUDGE_EARLIER: {
        const uint32_t step = PixelSamples(context.samplesPerPixel);
        // Stops at 0 where the unsigned subtraction would wrap: position 100 with a step of 256
        // locates to 0.
        return Send(kLocate, context.position > step ? context.position - step : 0);
    }
    default:
        return {};
    }
}

// A key that translated to exactly one character goes as that character. Any other count falls
// back to the scan code with its top bit set, so scan code 0x3B becomes 0xBB. When it returns
// false, key is left as it was.
bool RemoteKeyOf(int characters, char character, uint32_t scanCode, bool shift, ARemoteKey& key)
{
    if (characters == 1) {
        key = {static_cast<uint8_t>(character), shift};
        return true;
    }
    // The limit keeps 0xFF from being made; the largest value from here is 0xFE.
    if (scanCode < 0x7F) {
        key = {static_cast<uint8_t>(scanCode | 0x80), shift};
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Keys

namespace {

// These short names exist only while the key table is expanded below and are undefined again right
// after it.
#define Q24_PLAIN 0
#define Q24_SHIFT kKeyShift
#define Q24_CTRL kKeyCtrl
#define Q24_ALT kKeyAlt
// The trailing comma lets the entries follow one another as an initializer list.
#define Q24_BINDING(key, modifiers, command, group, description) \
    AKeyBinding{static_cast<uint16_t>(key), modifiers, static_cast<uint32_t>(command), group, description},
constexpr AKeyBinding kKeyBindings[] = {Q24_KEY_TABLE(Q24_BINDING)};
#undef Q24_BINDING
#undef Q24_PLAIN
#undef Q24_SHIFT
#undef Q24_CTRL
#undef Q24_ALT

// Indexed by a binding's group number, so the titles must stand in the order of the group
// constants. The assertion notices a missing or extra title, but not two that are swapped.
constexpr const char* kGroupTitles[] = {"Transport", "Locate", "Tracks", "Edits", "View", "Dialogs"};
static_assert(Q24_GROUP_DIALOGS + 1 == sizeof kGroupTitles / sizeof kGroupTitles[0]);

struct AKeyName {
    uint16_t key;
    const char* name;
};
// Keys whose name KeyText cannot work out from the code. One that is neither here nor in its
// ranges is shown as "Key" and its number.
constexpr AKeyName kKeyNames[] = {
    {VK_BACK, "Backspace"}, {VK_RETURN, "Enter"},  {VK_SPACE, "Space"},  {VK_LEFT, "Left"},
    {VK_UP, "Up"},          {VK_RIGHT, "Right"},   {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},
    {VK_DELETE, "Del"},     {VK_MULTIPLY, "Num *"}, {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"},
    {VK_DECIMAL, "Num ."},
};

bool IsTrackKey(const AKeyBinding& b)
{
    // The %d in the description is what marks a track key; the track's number, or a range of them,
    // takes its place in the shortcut list.
    return std::string(b.description).find("%d") != std::string::npos;
}

int TrackOf(const AKeyBinding& b)
{
    // Counts from the first edit select id, so a description with %d belongs only on an edit
    // select command; on another the number would be meaningless.
    return static_cast<int>(b.command - IDC_EDIT_SELECT_FIRST) + 1;
}

std::string WithTracks(const char* description, const std::string& tracks)
{
    // Replaced as text, not through printf, since what goes in may be a range such as "1 .. 12".
    std::string text = description;
    const size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, tracks);
    return text;
}

// A run of track keys: the same modifiers, keys and tracks one after the
// other, the same action.
bool ContinuesRun(const AKeyBinding& last, const AKeyBinding& next)
{
    // The key codes must rise by one together with the commands, so a run breaks between '9' and
    // '0', whose codes are not in that order. The descriptions are compared as strings, because
    // equal literals need not share an address.
    return IsTrackKey(last) && IsTrackKey(next) && last.group == next.group && last.modifiers == next.modifiers &&
           next.key == last.key + 1 && next.command == last.command + 1 &&
           std::string(last.description) == next.description;
}

}  // namespace

std::span<const AKeyBinding> KeyBindings()
{
    return kKeyBindings;
}

// The modifiers come out in a fixed order, Ctrl, Alt, Shift, whatever bits are set, so a key reads
// the same in menus, tips and the list.
std::string KeyText(uint16_t key, uint8_t modifiers)
{
    std::string text;
    if (modifiers & kKeyCtrl)
        text += "Ctrl+";
    if (modifiers & kKeyAlt)
        text += "Alt+";
    if (modifiers & kKeyShift)
        text += "Shift+";
    for (const AKeyName& name : kKeyNames)
        if (name.key == key)
            return text + name.name;
    // The function and number pad keys have consecutive codes, so VK_F1 + 4 gives "F5". The codes
    // of digits and letters are their ASCII characters and print as themselves. The longest text,
    // "Key 65535", fits the buffer.
    char own[16];
    if (key >= VK_F1 && key <= VK_F12)
        std::snprintf(own, sizeof own, "F%d", key - VK_F1 + 1);
    else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        std::snprintf(own, sizeof own, "Num %d", key - VK_NUMPAD0);
    else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        std::snprintf(own, sizeof own, "%c", static_cast<char>(key));
    else
        std::snprintf(own, sizeof own, "Key %u", static_cast<unsigned>(key));
    return text + own;
}

// The first binding in table order wins, so the key a menu should show has to stand before the
// command's other keys. In a Windows menu the tab moves the key text into its own column.
std::string MenuText(const char* label, uint32_t command)
{
    for (const AKeyBinding& b : kKeyBindings)
        if (b.command == command)
            return std::string(label) + "\t" + KeyText(b.key, b.modifiers);
    return label;
}

std::vector<AShortcutGroup> ShortcutGroups()
{
    std::vector<AShortcutGroup> groups;
    for (int group = 0; group <= Q24_GROUP_DIALOGS; ++group) {
        AShortcutGroup shown{kGroupTitles[group], {}};
        // The binding shown last in this group. It starts empty for each group, so a key is not
        // joined to a line of the group before.
        const AKeyBinding* previous = nullptr;
        for (size_t i = 0; i < std::size(kKeyBindings); ++i) {
            const AKeyBinding& b = kKeyBindings[i];
            if (b.group != group)
                continue;
            if (IsTrackKey(b)) {
                // A run is looked for only among direct neighbours in the table, so the keys of
                // consecutive tracks have to be listed next to each other to share a line.
                size_t last = i;
                while (last + 1 < std::size(kKeyBindings) && ContinuesRun(kKeyBindings[last], kKeyBindings[last + 1]))
                    ++last;
                const AKeyBinding& end = kKeyBindings[last];
                if (last == i) {
                    shown.lines.push_back({KeyText(b.key, b.modifiers), WithTracks(b.description, std::to_string(TrackOf(b)))});
                } else {
                    // Keys for tracks 1 to 12 become one line: the first and last key with ".."
                    // between them, and "1 .. 12" in the description.
                    shown.lines.push_back({KeyText(b.key, b.modifiers) + " .. " + KeyText(end.key, end.modifiers),
                                           WithTracks(b.description, std::to_string(TrackOf(b)) + " .. " +
                                                                         std::to_string(TrackOf(end)))});
                }
                // The loop's own step then goes on to the first binding after the run.
                i = last;
                previous = &end;
                continue;
            }
            // A second key of the same command goes on its line.
            if (previous != nullptr && previous->command == b.command && !shown.lines.empty()) {
                // Only the binding shown just before is compared, so two keys of one command share
                // a line when no other key of the group stands between them. The line keeps the
                // first key's description.
                shown.lines.back().keys += ", " + KeyText(b.key, b.modifiers);
            } else {
                shown.lines.push_back({KeyText(b.key, b.modifiers), b.description});
            }
            previous = &b;
        }
        groups.push_back(std::move(shown));
    }
    // This group and the next are written out by hand, not made from the key table, so a change to
    // what they describe has to be made here as well.
    groups.push_back({"Remote keyboard",
                      {{"Scroll Lock", "Typed keys go to the recorder (for naming), not to the keys above"},
                       {"Alt+key", "The keys above while Scroll Lock is on"}}});
    groups.push_back({"Mouse",
                      {{"Drag over the lanes", "Select a range and its tracks: sets In and Out"},
                       {"Click a region", "Select its track"},
                       {"Double-click a region", "Set In and Out to it"},
                       {"Ctrl+Click a track", "Add it to the selection or take it out"},
                       {"Ctrl+Drag In, Out or a memory", "Move it"},
                       {"Double-click a mark", "Locate to it"},
                       {"Double-click the lanes", "Locate there"},
                       {"Right-click the lanes", "Context menu"},
                       {"Ctrl+Wheel over the lanes", "Zoom in (up) or out (down)"},
                       {"Click the ruler", "Zoom in"},
                       {"Right-click the ruler", "Zoom out"},
                       {"Wheel over the ruler", "Zoom in (up) or out (down)"},
                       {"Drag the top strip", "Move the window"},
                       {"Alt, or the top-left corner", "Window menu"}}});
    return groups;
}

std::string ShortcutsText(const std::vector<AShortcutGroup>& groups)
{
    std::string text;
    for (const AShortcutGroup& group : groups) {
        // Empty only before the first group, so the blank line separates groups and does not lead
        // the text.
        if (!text.empty())
            text += "\r\n";
        text += group.title + "\r\n";
        for (const AShortcutLine& line : group.lines)
            text += "\t" + line.keys + "\t" + line.action + "\r\n";
    }
    return text;
}

// Turns wheel movement into whole zoom steps and leaves the part of a notch that is over in
// remainder, which the caller keeps between calls. From 0, three turns of 50 give 0, 0 and 1 step
// and leave 30. Downwards it mirrors this, as the division truncates towards 0: -150 gives -1 and
// leaves -30.
int WheelZoomSteps(int delta, int& remainder)
{
    constexpr int kNotch = 120;
    // A turn the other way starts afresh.
    if ((remainder > 0 && delta < 0) || (remainder < 0 && delta > 0))
        remainder = 0;
    // Added in a wider type so that a large delta cannot overflow int.
    const long long sum = static_cast<long long>(remainder) + delta;
    const long long steps = sum / kNotch;
    remainder = static_cast<int>(sum - steps * kNotch);
    return static_cast<int>(steps);
}

namespace {

// " (Ctrl+D)" for a command with a key, "" without.
std::string KeyNote(uint32_t command)
{
    // Takes the first binding, as MenuText does, so tip and menu name the same key.
    for (const AKeyBinding& b : kKeyBindings)
        if (b.command == command)
            return " (" + KeyText(b.key, b.modifiers) + ")";
    return "";
}

struct ATip {
    uint32_t control;
    const char* shows;
    const char* click;  // null: a click does nothing
};
// The first text is a whole sentence, but the click text carries no full stop: ToolTipText puts
// the key, if there is one, and then the full stop after it.
constexpr ATip kTips[] = {
    {IDC_EXT_TIMECODE_LED, "Ext T/C: lit while the recorder follows external timecode.",
     "Click to switch it on or off"},
    {IDC_EXT_WORDCLOCK_LED, "Ext W/C: lit while the recorder runs on an external word clock.", nullptr},
    {IDC_BARS_LED, "BBC: lit while times are shown in bars, beats and clocks, off for timecode.",
     "Click to switch between them"},
    {IDC_CYCLE_LED, "Cycle: lit while the recorder plays In to Out over and over.", "Click to switch it on or off"},
    {IDC_PREROLL_LED, "Preroll: lit while locates start a little before the point.", "Click to switch it on or off"},
    {IDC_RELATIVE, "Relative or Absolute: how the recorder counts the times shown.", "Click to switch"},
    {IDC_AUTO_REC_LED,
     "Auto Rec: green while auto-record is armed (blinking while it waits for In), red while recording.",
     "Click to arm or disarm it (not while recording)"},
    {IDC_KEYBOARD,
     "Remote keyboard: lit while Scroll Lock sends the keys you type to the recorder (for naming); "
     "hold Alt for the program's own keys.",
     nullptr},
    {IDC_METER_SCROLL_LEFT, "Meters: show the inputs and tracks.", "Click to scroll the meters there"},
    {IDC_METER_SCROLL_RIGHT, "Meters: show the groups, effect sends and returns and aux sends.",
     "Click to scroll the meters there"},
};

// Makes a text such as "Track 3 play: yellow while the track is heard. Click to switch it on or
// off.", with the command's key, if it has one, before the last full stop.
std::string TrackTip(const char* name, int track, const char* shows, const char* click, uint32_t command)
{
    // The longest head made here, "Track 24 record ready: ", has 23 characters.
    char head[48];
    std::snprintf(head, sizeof head, "Track %d %s: ", track, name);
    return head + std::string(shows) + " " + click + KeyNote(command) + ".";
}

}  // namespace

// A control's id is also its command's id, which is why the same number finds the key to show. The
// track ranges are tried before the table, and a control with no tip gives an empty text.
std::string ToolTipText(uint32_t control)
{
    if (control >= IDC_RECORD_READY_FIRST && control < IDC_RECORD_READY_FIRST + kTracks)
        return TrackTip("record ready", static_cast<int>(control - IDC_RECORD_READY_FIRST) + 1,
                        "red while the track is armed to record.", "Click to arm or disarm it", control);
    if (control >= IDC_EDIT_SELECT_FIRST && control < IDC_EDIT_SELECT_FIRST + kTracks)
        return TrackTip("edit select", static_cast<int>(control - IDC_EDIT_SELECT_FIRST) + 1,
                        "green while edits (copy, cut, ...) take the track.", "Click to select or deselect it",
                        control);
    if (control >= IDC_TRACK_ACTIVE_FIRST && control < IDC_TRACK_ACTIVE_FIRST + kTracks)
        return TrackTip("play", static_cast<int>(control - IDC_TRACK_ACTIVE_FIRST) + 1,
                        "yellow while the track is heard.", "Click to switch it on or off", control);
    for (const ATip& tip : kTips) {
        if (tip.control != control)
            continue;
        std::string text = tip.shows;
        if (tip.click != nullptr)
            text += std::string(" ") + tip.click + KeyNote(control) + ".";
        return text;
    }
    return "";
}

#pragma once
// The main window's commands that send a recorder function: which function
// and argument each one sends, from the state it reads, and whether the
// user's selection is stored in the in/out history first. The other
// commands (menus, dialogs, zoom, undo) are the window's own.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What the function commands read of the recorder and the timeline.
struct ACommandContext {
    uint8_t transportState = 'X';
    bool recording = false;
    uint32_t position = 0;
    double samplesPerPixel = 0;  // at the timeline's zoom
};

enum class ACommandKind {
    NotAFunction,  // not a function command
    Nothing,       // a function command that sends nothing now
    Send,
};

struct ACommandAction {
    ACommandKind kind = ACommandKind::NotAFunction;
    bool storeHistory = false;
    uint32_t function = 0;
    uint32_t argument = 0;
};

inline bool operator==(const ACommandAction& a, const ACommandAction& b)
{
    return a.kind == b.kind && a.storeHistory == b.storeHistory && a.function == b.function &&
           a.argument == b.argument;
}

ACommandAction FunctionCommand(uint32_t command, const ACommandContext& context);

// What a key typed with Scroll Lock on sends to the recorder: the
// character the layout gives, or else the scan code with bit 7 set. Not
// sent (false) for a key that gives no single character and whose scan
// code does not fit seven bits.
struct ARemoteKey {
    uint8_t key = 0;
    bool shift = false;
};
// characters: how many the layout gave for the key (character is the
// first); scanCode: bits 16..23 of the key message.
bool RemoteKeyOf(int characters, char character, uint32_t scanCode, bool shift, ARemoteKey& key);

// The main window's keys (the key table the accelerator table is made
// from), their texts as Windows menus write them, and the "Keyboard
// shortcuts" window's text made from them.
inline constexpr uint8_t kKeyShift = 1;
inline constexpr uint8_t kKeyCtrl = 2;
inline constexpr uint8_t kKeyAlt = 4;

struct AKeyBinding {
    uint16_t key = 0;  // virtual key
    uint8_t modifiers = 0;
    uint32_t command = 0;
    int group = 0;
    const char* description = "";  // "%d": the row is a track's key
};
std::span<const AKeyBinding> KeyBindings();

// "Ctrl+X", "Shift+Del", "Num *", "F1".
std::string KeyText(uint16_t key, uint8_t modifiers);
// A menu item's text with the first key of its command after a tab
// ("Cut\tCtrl+X"), or the label alone for a command without one.
std::string MenuText(const char* label, uint32_t command);

struct AShortcutLine {
    std::string keys;
    std::string action;
};
struct AShortcutGroup {
    std::string title;
    std::vector<AShortcutLine> lines;
};
// Every key of the table in its group (a command's keys on one line, a run
// of track keys as one line), then the remote keyboard and the mouse.
std::vector<AShortcutGroup> ShortcutGroups();
// The groups as the window shows them: a title line, then one line a key,
// "\t<keys>\t<action>", lines ended by "\r\n".
std::string ShortcutsText(const std::vector<AShortcutGroup>& groups);

// The zoom steps of a mouse wheel: one a notch (120 units of delta), up
// (positive) zooming in; a wheel that sends finer deltas zooms once their
// sum makes a notch. remainder carries what is left between messages.
int WheelZoomSteps(int delta, int& remainder);

// What a control of the main window shows and what a click on it does,
// for its tooltip, with the key that does the same (from the key table);
// "" for a control without a tip.
std::string ToolTipText(uint32_t control);

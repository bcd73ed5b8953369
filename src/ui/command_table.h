#pragma once
// The main window's commands that send a recorder function: which function
// and argument each one sends, from the state it reads, and whether the
// user's selection is stored in the in/out history first. The other
// commands (menus, dialogs, zoom, undo) are the window's own.

#include <cstdint>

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

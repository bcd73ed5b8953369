#pragma once
// What the main window does with the change bits it collects every 50 ms:
// messages to post to itself, and the few tiny elements it redraws at once.
// Several bits in one pass cost one status refresh and one timeline redraw.

#include <cstdint>
#include <vector>

// The change bits the main window subscribes to.
uint64_t MainWindowChangeMask();

struct AChangeActions {
    std::vector<unsigned> posts;  // private messages, in posting order
    bool redrawDiskBar = false;
    bool redrawCacheBar = false;
    bool redrawTransportName = false;
};

AChangeActions DispatchChanges(uint64_t bits);

#pragma once
// The keyboard as the message loop last saw it: per virtual key, bit 7 while
// the key is down and bit 0 while its toggle (Caps Lock, Scroll Lock) is on.

#include <cstdint>

class AKeyboardState {
public:
    void RefreshAll();
    void Refresh(uint32_t virtualKey);
    uint8_t Get(uint32_t virtualKey) const { return keys_[virtualKey & 0xFF]; }
    bool IsDown(uint32_t virtualKey) const { return (Get(virtualKey) & 0x80) != 0; }
    bool IsToggled(uint32_t virtualKey) const { return (Get(virtualKey) & 0x01) != 0; }

private:
    uint8_t keys_[256] = {};
};

// The program's one keyboard table, kept by the message loop.
AKeyboardState& KeyboardState();

/*
 * Fills a table of 256 key states from GetKeyState, whole or one key at a time.
 */
#include "keyboard_state.h"

#include <windows.h>

static uint8_t KeyStateByte(uint32_t virtualKey)
{
    const SHORT state = GetKeyState(static_cast<int>(virtualKey));
    // Bit 15 moves down to bit 7 and bit 0 stays: 0x8001 becomes 0x81.
    return static_cast<uint8_t>(((state & 0x8000) != 0 ? 0x80 : 0) | ((state & 1) != 0 ? 0x01 : 0));
}

void AKeyboardState::RefreshAll()
{
    for (uint32_t key = 0; key < 256; ++key)
        keys_[key] = KeyStateByte(key);
}

void AKeyboardState::Refresh(uint32_t virtualKey)
{
    keys_[virtualKey & 0xFF] = KeyStateByte(virtualKey & 0xFF);
}

AKeyboardState& KeyboardState()
{
    static AKeyboardState state;
    return state;
}

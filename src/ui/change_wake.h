#pragma once
// The main window's change dispatch parks while nothing changes. Its timer
// runs only from a change to the first round that finds nothing; while it
// is parked, the engine's change hook, called on whatever thread raised a
// change the window waits for, posts MsgChangesWaiting once to wake it. A
// window that cannot have the hook (another subscriber of its thread holds
// it) keeps the timer running.

#include <windows.h>

#include <cstdint>

class AEngine;

class AChangeWake {
public:
    ~AChangeWake() { End(); }
    // On the window's thread, in place of setting the dispatch timer.
    void Start(HWND window, AEngine& engine, uint64_t mask, UINT periodMs);
    // After a timer round: one that found nothing parks the timer.
    void RoundDone(bool foundChanges);
    // On MsgChangesWaiting: true when the timer was parked and runs again,
    // so the caller dispatches at once instead of a period later.
    bool Woken();
    // On the window's thread as the window goes: no hook posts to it again.
    void End();

private:
    static void Hook(AEngine* engine, uint32_t slot);
    bool AnyPending() const;

    HWND window_ = nullptr;
    AEngine* engine_ = nullptr;
    uint64_t mask_ = 0;
    UINT periodMs_ = 0;
    uint32_t slot_ = 0;
    bool hooked_ = false;
    bool parked_ = false;
};

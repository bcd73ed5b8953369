#include "change_wake.h"

#include "engine.h"
#include "window_messages.h"

// A window handle's value fits in 32 bits on every Windows, which is what
// the hook carries.
void AChangeWake::Start(HWND window, AEngine& engine, uint64_t mask, UINT periodMs)
{
    window_ = window;
    engine_ = &engine;
    periodMs_ = periodMs;
    hooked_ = engine.SetChangeHook(mask, &AChangeWake::Hook,
                                   static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)));
    // Changes raised before the hook was set are found by the first rounds.
    SetTimer(window, TimerChanges, periodMs, nullptr);
    parked_ = false;
}

void AChangeWake::RoundDone(bool foundChanges)
{
    if (foundChanges || !hooked_ || parked_)
        return;
    // A change raised after the round's fetch has posted its wake already:
    // it is taken from the queue after this.
    KillTimer(window_, TimerChanges);
    parked_ = true;
}

bool AChangeWake::Woken()
{
    if (!parked_)
        return false;
    parked_ = false;
    SetTimer(window_, TimerChanges, periodMs_, nullptr);
    return true;
}

void AChangeWake::End()
{
    if (hooked_ && engine_ != nullptr)
        engine_->Unsubscribe();
    hooked_ = false;
}

void AChangeWake::Hook(AEngine*, uint32_t windowValue)
{
    // Runs under the engine's lock: posting takes none of the engine's.
    PostMessageA(reinterpret_cast<HWND>(static_cast<uintptr_t>(windowValue)), MsgChangesWaiting, 0, 0);
}

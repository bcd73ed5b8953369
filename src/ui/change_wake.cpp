#include "change_wake.h"

#include "engine.h"
#include "window_messages.h"

#include <atomic>

namespace {

// What the hook, which carries only a 32-bit value, needs of a parked
// dispatch: its window, and whether a wake is wanted (set as it parks,
// taken by the one post that wakes it, so changes that follow post
// nothing more).
struct AWakeSlot {
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> armed{false};
};
constexpr uint32_t kSlots = 4;
AWakeSlot gSlots[kSlots];

void Post(AWakeSlot& slot)
{
    if (slot.armed.exchange(false))
        PostMessageA(slot.window.load(), MsgChangesWaiting, 0, 0);
}

}  // namespace

void AChangeWake::Start(HWND window, AEngine& engine, uint64_t mask, UINT periodMs)
{
    End();
    window_ = window;
    engine_ = &engine;
    mask_ = mask;
    periodMs_ = periodMs;
    for (uint32_t i = 0; i < kSlots && !hooked_; ++i) {
        HWND free = nullptr;
        if (!gSlots[i].window.compare_exchange_strong(free, window))
            continue;
        slot_ = i;
        hooked_ = engine.SetChangeHook(mask, &AChangeWake::Hook, i);
        if (!hooked_)
            gSlots[i].window.store(nullptr);
        break;
    }
    // Changes raised before the hook was set are found by the first rounds.
    SetTimer(window, TimerChanges, periodMs, nullptr);
    parked_ = false;
}

void AChangeWake::RoundDone(bool foundChanges)
{
    if (foundChanges || !hooked_ || parked_)
        return;
    KillTimer(window_, TimerChanges);
    parked_ = true;
    gSlots[slot_].armed.store(true);
    // A change raised between the round's fetch and the arming found the
    // hook unarmed: it is pending, and this posts its wake.
    if (AnyPending())
        Post(gSlots[slot_]);
}

bool AChangeWake::Woken()
{
    if (!parked_)
        return false;
    parked_ = false;
    gSlots[slot_].armed.store(false);
    SetTimer(window_, TimerChanges, periodMs_, nullptr);
    return true;
}

void AChangeWake::End()
{
    if (!hooked_)
        return;
    hooked_ = false;
    engine_->Unsubscribe();
    gSlots[slot_].armed.store(false);
    gSlots[slot_].window.store(nullptr);
}

bool AChangeWake::AnyPending() const
{
    for (uint32_t bit = 0; bit < 64; ++bit)
        if ((mask_ & (uint64_t{1} << bit)) != 0 && engine_->TestChange(bit, false))
            return true;
    return false;
}

void AChangeWake::Hook(AEngine*, uint32_t slot)
{
    // Runs under the engine's lock: posting takes none of the engine's.
    if (slot < kSlots)
        Post(gSlots[slot]);
}

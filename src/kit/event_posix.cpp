#include "event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// Win32 event semantics on POSIX. All events share one mutex and one
// condition variable: a wait over several events then needs no registration
// with each of them, and every change wakes all waiters, which re-check
// their own list. The kit has a handful of events, so this stays cheap.

namespace {

struct PosixEvent {
    bool manualReset = false;
    bool signalled = false;
    // A pulse releases the threads waiting at that moment: manual-reset
    // waiters see the generation move, an auto-reset pulse leaves one token.
    uint64_t pulseGeneration = 0;
    bool pulseToken = false;
    uint32_t waiters = 0;
};

std::mutex gEventMutex;
std::condition_variable gEventChanged;

PosixEvent* EventOf(AHandle handle)
{
    return static_cast<PosixEvent*>(handle);
}

}  // namespace

AEvent::~AEvent()
{
    delete EventOf(handle_);
}

bool AEvent::Create(bool manualReset, bool initiallySet)
{
    if (handle_ != nullptr)
        return false;
    auto* event = new PosixEvent;
    event->manualReset = manualReset;
    event->signalled = initiallySet;
    std::lock_guard<std::mutex> hold(gEventMutex);
    handle_ = event;
    return true;
}

void SetEventHandle(AHandle handle)
{
    if (handle == nullptr)
        return;
    {
        std::lock_guard<std::mutex> hold(gEventMutex);
        EventOf(handle)->signalled = true;
    }
    gEventChanged.notify_all();
}

void AEvent::Set()
{
    SetEventHandle(handle_);
}

void AEvent::Reset()
{
    if (handle_ == nullptr)
        return;
    std::lock_guard<std::mutex> hold(gEventMutex);
    EventOf(handle_)->signalled = false;
}

void AEvent::Pulse()
{
    if (handle_ == nullptr)
        return;
    {
        std::lock_guard<std::mutex> hold(gEventMutex);
        PosixEvent* event = EventOf(handle_);
        if (event->waiters > 0) {
            if (event->manualReset)
                ++event->pulseGeneration;
            else
                event->pulseToken = true;
        }
        event->signalled = false;
    }
    gEventChanged.notify_all();
}

namespace {

struct WaitSlot {
    PosixEvent* event;
    uint64_t generationAtStart;
};

bool IsReady(const WaitSlot& slot)
{
    const PosixEvent* e = slot.event;
    return e->signalled || e->pulseToken || e->pulseGeneration != slot.generationAtStart;
}

// Takes what a satisfied wait takes from the event: an auto-reset event
// goes back to clear.
void Consume(WaitSlot& slot)
{
    PosixEvent* e = slot.event;
    if (e->pulseToken)
        e->pulseToken = false;
    else if (!e->manualReset)
        e->signalled = false;
}

int32_t TryComplete(WaitSlot* slots, uint32_t count, bool waitAll)
{
    if (!waitAll) {
        for (uint32_t i = 0; i < count; ++i) {
            if (IsReady(slots[i])) {
                Consume(slots[i]);
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (!IsReady(slots[i]))
            return -1;
    for (uint32_t i = 0; i < count; ++i)
        Consume(slots[i]);
    return 0;
}

}  // namespace

int32_t PlatformWait(const AHandle* handles, uint32_t count, uint32_t timeoutMs, bool waitAll)
{
    if (count == 0 || count > AWaitList::kMaxHandles)
        return -1;

    std::unique_lock<std::mutex> hold(gEventMutex);
    WaitSlot slots[AWaitList::kMaxHandles];
    for (uint32_t i = 0; i < count; ++i) {
        slots[i] = {EventOf(handles[i]), EventOf(handles[i])->pulseGeneration};
        ++slots[i].event->waiters;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int32_t result = -1;
    for (;;) {
        result = TryComplete(slots, count, waitAll);
        if (result >= 0)
            break;
        if (timeoutMs == kInfinite)
            gEventChanged.wait(hold);
        else if (gEventChanged.wait_until(hold, deadline) == std::cv_status::timeout) {
            result = TryComplete(slots, count, waitAll);
            break;
        }
    }

    for (uint32_t i = 0; i < count; ++i)
        --slots[i].event->waiters;
    return result;
}

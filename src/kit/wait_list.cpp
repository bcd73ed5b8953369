#include "event.h"

// A list is built whole or not at all: a missing source, a zero or oversized
// count, or an absent handle leaves it empty, and an empty list's waits fail.

bool AWaitList::Add(AHandle handle)
{
    if (handle == nullptr || count_ >= kMaxHandles)
        return false;
    handles_[count_++] = handle;
    return true;
}

AWaitList::AWaitList(const AHandle* handles, uint32_t count)
{
    if (handles == nullptr || count == 0 || count > kMaxHandles)
        return;
    for (uint32_t i = 0; i < count; ++i)
        if (!Add(handles[i])) {
            Clear();
            return;
        }
}

AWaitList::AWaitList(AEvent* events, uint32_t count)
{
    if (events == nullptr || count == 0 || count > kMaxHandles)
        return;
    for (uint32_t i = 0; i < count; ++i)
        if (!Add(events[i].Handle())) {
            Clear();
            return;
        }
}

AWaitList::AWaitList(HandleSource source, void* context, uint32_t count)
{
    if (source == nullptr || count == 0 || count > kMaxHandles)
        return;
    for (uint32_t i = 0; i < count; ++i)
        if (!Add(source(context, i))) {
            Clear();
            return;
        }
}

int32_t AWaitList::Wait(uint32_t timeoutMs, bool waitAll) const
{
    if (count_ == 0)
        return -1;
    return PlatformWait(handles_, count_, timeoutMs, waitAll);
}

bool IsEventSet(AHandle handle)
{
    return handle != nullptr && PlatformWait(&handle, 1, 0, false) == 0;
}

/*
 * Backs AEvent and the wait on several events with Win32 event objects. The handle is null until
 * Create succeeds, and until then the other AEvent methods do nothing.
 */
#include "event.h"

#include <windows.h>

AEvent::~AEvent()
{
    if (handle_ != nullptr)
        CloseHandle(handle_);
}

bool AEvent::Create(bool manualReset, bool initiallySet)
{
    if (handle_ != nullptr)
        return false;
    handle_ = CreateEventA(nullptr, manualReset ? TRUE : FALSE, initiallySet ? TRUE : FALSE, nullptr);
    return handle_ != nullptr;
}

void AEvent::Set()
{
    SetEventHandle(handle_);
}

void AEvent::Reset()
{
    if (handle_ != nullptr)
        ResetEvent(handle_);
}

void AEvent::Pulse()
{
    if (handle_ != nullptr)
        PulseEvent(handle_);
}

void SetEventHandle(AHandle handle)
{
    if (handle != nullptr)
        SetEvent(handle);
}

int32_t PlatformWait(const AHandle* handles, uint32_t count, uint32_t timeoutMs, bool waitAll)
{
    DWORD result = WaitForMultipleObjects(count, handles, waitAll ? TRUE : FALSE, timeoutMs);
    // WAIT_OBJECT_0 is 0, so with three handles the results 0 to 2 mean success. A count of 0
    // makes the system call fail and ends in -1.
    if (result < WAIT_OBJECT_0 + count)
        return waitAll ? 0 : static_cast<int32_t>(result - WAIT_OBJECT_0);
    return -1;  // time-out, abandoned or failed
}

/*
 * Runs a plain function on a new Win32 thread and maps priority indexes 0 to 4 to the system's
 * levels for the calling thread.
 */
#include "thread.h"

#include "win32_owners.h"

#include <windows.h>

namespace {

struct Trampoline {
    int (*entry)(void*);
    void* argument;
};

DWORD WINAPI ThreadStart(LPVOID parameter)
{
    // Copying first lets the heap block go before the entry runs, however long that takes.
    Trampoline t = *static_cast<Trampoline*>(parameter);
    delete static_cast<Trampoline*>(parameter);
    return static_cast<DWORD>(t.entry(t.argument));
}

const int kPriorities[5] = {
    THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
    THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
};

}  // namespace

bool PlatformStartThread(int (*entry)(void*), void* argument)
{
    auto* t = new Trampoline{entry, argument};
    // Stopping relies on StoppedEvent; the handle is not needed.
    const AKernelHandle thread(CreateThread(nullptr, 0, &ThreadStart, t, 0, nullptr));
    if (!thread) {
        // No thread started, so nothing else will free the block.
        delete t;
        return false;
    }
    return true;
}

void PlatformSetPriorityIndex(int32_t index)
{
    SetThreadPriority(GetCurrentThread(), kPriorities[index]);
}

int32_t PlatformPriorityIndex()
{
    const int priority = GetThreadPriority(GetCurrentThread());
    for (int32_t i = 0; i < 5; ++i)
        if (kPriorities[i] == priority)
            return i;
    // A level outside the table reads as the nearer end: idle (-15) gives 0, time critical (15)
    // gives 4.
    return priority < THREAD_PRIORITY_LOWEST ? 0 : 4;
}

uint32_t CurrentThreadId()
{
    return GetCurrentThreadId();
}

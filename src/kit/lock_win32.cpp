/*
 * Builds a CRITICAL_SECTION inside ALock's raw storage; the thread that owns it may enter again
 * and must leave once for each entry.
 */
#include "lock.h"

#include <windows.h>

#include <new>

static_assert(sizeof(CRITICAL_SECTION) <= 64);

static CRITICAL_SECTION* Section(unsigned char* storage)
{
    return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage));
}

ALock::ALock()
{
    InitializeCriticalSection(new (storage_) CRITICAL_SECTION);
}

ALock::~ALock()
{
    DeleteCriticalSection(Section(storage_));
}

void ALock::Lock()
{
    EnterCriticalSection(Section(storage_));
}

void ALock::Unlock()
{
    LeaveCriticalSection(Section(storage_));
}

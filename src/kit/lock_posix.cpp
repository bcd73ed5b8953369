/*
 * Builds a std::recursive_mutex inside ALock's raw storage, so a thread may lock again while
 * holding it and must unlock as often.
 */
#include "lock.h"

#include <mutex>
#include <new>

static_assert(sizeof(std::recursive_mutex) <= 64);

static std::recursive_mutex* Mutex(unsigned char* storage)
{
    return std::launder(reinterpret_cast<std::recursive_mutex*>(storage));
}

ALock::ALock()
{
    new (storage_) std::recursive_mutex;
}

ALock::~ALock()
{
    Mutex(storage_)->~recursive_mutex();
}

void ALock::Lock()
{
    Mutex(storage_)->lock();
}

void ALock::Unlock()
{
    Mutex(storage_)->unlock();
}

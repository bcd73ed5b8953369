/*
 * Counts the guard's own takes of the lock, so that its destructor gives back exactly those still
 * held.
 */
#include "lock.h"

ALockGuard::ALockGuard(ALock& lock, bool take) : lock_(lock)
{
    if (take) {
        lock_.Lock();
        count_ = 1;
    }
}

ALockGuard::~ALockGuard()
{
    while (count_ > 0) {
        lock_.Unlock();
        --count_;
    }
}

void ALockGuard::Lock()
{
    lock_.Lock();
    ++count_;
}

void ALockGuard::Unlock()
{
    if (count_ > 0) {
        lock_.Unlock();
        --count_;
    }
}

#pragma once
// Re-entrant lock and its scoped guard. Every shared object embeds one ALock
// and takes it around every access to its fields, nested calls included.

#include <cstdint>

class ALock {
public:
    ALock();
    ~ALock();
    ALock(const ALock&) = delete;
    ALock& operator=(const ALock&) = delete;

    void Lock();
    void Unlock();

private:
    // Large enough for a CRITICAL_SECTION or a std::recursive_mutex; each
    // backend checks the size at compile time.
    alignas(8) unsigned char storage_[64];
};

class ALockGuard {
public:
    explicit ALockGuard(ALock& lock, bool take = true);
    ~ALockGuard();
    ALockGuard(const ALockGuard&) = delete;
    ALockGuard& operator=(const ALockGuard&) = delete;

    void Lock();
    // Releases one take if any is held; the destructor releases the rest.
    void Unlock();
    uint32_t Count() const { return count_; }

private:
    ALock& lock_;
    uint32_t count_ = 0;
};

// A copy of a field taken under its object's lock: the shape of every
// plain getter of a shared object.
template <typename T>
T LockedCopy(ALock& lock, const T& field)
{
    ALockGuard guard(lock);
    return field;
}

#pragma once
// A fixed-capacity history with a cursor, like the back and forward of a
// browser: storing writes at the cursor and forgets what lay after it, and
// once the ring is full the oldest entry makes room. Its owner decides with
// an acceptance test which entries are worth storing.

#include <array>
#include <cstddef>

template <typename T, size_t Capacity>
class AHistoryRing {
public:
    static_assert(Capacity > 0);

    // The entry just before the cursor, or null when the cursor is at the
    // start.
    const T* Newest() const { return cursor_ == 0 ? nullptr : &slots_[Slot(cursor_ - 1)]; }

    // Stores entry at the cursor when accept(entry, Newest()) says so.
    template <typename Accept>
    bool Store(const T& entry, Accept accept)
    {
        if (!accept(entry, Newest()))
            return false;
        slots_[Slot(cursor_)] = entry;
        if (++cursor_ > Capacity) {
            cursor_ = Capacity;
            start_ = (start_ + 1) % Capacity;
        }
        limit_ = cursor_;
        return true;
    }

    // The entry one step back, or null at the oldest.
    const T* StepBack()
    {
        if (cursor_ == 0)
            return nullptr;
        --cursor_;
        return &slots_[Slot(cursor_)];
    }

    // The entry one step forward, or null when the cursor is on the newest.
    const T* StepForward()
    {
        const size_t next = cursor_ + 1;
        if (next >= limit_)
            return nullptr;
        cursor_ = next;
        return &slots_[Slot(cursor_)];
    }

    // Nothing has been stepped back since the last store.
    bool AtEnd() const { return cursor_ == limit_; }
    size_t Cursor() const { return cursor_; }
    size_t Limit() const { return limit_; }

private:
    size_t Slot(size_t index) const { return (start_ + index) % Capacity; }

    std::array<T, Capacity> slots_{};
    size_t start_ = 0;
    size_t cursor_ = 0;
    size_t limit_ = 0;
};

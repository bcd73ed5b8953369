#pragma once
// Events and waits on several events at once.

#include <cstdint>

// A platform wait handle: a Win32 event HANDLE, or the POSIX backend's own
// event object. Null means absent.
using AHandle = void*;

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

class AEvent {
public:
    AEvent() = default;
    ~AEvent();
    AEvent(const AEvent&) = delete;
    AEvent& operator=(const AEvent&) = delete;

    // Fails when the event already exists or the platform refuses.
    bool Create(bool manualReset, bool initiallySet);
    void Set();
    void Reset();
    void Pulse();

    AHandle Handle() const { return handle_; }

private:
    AHandle handle_ = nullptr;
};

class AWaitList {
public:
    static constexpr uint32_t kMaxHandles = 64;
    using HandleSource = AHandle (*)(void* context, uint32_t index);

    AWaitList() = default;
    AWaitList(const AHandle* handles, uint32_t count);
    AWaitList(AEvent* events, uint32_t count);
    AWaitList(HandleSource source, void* context, uint32_t count);

    // Index of the signalled handle (the lowest one when several are set; 0
    // when waiting for all succeeded), or -1 on time-out, on failure, on an
    // abandoned wait and for an empty list.
    int32_t Wait(uint32_t timeoutMs, bool waitAll = false) const;

    uint32_t Count() const { return count_; }

private:
    bool Add(AHandle handle);
    void Clear() { count_ = 0; }

    AHandle handles_[kMaxHandles] = {};
    uint32_t count_ = 0;
};

// Sets the event behind a handle that someone else owns (a subscriber's
// event, say). Does nothing for a null handle.
void SetEventHandle(AHandle handle);

// Whether the manual-reset event behind a handle is set now, without
// waiting (an auto-reset one would be taken). False for a null handle.
bool IsEventSet(AHandle handle);

// The platform's wait on several handles; one backend per platform.
int32_t PlatformWait(const AHandle* handles, uint32_t count, uint32_t timeoutMs, bool waitAll);

#pragma once
// Named worker threads with a cooperative stop protocol.
//
// A thread function waits on a list whose entry 0 is its own StopEvent and
// returns when that entry fires. Stop asks for that and waits up to 5000 ms.
//
// The thread's state (lock, events, name, function) lives in a block shared
// between the AThread object and the running thread. When a thread ignores
// its StopEvent and the AThread is destroyed anyway, the running thread keeps
// the block alive until its function returns: the late finishing step and
// any StopEvent() the function still calls touch live memory. The function
// receives an AThread that refers to the same block, never the owner's object.

#include "event.h"

#include <cstdint>
#include <memory>
#include <string>

class AThread;

using ThreadFunction = int (*)(AThread& thread, void* argument);

struct ThreadStartInfo {
    const char* name = "";
    ThreadFunction function = nullptr;
    void* argument = nullptr;
    int32_t priority = 0;
    uint32_t spare = 0;
};

constexpr uint32_t kThreadStopTimeoutMs = 5000;

class AThread {
public:
    AThread();
    ~AThread();
    AThread(const AThread&) = delete;
    AThread& operator=(const AThread&) = delete;

    bool Start(const ThreadStartInfo& info);
    void Stop(bool wait = true);
    void RequestStop();

    AHandle StopEvent() const;
    AHandle StoppedEvent() const;
    bool IsRunning() const;
    int32_t PriorityLevel() const;

    struct Core;

private:
    explicit AThread(std::shared_ptr<Core> core);
    static int Entry(void* startBlock);

    std::shared_ptr<Core> core_;
    bool owner_ = true;
};

// Applies a priority level (-2 lowest .. +2 highest, clamped) to the calling
// thread and stores the unclamped level in its AThread, when it runs on one.
void SetPriorityLevel(int32_t level);

// Platform priority index 0 (lowest) .. 4 (highest) last applied to the
// calling thread.
int32_t CurrentPriorityIndex();

// The platform's id of the calling thread; never 0.
uint32_t CurrentThreadId();

// Platform hooks, one backend per platform.
bool PlatformStartThread(int (*entry)(void*), void* argument);
void PlatformSetPriorityIndex(int32_t index);
int32_t PlatformPriorityIndex();

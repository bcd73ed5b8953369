/*
 * Runs a function on a platform thread, with its state in a reference-counted Core shared by the
 * owning AThread and the new thread. Start fills the Core and passes a StartBlock to Entry, which
 * calls the function and then marks the Core idle. Stopping is cooperative: RequestStop sets an
 * event the function has to watch, and Stop can wait for the one Entry sets at the end.
 */
#include "thread.h"

#include "debug_print.h"
#include "lock.h"

struct AThread::Core {
    Core()
    {
        // Both events are manual-reset, so they stay set for every waiter until the next Start
        // clears them.
        stopEvent.Create(true, false);
        stoppedEvent.Create(true, false);
    }

    ALock lock;
    AEvent stopEvent;
    AEvent stoppedEvent;
    std::string name;
    int32_t priority = 0;
    ThreadFunction function = nullptr;
    void* argument = nullptr;
    uint32_t spare = 0;
    bool running = false;

    bool IsActive() const { return function != nullptr && running; }
};

namespace {

// Null on threads that did not come through Entry. The raw pointer stays valid because Entry holds
// a reference until after it is cleared.
thread_local AThread::Core* tCurrentCore = nullptr;

// Handed to the new thread; it owns one reference to the shared state.
struct StartBlock {
    std::shared_ptr<AThread::Core> core;
};

}  // namespace

AThread::AThread() : core_(std::make_shared<Core>()) {}

AThread::AThread(std::shared_ptr<Core> core) : core_(std::move(core)), owner_(false) {}

AThread::~AThread()
{
    // The AThread that Entry passes to the function is not an owner; if it were, its destructor
    // would make the thread wait for its own end.
    if (owner_)
        Stop(true);
}

bool AThread::Start(const ThreadStartInfo& info)
{
    Core& c = *core_;
    ALockGuard guard(c.lock);
    if (c.IsActive())
        return false;

    c.name = info.name != nullptr ? info.name : "";
    c.function = info.function;
    c.argument = info.argument;
    c.priority = info.priority;
    c.spare = info.spare;
    c.stopEvent.Reset();
    c.stoppedEvent.Reset();

    auto* block = new StartBlock{core_};
    // Once the thread has started, Entry frees the block; if it has not, Start must.
    if (c.function == nullptr || !PlatformStartThread(&AThread::Entry, block)) {
        delete block;
        c.function = nullptr;
        c.argument = nullptr;
        c.spare = 0;
        return false;
    }
    DebugPrint("Thread %s running\n", c.name.c_str());
    c.running = true;
    return true;
}

int AThread::Entry(void* startBlock)
{
    std::shared_ptr<Core> core = std::move(static_cast<StartBlock*>(startBlock)->core);
    delete static_cast<StartBlock*>(startBlock);

    // Start holds the lock until it has marked the thread running; taking it
    // here once makes the fields it wrote visible before the function runs.
    ThreadFunction function;
    void* argument;
    int32_t priority;
    {
        ALockGuard guard(core->lock);
        function = core->function;
        argument = core->argument;
        priority = core->priority;
    }

    tCurrentCore = core.get();
    SetPriorityLevel(priority);
    int exitCode;
    {
        AThread self(core);
        exitCode = function(self, argument);
    }

    ALockGuard guard(core->lock);
    if (core->IsActive()) {
        // Set while the lock is held, so a following Start cannot reset the event and then have
        // this ending set it again.
        core->stoppedEvent.Set();
        core->running = false;
        core->function = nullptr;
        core->argument = nullptr;
        core->spare = 0;
        DebugPrint("Thread %s stopped\n", core->name.c_str());
    }
    tCurrentCore = nullptr;
    return exitCode;
}

void AThread::RequestStop()
{
    ALockGuard guard(core_->lock);
    if (core_->IsActive())
        core_->stopEvent.Set();
}

void AThread::Stop(bool wait)
{
    ALockGuard guard(core_->lock);
    if (!core_->IsActive())
        return;
    DebugPrint("Stopping thread %s\n", core_->name.c_str());
    RequestStop();
    // Entry needs the lock to finish, so the wait happens after releasing it. The name is copied
    // first because a new Start may rewrite it.
    const std::string name = core_->name;
    AHandle stopped = core_->stoppedEvent.Handle();
    guard.Unlock();

    if (!wait)
        return;
    AWaitList list(&stopped, 1);
    // With one handle, 0 is the only success. After a time-out the thread runs on, its Core kept
    // alive by its own reference.
    if (list.Wait(kThreadStopTimeoutMs) != 0)
        DebugPrint("Thread %s did NOT stop!\n", name.c_str());
}

AHandle AThread::StopEvent() const
{
    ALockGuard guard(core_->lock);
    return core_->stopEvent.Handle();
}

AHandle AThread::StoppedEvent() const
{
    ALockGuard guard(core_->lock);
    return core_->stoppedEvent.Handle();
}

bool AThread::IsRunning() const
{
    ALockGuard guard(core_->lock);
    return core_->IsActive();
}

int32_t AThread::PriorityLevel() const
{
    ALockGuard guard(core_->lock);
    return core_->priority;
}

void SetPriorityLevel(int32_t level)
{
    if (AThread::Core* core = tCurrentCore) {
        ALockGuard guard(core->lock);
        core->priority = level;
    }
    // Levels -2 to 2 become indexes 0 to 4; level 5 gives 7 and is held at 4, though the Core
    // keeps the 5.
    int32_t index = level + 2;
    if (index < 0)
        index = 0;
    if (index > 4)
        index = 4;
    PlatformSetPriorityIndex(index);
}

int32_t CurrentPriorityIndex()
{
    return PlatformPriorityIndex();
}

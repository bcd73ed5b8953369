/*
 * Exercises the threading kit: wait lists, events, the re-entrant lock, worker threads and the
 * debug print. A wait answers with the index of the lowest set entry, or -1 when time runs out or
 * the list could not be built, and most checks rest on that. The thread tests pass a struct as the
 * argument of a function that an AThread runs, then read back what it left there. Each such struct
 * is declared before its thread, so it is still alive while the thread is being stopped and
 * destroyed. Where the order of messages or a name matters, a TraceCapture collects the printed
 * lines.
 */
#include "debug_print.h"
#include "event.h"
#include "lock.h"
#include "thread.h"

#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Builds a one-entry list for a single handle, so the answer is 0 when it is set and -1 when it is
// not. A timeout of 0 only looks at the state and does not block, but the wait still takes an
// auto-reset event.
int32_t WaitOn(AHandle handle, uint32_t timeoutMs)
{
    return AWaitList(&handle, 1).Wait(timeoutMs);
}

// One row of the table: which of three events to set, and the index the wait must return, -1
// meaning that it times out.
struct WaitCase {
    const char* label;
    std::vector<int> setEntries;
    int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const WaitCase& c, std::ostream* os)
{
    *os << c.label;
}

class WaitListIndex : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitListIndex, LowestSetEntryWins)
{
    AEvent events[3];
    for (auto& e : events)
        ASSERT_TRUE(e.Create(true, false));
    // Events are set in the order the row gives, so {2, 0} sets the last one first and still
    // expects 0: position in the list decides, not which was set earlier.
    for (int i : GetParam().setEntries)
        events[i].Set();
    AWaitList list(events, 3);
    EXPECT_EQ(list.Wait(20), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Kit, WaitListIndex,
                         ::testing::Values(WaitCase{"none", {}, -1}, WaitCase{"first", {0}, 0},
                                           WaitCase{"last", {2}, 2}, WaitCase{"firstAndLast", {2, 0}, 0},
                                           WaitCase{"middleAndLast", {1, 2}, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WaitList, EmptyOrIncompleteListsFailAtOnce)
{
    AEvent set;
    ASSERT_TRUE(set.Create(true, true));
    AEvent absent;  // never created
    AHandle handles[2] = {set.Handle(), absent.Handle()};

    // The refused lists wait with kInfinite, so they must return -1 without waiting at all; a
    // timeout cannot produce that answer here.
    EXPECT_EQ(AWaitList().Wait(kInfinite), -1);
    EXPECT_EQ(AWaitList(static_cast<const AHandle*>(nullptr), 1).Wait(kInfinite), -1);
    EXPECT_EQ(AWaitList(handles, 0).Wait(kInfinite), -1);
    EXPECT_EQ(AWaitList(handles, 2).Wait(kInfinite), -1) << "a list holding an absent event is not built";
    // The count goes far past the two-entry array, so it has to be refused before any handle is
    // read.
    EXPECT_EQ(AWaitList(handles, AWaitList::kMaxHandles + 1).Wait(kInfinite), -1);
    // With a count of 1 the list ends before the absent handle, so the same array now makes a
    // valid list.
    EXPECT_EQ(AWaitList(handles, 1).Wait(kInfinite), 0);
}

TEST(WaitList, FromCallbackCollectsEveryHandle)
{
    AEvent events[4];
    for (auto& e : events)
        ASSERT_TRUE(e.Create(true, false));
    events[3].Set();
    // The lambda captures nothing and reaches the events through the context pointer, which is
    // handed back to it with each index.
    AWaitList list([](void* context, uint32_t i) { return static_cast<AEvent*>(context)[i].Handle(); }, events, 4);
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.Wait(20), 3);
    EXPECT_EQ(AWaitList(nullptr, events, 4).Wait(0), -1);
}

TEST(Event, ManualResetStaysSetAutoResetClearsOnWait)
{
    AEvent manual, automatic;
    ASSERT_TRUE(manual.Create(true, false));
    ASSERT_TRUE(automatic.Create(false, false));
    EXPECT_FALSE(manual.Create(true, false)) << "creating twice fails";

    manual.Set();
    automatic.Set();
    AWaitList manualList(&manual, 1), autoList(&automatic, 1);
    EXPECT_EQ(manualList.Wait(0), 0);
    EXPECT_EQ(manualList.Wait(0), 0);
    // The first wait takes the signal of the auto-reset event, so the second one runs out of time,
    // while the manual event above answers twice.
    EXPECT_EQ(autoList.Wait(0), 0);
    EXPECT_EQ(autoList.Wait(10), -1);

    manual.Reset();
    EXPECT_EQ(manualList.Wait(10), -1);
}

TEST(Event, InitiallySetAndPulseWithoutWaiters)
{
    AEvent e;
    ASSERT_TRUE(e.Create(true, true));
    AWaitList list(&e, 1);
    // This wait leaves the manual-reset event set, so the -1 after Pulse can only come from Pulse
    // clearing it.
    EXPECT_EQ(list.Wait(0), 0);
    e.Pulse();  // nobody waits: the event ends clear
    EXPECT_EQ(list.Wait(10), -1);

    AEvent absent;
    absent.Set();  // no handle: nothing happens
    absent.Reset();
    absent.Pulse();
    EXPECT_EQ(absent.Handle(), nullptr);
}

TEST(Event, SetWakesAWaiterOnAnotherThread)
{
    AEvent e;
    ASSERT_TRUE(e.Create(false, false));
    // -2 is neither an index nor the timeout answer, so it would show that the waiter stored
    // nothing.
    std::atomic<int32_t> result{-2};
    std::thread waiter([&] { result = AWaitList(&e, 1).Wait(10000); });
    // Gives the waiter time to block first. If Set still came earlier, the auto-reset event would
    // stay set until the wait took it, and the result would again be 0.
    std::this_thread::sleep_for(20ms);
    e.Set();
    waiter.join();
    EXPECT_EQ(result.load(), 0);
}

TEST(Event, WaitForAllNeedsEveryEntryAndTakesTheAutoResetOnes)
{
    AEvent manual, automatic;
    ASSERT_TRUE(manual.Create(true, false));
    ASSERT_TRUE(automatic.Create(false, false));
    AHandle both[2] = {manual.Handle(), automatic.Handle()};
    AWaitList list(both, 2);

    automatic.Set();
    // A wait for all that fails must not take the auto-reset event, otherwise the next wait would
    // lack it even with the manual one set.
    EXPECT_EQ(list.Wait(10, true), -1);
    manual.Set();
    EXPECT_EQ(list.Wait(10, true), 0);
    EXPECT_EQ(AWaitList(&automatic, 1).Wait(0), -1) << "the auto-reset event was taken";
    EXPECT_EQ(AWaitList(&manual, 1).Wait(0), 0);
}

TEST(Lock, IsReentrantAndGuardUnlocksEarly)
{
    ALock lock;
    std::atomic<bool> taken{false};
    {
        ALockGuard guard(lock);
        // The count goes 1, 2 here, then 1, 0 and stays 0 through the three unlocks below.
        guard.Lock();  // re-entrant
        EXPECT_EQ(guard.Count(), 2u);
        guard.Unlock();
        guard.Unlock();
        guard.Unlock();  // nothing left to release
        EXPECT_EQ(guard.Count(), 0u);

        // The lock is re-entrant, so only another thread can show that it is free. The outer guard
        // is still in scope, which makes this a test of Unlock and not of the destructor.
        std::thread other([&] {
            ALockGuard inner(lock);
            taken = true;
        });
        other.join();
        EXPECT_TRUE(taken.load()) << "another thread could take the lock after the early unlock";
    }
    {
        // Passing false builds the guard without taking the lock, so its destructor has nothing to
        // release.
        ALockGuard notTaken(lock, false);
        EXPECT_EQ(notTaken.Count(), 0u);
    }
    ALockGuard again(lock);  // every take was matched
}

TEST(Lock, GuardDestructorReleasesEveryTake)
{
    ALock lock;
    {
        // Three takes in all, one by the constructor and two by Lock; the destructor must undo all
        // three before the other thread can get in.
        ALockGuard guard(lock);
        guard.Lock();
        guard.Lock();
    }
    std::atomic<bool> taken{false};
    std::thread other([&] {
        ALockGuard inner(lock);
        taken = true;
    });
    other.join();
    EXPECT_TRUE(taken.load());
}

// A thread function that follows the contract: entry 0 of its wait list is
// its own StopEvent.
struct LoopArgs {
    // Counts the waits that timed out, while calls counts how often the function was entered.
    std::atomic<int> cycles{0};
    std::atomic<int> calls{0};
};

int LoopUntilStopped(AThread& thread, void* argument)
{
    auto* args = static_cast<LoopArgs*>(argument);
    ++args->calls;
    AHandle stop = thread.StopEvent();
    AWaitList list(&stop, 1);
    // Each wait lasts at most 5 ms and then counts a cycle; a set StopEvent is entry 0 and ends
    // the loop.
    while (list.Wait(5) != 0)
        ++args->cycles;
    return 0;
}

TEST(Thread, StartTracesAndStopWaitsForTheFunction)
{
    // Capturing starts before the thread does, so the "running" line is included. The lines are
    // taken after the thread is destroyed, so three lines also means that the destructor added
    // none.
    TraceCapture trace;
    LoopArgs args;
    {
        AThread thread;
        ASSERT_TRUE(thread.Start({"Worker", &LoopUntilStopped, &args, 0, 0}));
        EXPECT_TRUE(thread.IsRunning());
        thread.Stop(true);
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_EQ(WaitOn(thread.StoppedEvent(), 0), 0);
    }
    const auto lines = trace.Take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Thread Worker running\n");
    EXPECT_EQ(lines[1], "Stopping thread Worker\n");
    EXPECT_EQ(lines[2], "Thread Worker stopped\n");
}

TEST(Thread, StartOnARunningThreadIsRefusedAndLeavesItAlone)
{
    LoopArgs args, other;
    AThread thread;
    ASSERT_TRUE(thread.Start({"First", &LoopUntilStopped, &args, 0, 0}));
    EXPECT_FALSE(thread.Start({"Second", &LoopUntilStopped, &other, 0, 0}));
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_EQ(other.calls.load(), 0);
    // With a loop of about 5 ms, 30 ms is enough for the counter to move on.
    int before = args.cycles.load();
    std::this_thread::sleep_for(30ms);
    EXPECT_GT(args.cycles.load(), before) << "the first thread keeps working";

    // The name in this message shows that the refused Start did not replace the running thread's
    // description.
    TraceCapture trace;
    thread.Stop(true);
    EXPECT_TRUE(trace.Contains("Stopping thread First\n"));
}

TEST(Thread, RestartsAfterFinishing)
{
    LoopArgs args;
    AThread thread;
    ASSERT_TRUE(thread.Start({"Again", &LoopUntilStopped, &args, 0, 0}));
    thread.Stop(true);
    // The first Stop left StopEvent set; unless Start clears it, the second run would end at its
    // first wait.
    ASSERT_TRUE(thread.Start({"Again", &LoopUntilStopped, &args, 0, 0}));
    EXPECT_EQ(WaitOn(thread.StopEvent(), 0), -1)
        << "Start resets StopEvent";
    thread.Stop(true);
    EXPECT_EQ(args.calls.load(), 2);
}

struct GateArgs {
    AEvent gate;
    AEvent done;
};

// Ignores its StopEvent until the gate opens.
int WaitForGate(AThread&, void* argument)
{
    auto* args = static_cast<GateArgs*>(argument);
    AWaitList(&args->gate, 1).Wait(kInfinite);
    return 0;
}

TEST(Thread, StopWithoutWaitOnlyAsks)
{
    GateArgs args;
    // The gate must exist before the thread starts, because a wait on an absent event returns -1
    // at once and the function would finish early.
    ASSERT_TRUE(args.gate.Create(true, false));
    AThread thread;
    ASSERT_TRUE(thread.Start({"Gated", &WaitForGate, &args, 0, 0}));
    AHandle stop = thread.StopEvent();
    AHandle stopped = thread.StoppedEvent();

    thread.Stop(false);
    EXPECT_EQ(WaitOn(stop, 0), 0) << "StopEvent is set";
    EXPECT_TRUE(thread.IsRunning()) << "Stop(false) did not wait for the function";
    EXPECT_EQ(WaitOn(stopped, 0), -1);

    args.gate.Set();
    // Opening the gate only lets the function go on, so the test waits for StoppedEvent before
    // asking IsRunning.
    EXPECT_EQ(WaitOn(stopped, 10000), 0);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, StopOnANeverStartedThreadReturnsWithoutTrace)
{
    TraceCapture trace;
    AThread thread;
    thread.Stop(true);
    thread.RequestStop();
    EXPECT_TRUE(trace.Take().empty());
}

struct PriorityArgs {
    int32_t level;
    // Both start values lie outside what the cases expect, so a function that never ran cannot
    // pass.
    std::atomic<int32_t> index{-1};
    std::atomic<int32_t> stored{-100};
};

int ApplyPriority(AThread& thread, void* argument)
{
    auto* args = static_cast<PriorityArgs*>(argument);
    // SetPriorityLevel names no thread and is called on the worker itself; reading the level back
    // from the AThread ties the two together.
    SetPriorityLevel(args->level);
    args->index = CurrentPriorityIndex();
    args->stored = thread.PriorityLevel();
    return 0;
}

struct PriorityCase {
    int32_t level;
    int32_t index;
};

void PrintTo(const PriorityCase& c, std::ostream* os)
{
    *os << "level " << c.level;
}

class ThreadPriority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(ThreadPriority, ClampsTheIndexAndKeepsTheLevel)
{
    PriorityArgs args;
    args.level = GetParam().level;
    AThread thread;
    ASSERT_TRUE(thread.Start({"Priority", &ApplyPriority, &args, 0, 0}));
    // Waiting for the function to end makes sure that both results are written before they are
    // read.
    EXPECT_EQ(WaitOn(thread.StoppedEvent(), 10000), 0);
    EXPECT_EQ(args.index.load(), GetParam().index);
    EXPECT_EQ(args.stored.load(), GetParam().level);
}

// The index is the level plus 2, held within 0 to 4: -1 gives 1, -5 would give -3 and becomes 0, 7
// would give 9 and becomes 4. The stored level stays as it was asked for.
INSTANTIATE_TEST_SUITE_P(Kit, ThreadPriority,
                         ::testing::Values(PriorityCase{-5, 0}, PriorityCase{-2, 0}, PriorityCase{-1, 1},
                                           PriorityCase{0, 2}, PriorityCase{1, 3}, PriorityCase{2, 4},
                                           PriorityCase{7, 4}));

TEST(Thread, StartPriorityIsAppliedWhenTheThreadBegins)
{
    PriorityArgs args;
    // The lambda does not read this level, so the -2 found below can only come from the value
    // given to Start.
    args.level = 1;
    AThread thread;
    ASSERT_TRUE(thread.Start({"Begin", [](AThread& t, void* a) -> int {
                                  static_cast<PriorityArgs*>(a)->index = CurrentPriorityIndex();
                                  static_cast<PriorityArgs*>(a)->stored = t.PriorityLevel();
                                  return 0;
                              },
                              &args, -2, 0}));
    EXPECT_EQ(WaitOn(thread.StoppedEvent(), 10000), 0);
    EXPECT_EQ(args.index.load(), 0);
    EXPECT_EQ(args.stored.load(), -2);
}

struct StubbornArgs {
    AEvent release;
    std::atomic<bool> sawStopRequest{false};
};

// Ignores StopEvent until released, then still uses its AThread.
int Stubborn(AThread& thread, void* argument)
{
    auto* args = static_cast<StubbornArgs*>(argument);
    // The limit of 30000 ms is longer than the destructor's 5000 ms wait, yet still ends the
    // thread if nobody releases it.
    AWaitList(&args->release, 1).Wait(30000);
    // By now the AThread in the test has been destroyed, so these calls depend on its state being
    // kept until the function returns.
    AHandle stop = thread.StopEvent();
    args->sawStopRequest = WaitOn(stop, 0) == 0;
    thread.RequestStop();
    return thread.IsRunning() ? 7 : 8;
}

TEST(Thread, DestroyingAThreadThatDidNotStopLeavesItsStateAlive)
{
    TraceCapture trace;
    StubbornArgs args;  // outlives the thread object, as an engine outlives its threads
    ASSERT_TRUE(args.release.Create(true, false));
    {
        AThread thread;
        ASSERT_TRUE(thread.Start({"Stubborn", &Stubborn, &args, 0, 0}));
    }  // waits 5000 ms, then gives up
    EXPECT_TRUE(trace.Contains("Thread Stubborn did NOT stop!\n"));

    args.release.Set();
    // The function writes to args until it ends, so the test waits for the final trace line before
    // reading the flag and letting args go.
    ASSERT_TRUE(trace.WaitFor("Thread Stubborn stopped\n", 20s));
    EXPECT_TRUE(args.sawStopRequest.load());
}

TEST(DebugPrint, CutsLongLinesAt999Characters)
{
    TraceCapture trace;
    const std::string longText(1500, 'x');
    // 1500 characters are cut to 999, and with no newline they still arrive as an entry of their
    // own, separate from the next print.
    DebugPrint("%s", longText.c_str());
    DebugPrint("Edit %s operation returned %u\n", "Copy", 3u);
    const auto lines = trace.Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(999, 'x'));
    EXPECT_EQ(lines[1], "Edit Copy operation returned 3\n");
}

}  // namespace

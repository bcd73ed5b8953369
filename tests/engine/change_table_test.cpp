/*
 * Checks the change table as its subscribers see it: NotifyChange raises bits, and they pile up in
 * per-thread records until the owning thread collects them. A thread claims a record with its
 * first fetch and gives it up through Unsubscribe. Unowned records gather bits too, so it matters
 * whether a claim comes before or after a raise. The test's main thread is one subscriber and
 * short-lived threads are the others. The event and hook tests cover being told of a bit instead
 * of asking for it.
 */
#include "change_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// Runs fn on a thread of its own, as a distinct subscriber.
void OnAnotherThread(const std::function<void()>& fn)
{
    std::thread t(fn);
    // Joining here keeps the steps in order, and lets callers read results their lambdas wrote by
    // reference without a lock.
    t.join();
}

class ChangeTableTest : public ::testing::Test {
protected:
    // Must stay above the table, which is constructed with it: members are built in declaration
    // order.
    ALock engineLock;
    AChangeTable table{engineLock, nullptr, 16};
};

TEST_F(ChangeTableTest, UnchangedValuesRaiseNothing)
{
    table.NotifyChange(ChangeDirection, false);
    EXPECT_EQ(table.FetchChanges(~uint64_t{0}), 0u);
}

TEST_F(ChangeTableTest, BitsAccumulateAndAreCollectedOnce)
{
    EXPECT_EQ(table.FetchChanges(~uint64_t{0}), 0u);  // claims a record
    table.NotifyChange(ChangeMeters, true);
    table.NotifyChange(ChangeMeters, true);
    table.NotifyChange(ChangeSpeed, true);
    EXPECT_EQ(table.FetchChanges(ChangeMask(ChangeMeters)), ChangeMask(ChangeMeters));
    EXPECT_EQ(table.FetchChanges(ChangeMask(ChangeMeters)), 0u);
    // The first test only looks; passing true takes the bit, so the third finds nothing.
    EXPECT_TRUE(table.TestChange(ChangeSpeed, false));
    EXPECT_TRUE(table.TestChange(ChangeSpeed, true));
    EXPECT_FALSE(table.TestChange(ChangeSpeed, true));
}

TEST_F(ChangeTableTest, AFreshRecordSeesEverythingRaisedSinceTheStart)
{
    table.NotifyChange(ChangeProjectName, true);
    table.NotifyChange(ChangeSampleRate, true);
    uint64_t seen = 0;
    OnAnotherThread([&] { seen = table.FetchChanges(~uint64_t{0}); });
    EXPECT_EQ(seen, ChangeMask(ChangeProjectName) | ChangeMask(ChangeSampleRate));
}

TEST_F(ChangeTableTest, EachThreadHasItsOwnRecord)
{
    EXPECT_EQ(table.FetchChanges(~uint64_t{0}), 0u);
    table.NotifyChange(ChangeInPoint, true);
    uint64_t other = 0;
    OnAnotherThread([&] {
        // This thread claims its record after the raise and still sees the bit, because the free
        // record had gathered it.
        other = table.FetchChanges(~uint64_t{0});
        table.Unsubscribe();
    });
    EXPECT_EQ(other, ChangeMask(ChangeInPoint));
    EXPECT_EQ(table.FetchChanges(~uint64_t{0}), ChangeMask(ChangeInPoint)) << "collecting elsewhere took nothing here";
}

TEST_F(ChangeTableTest, UnsubscribeFreesTheRecordForTheNextOwner)
{
    // Has to come before the first fetch, which would claim a record and make this succeed.
    EXPECT_FALSE(table.Unsubscribe()) << "never used the table";
    table.NotifyChange(ChangeCycle, true);
    EXPECT_EQ(table.FetchChanges(0), 0u);  // claims record 0, keeps bit 6
    EXPECT_TRUE(table.Unsubscribe());
    EXPECT_FALSE(table.Unsubscribe());
    table.NotifyChange(ChangePreroll, true);
    uint64_t seen = 0;
    OnAnotherThread([&] { seen = table.FetchChanges(~uint64_t{0}); });
    EXPECT_EQ(seen, ChangeMask(ChangePreroll)) << "the cleared record starts empty";
}

TEST_F(ChangeTableTest, EventIsSetWhenAMaskedBitIsPending)
{
    AEvent event;
    ASSERT_TRUE(event.Create(false, false));
    AEvent second;
    ASSERT_TRUE(second.Create(false, false));
    ASSERT_TRUE(table.SetChangeEvent(ChangeMask(ChangeRegions), event.Handle()));
    EXPECT_FALSE(table.SetChangeEvent(ChangeMask(ChangeSpeed), second.Handle())) << "already has an event";

    AWaitList list(&event, 1);
    table.NotifyChange(ChangeSpeed, true);
    EXPECT_EQ(list.Wait(0), -1);
    table.NotifyChange(ChangeRegions, true);
    EXPECT_EQ(list.Wait(0), 0);
    // Speed is outside the event's mask. The event is set because Regions is still uncollected, so
    // pending bits decide, not the bit just raised.
    table.NotifyChange(ChangeSpeed, true);
    EXPECT_EQ(list.Wait(0), 0) << "bit 4 still pending: every raise sets the event again";
    // The refused event stays unset although its bit, Speed, was raised twice.
    EXPECT_EQ(AWaitList(&second, 1).Wait(0), -1);
}

struct HookLog {
    std::vector<uint32_t> calls;
};
// The hook lambda captures nothing, so it reaches the running test's log through this pointer.
HookLog* gHookLog = nullptr;

TEST_F(ChangeTableTest, HookIsCalledWithItsUserValueForMaskedBits)
{
    HookLog log;
    gHookLog = &log;
    auto hook = [](AEngine*, uint32_t value) { gHookLog->calls.push_back(value); };
    ASSERT_TRUE(table.SetChangeHook(ChangeMask(ChangeTransportState), hook, 77));
    EXPECT_FALSE(table.SetChangeHook(ChangeMask(ChangeSpeed), hook, 78));
    table.NotifyChange(ChangeSpeed, true);
    EXPECT_TRUE(log.calls.empty());
    table.NotifyChange(ChangeTransportState, true);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0], 77u);
    gHookLog = nullptr;
}

TEST_F(ChangeTableTest, ClearChangeForAllReachesEveryRecord)
{
    table.NotifyChange(ChangeWavesComplete, true);
    table.NotifyChange(ChangeWaveData, true);
    uint64_t other = 0;
    OnAnotherThread([&] {
        table.FetchChanges(0);  // claims record 0
    });
    // One record is claimed and the others are free; the two fetches below show the bit gone from
    // both kinds.
    table.ClearChangeForAll(ChangeWavesComplete);
    OnAnotherThread([&] { other = table.FetchChanges(~uint64_t{0}); });
    EXPECT_EQ(other, ChangeMask(ChangeWaveData));
    EXPECT_EQ(table.FetchChanges(~uint64_t{0}), ChangeMask(ChangeWaveData));
}

TEST(ChangeTable, WithoutRecordsNothingIsSeenAndBitsOutOfRangeAreIgnored)
{
    ALock lock;
    AChangeTable empty(lock, nullptr, 0);
    empty.NotifyChange(ChangeMeters, true);
    EXPECT_EQ(empty.FetchChanges(~uint64_t{0}), 0u);
    EXPECT_FALSE(empty.TestChange(ChangeMeters, true));
    EXPECT_FALSE(empty.SetChangeEvent(1, nullptr));
    EXPECT_FALSE(empty.SetChangeHook(1, nullptr, 0));
    EXPECT_FALSE(empty.Unsubscribe());

    AChangeTable one(lock, nullptr, 1);
    // Masks hold bits 0 to 63. If the shift wrapped modulo 64, 64 would raise bit 0 and 200 bit 8,
    // and the fetch would show them.
    one.NotifyChange(64, true);
    one.NotifyChange(200, true);
    EXPECT_EQ(one.FetchChanges(~uint64_t{0}), 0u);
    EXPECT_FALSE(one.TestChange(64, true));
}

TEST(ChangeTable, ThreadsBeyondTheRecordCountSeeNothing)
{
    ALock lock;
    AChangeTable table(lock, nullptr, 1);
    table.NotifyChange(ChangeMeters, true);
    EXPECT_EQ(table.FetchChanges(~uint64_t{0}), ChangeMask(ChangeMeters));
    // Both start at values the checks reject, so the lambda must really have overwritten them.
    uint64_t other = 1;
    bool tested = true;
    OnAnotherThread([&] {
        table.NotifyChange(ChangeSpeed, true);
        other = table.FetchChanges(~uint64_t{0});
        tested = table.TestChange(ChangeSpeed, false);
    });
    EXPECT_EQ(other, 0u);
    EXPECT_FALSE(tested);
    // Raising needs no record: the other thread's Speed arrived here, and its own fetch did not
    // take it.
    EXPECT_EQ(table.FetchChanges(~uint64_t{0}), ChangeMask(ChangeSpeed));
}

}  // namespace

#include "scroll_clock.h"

#include "event.h"
#include "thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kPatienceMs = 5000;

// A periodic source that refuses the first `refusals` Begins and then takes
// them, remembering the periods asked for. It never ticks itself: a tick
// seen while it holds the timer comes from the clock.
class AFakeSource : public APeriodicSource {
public:
    explicit AFakeSource(int refusals) : refusals_(refusals) {}
    bool Begin(uint32_t periodMs, AHandle event) override
    {
        std::lock_guard<std::mutex> guard(lock_);
        asked_.push_back(periodMs);
        if (event == nullptr || refusals_-- > 0)
            return false;
        running_ = true;
        return true;
    }
    void End() override
    {
        std::lock_guard<std::mutex> guard(lock_);
        ends_ += running_ ? 1 : 0;
        running_ = false;
    }
    std::vector<uint32_t> Asked()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return asked_;
    }
    bool Running()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return running_;
    }
    int Ends()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return ends_;
    }

private:
    std::mutex lock_;
    int refusals_;
    std::vector<uint32_t> asked_;
    bool running_ = false;
    int ends_ = 0;
};

// The clock on its own thread over `source`, with a setting the test moves.
class AClockRun {
public:
    explicit AClockRun(APeriodicSource& source, bool moving = true) : source_(source), moving_(moving)
    {
        tick_.Create(false, false);
        retune_.Create(false, false);
        thread_.Start({"clock", &AClockRun::Main, this, 0, 0});
    }
    ~AClockRun() { thread_.Stop(true); }

    // The transport starts or stands.
    void Move(bool moving)
    {
        moving_.store(moving);
        retune_.Set();
    }
    void Zoom(int32_t zoom, int32_t periodMs)
    {
        zoom_.store(zoom);
        period_.store(periodMs);
        retune_.Set();
    }
    // Waits for `count` ticks, each within the patience.
    bool Ticks(int count)
    {
        AHandle tick = tick_.Handle();
        for (int i = 0; i < count; ++i)
            if (AWaitList(&tick, 1).Wait(kPatienceMs) != 0)
                return false;
        return true;
    }
    bool TickWithin(uint32_t ms)
    {
        AHandle tick = tick_.Handle();
        return AWaitList(&tick, 1).Wait(ms) == 0;
    }
    void Stop() { thread_.Stop(true); }
    void Behind(bool behind) { behind_.store(behind); }

private:
    static int Main(AThread& thread, void* argument)
    {
        auto* self = static_cast<AClockRun*>(argument);
        AScrollClock clock(
            self->source_,
            [self] {
                AScrollSetting setting{self->zoom_.load(), 1, self->period_.load()};
                setting.behind = self->behind_.load();
                setting.moving = self->moving_.load();
                return setting;
            },
            self->tick_);
        clock.Run(thread.StopEvent(), self->retune_.Handle());
        return 0;
    }

    APeriodicSource& source_;
    std::atomic<bool> moving_;
    std::atomic<int32_t> zoom_{2};
    std::atomic<int32_t> period_{5};
    std::atomic<bool> behind_{false};
    AEvent tick_;
    AEvent retune_;
    AThread thread_;
};

template <typename Condition>
bool Eventually(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

TEST(ScrollClock, ARefusedTimerStillTicksAtThePeriodFromTheClocksOwnWaits)
{
    AFakeSource source(1000);
    AClockRun run(source);
    ASSERT_TRUE(run.Ticks(10));
    EXPECT_EQ(source.Asked(), std::vector<uint32_t>{5u});
    // A new zoom tries the timer again, and the ticks go on.
    run.Zoom(4, 12);
    ASSERT_TRUE(Eventually([&] { return source.Asked().size() == 2; }));
    EXPECT_EQ(source.Asked()[1], 12u);
    EXPECT_TRUE(run.Ticks(5));
    run.Stop();
    EXPECT_EQ(source.Ends(), 0);  // nothing to end
}

TEST(ScrollClock, ATakenTimerTicksAloneAndIsReArmedAtANewZoom)
{
    AFakeSource source(0);
    AClockRun run(source);
    ASSERT_TRUE(Eventually([&] { return source.Running(); }));
    EXPECT_FALSE(run.TickWithin(100));  // the timer's ticks only, and it has none
    run.Zoom(3, 8);
    // Re-armed at the new period, and one tick at once for the new zoom.
    ASSERT_TRUE(run.Ticks(1));
    ASSERT_TRUE(Eventually([&] { return source.Asked().size() == 2; }));
    EXPECT_EQ(source.Asked(), (std::vector<uint32_t>{5u, 8u}));
    EXPECT_EQ(source.Ends(), 1);
    run.Stop();
    EXPECT_FALSE(source.Running());
    EXPECT_EQ(source.Ends(), 2);
}

TEST(ScrollClock, ATimerRefusedAtAReArmFallsBackToTheClocksOwnTicks)
{
    // Taken at the start, refused from the first re-arm on.
    class ARefusesLater : public AFakeSource {
    public:
        ARefusesLater() : AFakeSource(0) {}
        bool Begin(uint32_t periodMs, AHandle event) override
        {
            return begun_++ == 0 && AFakeSource::Begin(periodMs, event);
        }

    private:
        int begun_ = 0;
    } source;
    AClockRun run(source);
    ASSERT_TRUE(Eventually([&] { return source.Running(); }));
    run.Zoom(5, 6);
    EXPECT_TRUE(run.Ticks(10));
    EXPECT_FALSE(source.Running());
}

// At a wide zoom the timer's period runs to seconds: while playing, a
// screen that is behind (a locate, a picture built anew) gets its tick at
// the next look, and none once it has caught up.
TEST(ScrollClock, AScreenThatIsBehindIsTickedAtTheNextLookWhateverThePeriod)
{
    AFakeSource source(0);
    AClockRun run(source);
    ASSERT_TRUE(Eventually([&] { return source.Running(); }));
    run.Zoom(14, 4000);
    ASSERT_TRUE(run.Ticks(1));  // the new zoom's
    ASSERT_TRUE(Eventually([&] { return source.Asked().size() == 2; }));
    run.Behind(true);
    EXPECT_TRUE(run.Ticks(2));
    run.Behind(false);
    run.TickWithin(2 * AScrollClock::kLookPeriodMs);  // one look may have read it behind still
    EXPECT_FALSE(run.TickWithin(100));
}

TEST(ScrollClock, StandingParksWithoutATimerOrTicksAndPlayTicksAtOnce)
{
    AFakeSource source(0);
    AClockRun run(source, false);
    // What stands is drawn once, and then nothing ticks.
    ASSERT_TRUE(run.Ticks(1));
    EXPECT_FALSE(run.TickWithin(150));
    EXPECT_TRUE(source.Asked().empty());
    // A zoom while parked is taken up without a timer.
    run.Zoom(3, 8);
    EXPECT_FALSE(run.TickWithin(150));
    EXPECT_TRUE(source.Asked().empty());
    // Play: the first tick comes at once, not a period later, and the timer
    // runs at the period of the zoom taken up while parked.
    run.Move(true);
    ASSERT_TRUE(run.Ticks(1));
    ASSERT_TRUE(Eventually([&] { return source.Running(); }));
    EXPECT_EQ(source.Asked(), std::vector<uint32_t>{8u});
    // Stop: parked again, the timer ended.
    run.Move(false);
    ASSERT_TRUE(Eventually([&] { return !source.Running(); }));
    EXPECT_EQ(source.Ends(), 1);
    EXPECT_FALSE(run.TickWithin(150));
}

TEST(ScrollClock, ARefusedTimerTicksOnItsOwnOnlyWhileTheTransportMoves)
{
    AFakeSource source(1000);
    AClockRun run(source, true);
    ASSERT_TRUE(run.Ticks(5));
    run.Move(false);
    // Ticks already under way may still come; then none.
    ASSERT_TRUE(Eventually([&] { return !run.TickWithin(100); }));
    EXPECT_FALSE(run.TickWithin(150));
    run.Move(true);
    EXPECT_TRUE(run.Ticks(5));
}

// The connection watch against the in-process recorder: a running engine
// loses its link through the recorder's faults, the watch restarts it, and
// a recorder that stays away is reported after a second and taken up again
// when it returns. The watch's clock is the test's; its restarts run on its
// own thread, and a round takes the outcome of the one before.

#include "connection_watch.h"
#include "engine.h"

#include "link/sim_fixture.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {


struct ConnectionWatchTest : SimLinkTest {
    void SetUp() override
    {
        engine.AddLinkModeFlags(3);
        ASSERT_TRUE(engine.Start());
        ASSERT_TRUE(WaitUntil([&] { return engine.State().ProjectName() == "Demo Session"; }));
    }
    void TearDown() override
    {
        // As the program's teardown: the watch ends before the engine.
        watch.Stop();
        engine.Stop();
    }

    // A round, and the restart it asked for run to its end.
    AWatchReport Round(uint64_t now)
    {
        const AWatchReport report = watch.Check(now);
        EXPECT_TRUE(WaitUntil([&] { return !watch.Restarting(); })) << "the restart did not end";
        return report;
    }

    // Spoils the replies, then waits until a thread's exchange has closed
    // the link.
    void LoseTheLink(sim::AFaultKind kind, uint32_t times)
    {
        Arm(kind, 0, times);
        ASSERT_TRUE(WaitUntil([&] { return !engine.IsConnected(); }));
    }
    void StayAway(bool away) { SetHandshake(2, 2, 0, !away); }
    size_t Connects()
    {
        size_t n = 0;
        for (const auto& e : recorder.Log())
            n += !e.request && e.name == "connected";
        return n;
    }
    bool Polled()
    {
        recorder.ClearLog();
        return WaitUntil([&] {
            for (const auto& e : recorder.Log())
                if (e.request && e.opcode == 0x79)
                    return true;
            return false;
        });
    }

    AEngine engine{link, 16};
    AConnectionWatch watch{engine};
};

struct LossCase {
    const char* label;
    sim::AFaultKind kind;
    uint32_t times;
};

void PrintTo(const LossCase& c, std::ostream* os)
{
    *os << c.label;
}

class LinkLoss : public ConnectionWatchTest, public ::testing::WithParamInterface<LossCase> {};

// A loss a restart mends is never reported: the threads poll again and the
// project is read anew.
TEST_P(LinkLoss, IsMendedByOneRestartWithoutAReport)
{
    LoseTheLink(GetParam().kind, GetParam().times);
    recorder.Change([](sim::AState& s) { s.project.name = "After The Loss"; });
    const size_t before = Connects();
    // A fault armed several times spoils the first restarts' handshakes too.
    for (uint64_t now = 0; now < kReconnectGraceMs && (now == 0 || watch.State() != AConnection::Online); now += 40)
        EXPECT_EQ(Round(now), AWatchReport::None) << "at " << now << " ms";
    EXPECT_EQ(watch.State(), AConnection::Online);
    EXPECT_EQ(watch.Check(kReconnectGraceMs), AWatchReport::None);
    EXPECT_EQ(watch.State(), AConnection::Online);
    EXPECT_EQ(watch.Losses(), 1u);
    EXPECT_GT(Connects(), before);
    EXPECT_TRUE(Polled()) << "the status poll did not start again";
    EXPECT_TRUE(WaitUntil([&] { return engine.State().ProjectName() == "After The Loss"; }))
        << "the project was not read again";
}

INSTANTIATE_TEST_SUITE_P(Watch, LinkLoss,
                         ::testing::Values(LossCase{"close", sim::AFaultKind::ClosePipes, 1},
                                           LossCase{"magic", sim::AFaultKind::WrongMagic, 1},
                                           LossCase{"short_five_times", sim::AFaultKind::Short, 5},
                                           LossCase{"exact2048", sim::AFaultKind::Exact2048, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ConnectionWatchTest, ARecorderThatStaysAwayIsReportedAfterASecondAndTakenBackWhenItReturns)
{
    StayAway(true);
    LoseTheLink(sim::AFaultKind::ClosePipes, 1);
    const size_t first = Connects();
    EXPECT_EQ(Round(0), AWatchReport::None);
    EXPECT_EQ(watch.State(), AConnection::Reconnecting);
    EXPECT_EQ(Round(100), AWatchReport::None);
    EXPECT_EQ(Connects(), first + 1) << "a quick retry came before 200 ms";
    EXPECT_EQ(Round(500), AWatchReport::None);
    EXPECT_EQ(watch.State(), AConnection::Reconnecting);
    EXPECT_EQ(Connects(), first + 2);
    EXPECT_EQ(Round(kReconnectGraceMs), AWatchReport::Lost);
    EXPECT_EQ(watch.State(), AConnection::Offline);

    // Behind the report it tries once a second, no more often.
    const size_t before = Connects();
    EXPECT_EQ(Round(500 + kOfflineRetryMs - 40), AWatchReport::None);
    EXPECT_EQ(Connects(), before);
    EXPECT_EQ(Round(500 + kOfflineRetryMs), AWatchReport::None);
    EXPECT_EQ(Connects(), before + 1);
    EXPECT_EQ(watch.State(), AConnection::Offline);

    StayAway(false);
    EXPECT_EQ(Round(500 + 2 * kOfflineRetryMs), AWatchReport::None);
    EXPECT_EQ(watch.Check(500 + 2 * kOfflineRetryMs + 40), AWatchReport::Restored);
    EXPECT_EQ(watch.State(), AConnection::Online);
    EXPECT_TRUE(Polled());
    EXPECT_EQ(watch.Check(500 + 2 * kOfflineRetryMs + 80), AWatchReport::None);
}

// A recorder that takes the pipes but never answers the handshake holds a
// restart for the reply's whole time-out. The rounds go on meanwhile and
// report the loss when the grace is over, measured from the loss; the end
// of the run cuts the restart short.
TEST_F(ConnectionWatchTest, ARecorderThatNeverAnswersTheHandshakeIsReportedWhenTheGraceIsOver)
{
    LoseTheLink(sim::AFaultKind::ClosePipes, 1);
    Arm(sim::AFaultKind::StopReading, 0, 100);
    auto first = std::async(std::launch::async, [&] { return watch.Check(0); });
    ASSERT_EQ(first.wait_for(10s), std::future_status::ready) << "the round waited for the restart";
    EXPECT_EQ(first.get(), AWatchReport::None);
    EXPECT_TRUE(WaitUntil([&] {
        for (const auto& e : recorder.Log())
            if (e.request && e.opcode == 0x00)
                return true;
        return false;
    })) << "no handshake was sent";
    EXPECT_TRUE(watch.Restarting());
    EXPECT_EQ(watch.Check(kReconnectGraceMs - 40), AWatchReport::None);
    EXPECT_EQ(watch.State(), AConnection::Reconnecting);
    EXPECT_EQ(watch.Check(kReconnectGraceMs), AWatchReport::Lost);
    EXPECT_EQ(watch.State(), AConnection::Offline);
    EXPECT_TRUE(watch.Restarting()) << "the handshake's reply was not waited for";

    engine.BeginShutdown();
    EXPECT_TRUE(WaitUntil([&] { return !watch.Restarting(); })) << "the end of the run did not cut the restart short";
    EXPECT_EQ(watch.Check(kReconnectGraceMs + 40), AWatchReport::None);
    EXPECT_FALSE(engine.IsConnected());
}

TEST_F(ConnectionWatchTest, AnEngineThatIsShuttingDownIsNotStartedAgain)
{
    engine.BeginShutdown();
    LoseTheLink(sim::AFaultKind::ClosePipes, 1);
    const size_t before = Connects();
    for (uint64_t now = 0; now <= 3 * kReconnectGraceMs; now += 40)
        EXPECT_EQ(watch.Check(now), AWatchReport::None);
    EXPECT_EQ(Connects(), before);
    EXPECT_FALSE(engine.IsConnected());
    EXPECT_FALSE(engine.Restart());
}

}  // namespace

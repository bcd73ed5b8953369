// The engine serves the host drives on its "SlaveCmd" thread, raises its
// busy count around each pass, and the simulator's scripts run through it
// end to end.

#include "engine.h"
#include "hostdrive/host_fixture.h"
#include "sim_control.h"

#include "support/trace_capture.h"
#include "support/wait_until.h"

#include <chrono>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Runs the simulator's host scripts against the service that answers host drive requests, first
// through a whole engine and then through the service alone. A control line starts a script on the
// recorder, its requests are served by the engine's threads after Start or by explicit Serve
// rounds, and "host status" gives the verdict as text. With the engine the work goes on in other
// threads, so those tests poll with a deadline; without it they count rounds. The helper here
// sends one control line and returns the reply.
std::string Control(sim::ARecorder& recorder, const std::string& line)
{
    bool quit = false;
    return sim::RunControlLine(recorder, line, quit);
}

// Polls the script's verdict until it is no longer running (bounded).
std::string VerdictOf(sim::ARecorder& recorder, std::chrono::milliseconds limit = 60s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string verdict;
    // The status is read at least once, whatever the limit. When time runs out the last "ok
    // running" text is returned, so the caller's comparison fails and prints it. The 10 is the
    // length of that prefix.
    do {
        verdict = Control(recorder, "host status");
        if (verdict.compare(0, 10, "ok running") != 0)
            return verdict;
        std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return verdict;
}

// Members are destroyed in reverse order, so the engine goes before the store it was given and
// before the folder that serves as its root 0.
struct HostEngineTest : SimLinkTest {
    void SetUp() override { engine.HostDrives().SetRoot(0, temp.Root()); }
    ATempFolder temp;
    AMemoryRootStore store;
    AEngine engine{link, 16, store};
};

TEST_F(HostEngineTest, SlaveCmdServesWhatThePollQueues)
{
    ASSERT_TRUE(engine.Start());
    EXPECT_EQ(Control(recorder, "host run write 0:/ENG 100000 30000"), "ok");
    const std::string verdict = VerdictOf(recorder);
    // 48 is the length of the expected text; anything the verdict adds after it is not compared.
    EXPECT_EQ(verdict.compare(0, 48, "ok pass write 100000 bytes written and read back"), 0) << verdict;
    engine.Stop();
    EXPECT_EQ(engine.BusyCount(), 0);
}

// The serving thread is made with the first request, not with the engine:
// a session whose recorder never asks leaves it unmade, and the first
// request it does ask is still served.
TEST_F(HostEngineTest, TheServingThreadStartsWithTheFirstRequest)
{
    TraceCapture trace;
    ASSERT_TRUE(engine.Start());
    Control(recorder, "log clear");
    // Five status polls answered without a request.
    ASSERT_TRUE(WaitUntil([&] {
        const std::string log = Control(recorder, "log");
        size_t polls = 0;
        for (size_t at = log.find("PollState"); at != std::string::npos; at = log.find("PollState", at + 1))
            ++polls;
        return polls >= 5;
    }, 10s)) << "the status was not polled";
    EXPECT_FALSE(trace.Contains("Thread SlaveCmd running\n")) << "made before any request";
    EXPECT_TRUE(trace.Contains("Thread StateThread running\n"));
    EXPECT_EQ(Control(recorder, "host run write 0:/LATE 5000 5000"), "ok");
    const std::string verdict = VerdictOf(recorder);
    EXPECT_EQ(verdict.compare(0, 7, "ok pass"), 0) << verdict;
    EXPECT_TRUE(trace.Contains("Thread SlaveCmd running\n"));
    engine.Stop();
    EXPECT_FALSE(trace.Contains("Thread SlaveCmd did NOT stop!\n"));
    // A second session starts without a serving thread left running.
    ASSERT_TRUE(engine.Start());
    engine.Stop();
}

TEST_F(HostEngineTest, TheBusyCountIsRaisedWhileAPassRuns)
{
    // The engine is not started, so the test opens the link itself and the pass below is the only
    // one that can raise the count.
    ASSERT_TRUE(link.Open());
    AHostRequest request;
    request.code = 2;
    request.requestId = 1;
    engine.HostDrives().QueueRequest(request);
    // The completion's reply is slow, so the pass is caught in the middle.
    Arm(sim::AFaultKind::Delay, 300);
    std::thread pass([&] { engine.HostDrives().ServeRequests(); });
    bool seen = false;
    for (int i = 0; i < 200 && !seen; ++i) {
        seen = engine.BusyCount() == 1;
        std::this_thread::sleep_for(1ms);
    }
    // The join comes before the checks: the count is settled only when the pass has ended, and
    // destroying a thread that was not joined would end the program.
    pass.join();
    EXPECT_TRUE(seen);
    EXPECT_EQ(engine.BusyCount(), 0);
}

// The polling thread wakes a pass after every status reply: a pass over an
// empty queue must not pause the overview fetch for that poll.
TEST_F(HostEngineTest, APassOverAnEmptyQueueLeavesTheBusyCountAlone)
{
    ASSERT_TRUE(link.Open());
    static std::atomic<int> raised{0};
    raised = 0;
    engine.HostDrives().SetBusyHooks([](void*) { ++raised; }, nullptr, [](void*) {}, nullptr);
    EXPECT_TRUE(engine.HostDrives().ServeRequests());
    EXPECT_EQ(raised.load(), 0);
    AHostRequest request;
    request.code = 2;
    request.requestId = 1;
    engine.HostDrives().QueueRequest(request);
    engine.HostDrives().ServeRequests();
    EXPECT_EQ(raised.load(), 1) << "a pass that serves raises it";
}

TEST_F(HostEngineTest, RequestsLeftAtStopAreAllCompleted)
{
    ASSERT_TRUE(engine.Start());
    EXPECT_EQ(Control(recorder, "host run exit 2000"), "ok");
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Waits for the first completion, so that Stop falls while the script is under way and
    // requests can still be open.
    while (recorder.State().host.completions == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    engine.Stop();
    const std::string verdict = Control(recorder, "host status");
    EXPECT_EQ(verdict.compare(0, 12, "ok pass exit"), 0) << verdict;
    const sim::AState s = recorder.State();
    // An empty list means that no request the recorder handed over is still waiting for its
    // completion.
    EXPECT_TRUE(s.host.handed.empty());
    EXPECT_EQ(s.host.strayCompletions, 0u);
}

// A recorder that hands over one more request with every completion, also
// after continue false, neither keeps the serving pass going nor holds the
// cancelling at the stop: both threads stop in time, the recorder sees the
// cancellations and the closing commands, and at most the last request it
// chained on stays with the PC.
TEST_F(HostEngineTest, AStopEndsTheServingOfARecorderThatChainsRequestsForGood)
{
    TraceCapture trace;
    ASSERT_TRUE(engine.Start());
    ASSERT_EQ(Control(recorder, "host run endless"), "ok");
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (recorder.State().host.completions < 200 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_GE(recorder.State().host.completions, 200u) << "the chain was not served";
    const auto stopStart = std::chrono::steady_clock::now();
    engine.Stop();
    std::printf("the stop took %lld ms\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                       std::chrono::steady_clock::now() - stopStart)
                                                                       .count()));
    for (const char* thread : {"StateThread", "SlaveCmd"})
        EXPECT_FALSE(trace.Contains(std::string("Thread ") + thread + " did NOT stop!\n")) << thread;
    const sim::AState s = recorder.State();
    EXPECT_GT(s.host.cancelled, 0u) << "the chain was not cancelled";
    EXPECT_LE(s.host.handed.size(), 1u);
    EXPECT_FALSE(s.connected) << "the link was not closed";
    EXPECT_EQ(s.host.strayCompletions, 0u);
}

// A link lost in the middle of a script leaves a request the recorder
// handed over uncompleted. The next session must not serve its requests
// with that dead request's names: a script started after the reconnect
// passes, and the one cut short says so.
TEST_F(HostEngineTest, AScriptAfterAReconnectIsServedWithItsOwnNames)
{
    ASSERT_TRUE(engine.Start());
    ASSERT_EQ(Control(recorder, "host run write 0:/CUT 2000000 1000"), "ok");
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Twenty completions put the script well into its writing, with its file open, before the
    // pipes are closed.
    while (recorder.State().host.completions < 20 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    Arm(sim::AFaultKind::ClosePipes);
    while (engine.IsConnected() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // The restart is meaningful only after the engine has noticed the loss, hence the wait above;
    // both waits share one deadline.
    ASSERT_FALSE(engine.IsConnected());
    ASSERT_TRUE(engine.Restart());
    EXPECT_EQ(engine.HostDrives().OpenFileCount(), 0u) << "the cut script's file was closed with its session";
    // The cut script must have its verdict before the next one starts, since "host status" is read
    // for both.
    const std::string cut = VerdictOf(recorder, 10s);
    EXPECT_EQ(cut.compare(0, 22, "ok fail write: write: "), 0) << cut;

    ASSERT_EQ(Control(recorder, "host run write 0:/AFTER 100000 30000"), "ok");
    const std::string verdict = VerdictOf(recorder);
    EXPECT_EQ(verdict.compare(0, 48, "ok pass write 100000 bytes written and read back"), 0) << verdict;
    engine.Stop();
}

// The line is what follows "host run ", and the verdict only has to begin with verdictStart.
struct ScriptCase {
    const char* label;
    std::string line;
    std::string verdictStart;
};

// GoogleTest finds this function by the argument's type and prints the label in place of the raw
// bytes.
void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.label;
}

class HostScripts : public HostDrivesTest, public ::testing::WithParamInterface<ScriptCase> {};

// The scripts against the service alone: one poll and one pass at a time.
TEST_P(HostScripts, Pass)
{
    ASSERT_EQ(Control(recorder, "host run " + GetParam().line), "ok");
    std::string verdict;
    // The bound turns a script that never finishes into a failed comparison instead of a hang.
    for (int round = 0; round < 50; ++round) {
        Serve();
        verdict = Control(recorder, "host status");
        if (verdict.compare(0, 10, "ok running") != 0)
            break;
    }
    EXPECT_EQ(verdict.compare(0, GetParam().verdictStart.size(), GetParam().verdictStart), 0) << verdict;
}

// The labels become part of the test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Host, HostScripts,
    ::testing::Values(ScriptCase{"write", "write 0:/Q24T 100000", "ok pass write 100000 bytes"},
                      ScriptCase{"writeEmpty", "write 0:/Q24T 0", "ok pass write 0 bytes"},
                      ScriptCase{"writeOddChunks", "write 0: 5000 241", "ok pass write 5000 bytes"},
                      ScriptCase{"list", "list 0:", "ok pass list"}, ScriptCase{"seek", "seek 0:", "ok pass seek"},
                      ScriptCase{"files", "files 0:", "ok pass files"},
                      ScriptCase{"describe", "describe 0:/", "ok pass describe"},
                      ScriptCase{"searches", "searches 0:", "ok pass searches"},
                      ScriptCase{"hostile", "hostile 0:", "ok pass hostile"},
                      ScriptCase{"flood", "flood 500", "ok pass flood completed=500/500"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostDrivesTest, AScriptFailsWithItsReasonWhenTheServiceMisbehaves)
{
    // Reads that lose data on the way back are caught by the script.
    ASSERT_EQ(Control(recorder, "host fault return 1000"), "ok");
    ASSERT_EQ(Control(recorder, "host run write 0: 3000"), "ok");
    std::string verdict;
    for (int round = 0; round < 20; ++round) {
        Serve();
        verdict = Control(recorder, "host status");
        if (verdict.compare(0, 10, "ok running") != 0)
            break;
    }
    // The whole verdict is compared here: first the script, then the step that failed, which is
    // the reading back and not the write.
    EXPECT_EQ(verdict, "ok fail write: read: status 185 value 0");
}

TEST(HostControl, BadLinesAreErrors)
{
    // A recorder without link or service is enough, because these lines are answered by the
    // control parser itself.
    sim::ARecorder recorder;
    EXPECT_EQ(Control(recorder, "host status"), "ok idle");
    EXPECT_EQ(Control(recorder, "host run nothing").compare(0, 20, "error unknown script"), 0);
    EXPECT_EQ(Control(recorder, "host run write 0:").compare(0, 5, "error"), 0);
    EXPECT_EQ(Control(recorder, "host run write 0: 999999999999").compare(0, 5, "error"), 0);
    EXPECT_EQ(Control(recorder, "host run flood 0").compare(0, 5, "error"), 0);
    EXPECT_EQ(Control(recorder, "host fault fetch x").compare(0, 5, "error"), 0);
    EXPECT_EQ(Control(recorder, "host").compare(0, 5, "error"), 0);
}

}  // namespace

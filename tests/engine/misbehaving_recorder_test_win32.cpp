// The engine with its connection watch over the USB transport, against
// quill24-sim.exe over its pipes under Wine, with a recorder that spoils no
// reply and still misbehaves: it chains host requests for good, or it takes
// the pipes and never answers the handshake. Neither may hold the end of
// the run or the report of a recorder that is away.

#include "connection_watch.h"
#include "engine.h"
#include "support/sim_process_win32.h"
#include "support/trace_capture.h"
#include "support/wait_until.h"
#include "support/watch_rounds_win32.h"
#include "usb_link.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace std::chrono_literals;

namespace {

// The number after "name=" in a control answer, or 0.
uint64_t CountIn(const std::string& answer, const std::string& name)
{
    const size_t at = answer.find(name + "=");
    return at == std::string::npos ? 0 : std::stoull(answer.substr(at + name.size() + 1));
}

struct MisbehavingRecorderTest : ::testing::Test {
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(sim.Start(error)) << error;
        link = std::make_unique<AUsbLink>(sim.Path());
        engine = std::make_unique<AEngine>(*link, 16);
        engine->AddLinkModeFlags(3);
        ASSERT_TRUE(engine->Start());
    }

    // As the program ends: the waits are cut short, then the watch's
    // rounds and restarts end, then the engine stops. Returns the time it
    // took.
    DWORD End(AWatchThread* watch)
    {
        const DWORD start = GetTickCount();
        engine->BeginShutdown();
        if (watch != nullptr)
            watch->Stop();
        engine->Stop();
        return GetTickCount() - start;
    }

    TraceCapture trace;
    ASimProcess sim;
    std::unique_ptr<AUsbLink> link;
    std::unique_ptr<AEngine> engine;
};

// Every completion hands over one more request, also after continue false:
// the serving pass and the cancelling at the stop both end, and so do the
// threads, within their stop time.
TEST_F(MisbehavingRecorderTest, ChainingHostRequestsForGoodDoesNotHoldTheStop)
{
    ASSERT_EQ(sim.Control("host run endless"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return CountIn(sim.Control("host counts"), "completions") >= 200; }))
        << "the chain was not served";
    const DWORD took = End(nullptr);
    std::printf("the stop took %lu ms\n", static_cast<unsigned long>(took));
    for (const char* thread : {"StateThread", "SystemUpdate", "SlaveCmd"})
        EXPECT_FALSE(trace.Contains(std::string("Thread ") + thread + " did NOT stop!\n")) << thread;
    const std::string counts = sim.Control("host counts");
    EXPECT_GT(CountIn(counts, "cancelled"), 0u) << counts;
    EXPECT_NE(sim.Control("state").find("connected=0"), std::string::npos) << "the closing commands were not sent";
}

// A loss whose restarts meet a recorder that takes the pipes and never
// answers the handshake is reported when the second's grace is over, not
// after the handshake's time-out; the end of the run then cuts the restart
// under way short.
TEST_F(MisbehavingRecorderTest, AHandshakeThatNeverComesIsReportedWhenTheGraceIsOver)
{
    AWatchThread watch(*engine);
    ASSERT_EQ(sim.Control("fault close"), "ok");
    ASSERT_EQ(sim.Control("fault stall 100"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return watch.LeftOnline(); })) << "the link was not lost";
    const DWORD lost = GetTickCount();
    // Far inside the handshake's 60 s, far beyond the grace on a loaded
    // machine.
    EXPECT_TRUE(WaitUntil([&] { return watch.Lost() == 1; }, 20s)) << "the loss was not reported in time";
    std::printf("from the loss to its report: %lu ms\n", static_cast<unsigned long>(GetTickCount() - lost));
    EXPECT_EQ(watch.State(), AConnection::Offline);
    EXPECT_NE(sim.Control("log").find("Handshake"), std::string::npos) << "no restart reached the recorder";
    const DWORD took = End(&watch);
    std::printf("the end took %lu ms\n", static_cast<unsigned long>(took));
    EXPECT_LT(took, 20000u) << "the end waited for the handshake";
}

}  // namespace

// The overview fetch and the host drives share "SystemUpdate"'s pauses:
// every serving pass holds the fetch back, so answers the recorder
// announced during a pass must still be fetched afterwards. With the
// engine's own threads, the recorder writes PC files while the demo
// project's overviews come in; the overviews must still complete.

#include "engine.h"
#include "wave_cache.h"
#include "hostdrive/host_fixture.h"
#include "sim_control.h"

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::string Control(sim::ARecorder& recorder, const std::string& line)
{
    bool quit = false;
    return sim::RunControlLine(recorder, line, quit);
}

struct HostOverviewTest : SimLinkTest {
    void SetUp() override
    {
        engine.HostDrives().SetRoot(0, temp.Root());
        // Zoom 2: 256 samples a point.
        engine.State().SetWaveResolution(256);
        engine.State().SetWaveHalfSpan(400 * 256);
        engine.SetWaveformFetchEnabled(true);
    }
    bool OverviewsComplete()
    {
        return engine.Overviews().regionCount.load() == demoRegions && engine.Overviews().Complete() &&
               engine.State().WaveProgress() == 1000;
    }
    ATempFolder temp;
    AMemoryRootStore store;
    AEngine engine{link, 16, store};
    const int32_t demoRegions = int32_t(recorder.State().data.regions.size());
};

TEST_F(HostOverviewTest, HostWritesDuringTheFetchDoNotStallIt)
{
    ASSERT_TRUE(engine.Start());
    // The recorder writes files one after another for the first 4 s (or
    // until the overviews are done, if sooner).
    const auto start = std::chrono::steady_clock::now();
    int writes = 0;
    std::string verdict;
    while (std::chrono::steady_clock::now() < start + 4s && !OverviewsComplete()) {
        verdict = Control(recorder, "host status");
        if (verdict.compare(0, 10, "ok running") != 0) {
            ASSERT_TRUE(writes == 0 || verdict.compare(0, 13, "ok pass write") == 0) << verdict;
            ASSERT_EQ(Control(recorder, "host run write 0:/OVW" + std::to_string(writes) + " 300000 20000"), "ok");
            ++writes;
        }
        std::this_thread::sleep_for(2ms);
    }
    // The bound only keeps a stall from running forever (sanitizer builds
    // on two cores take far longer than the couple of seconds it takes).
    const auto deadline = std::chrono::steady_clock::now() + 100s;
    while (!OverviewsComplete() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(OverviewsComplete()) << engine.Overviews().blocksReceived.load() << "/" << engine.Overviews().blocksWanted.load()
                                     << " blocks after " << writes << " host writes";
    EXPECT_GT(writes, 0);
    engine.Stop();
    EXPECT_EQ(engine.BusyCount(), 0);
}

}  // namespace

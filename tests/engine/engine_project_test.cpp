// The engine's copy of the project: region change batches, locate points,
// track names, and a whole session fetching the demo project's overviews.

#include "engine.h"
#include "engine/engine_fixtures.h"
#include "engine/overview_fixtures.h"
#include "wave_cache.h"
#include "link/answering_link.h"
#include "link/sim_fixture.h"
#include "project_data.h"
#include "transport.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

using namespace std::chrono_literals;

namespace {


sim::ARegionData SimRegion(uint8_t track, uint32_t start, uint32_t length, uint32_t id)
{
    sim::ARegionData r;
    r.track = track;
    r.start = start;
    r.length = length;
    r.id = id;
    return r;
}

struct EngineProjectTest : SimLinkTest {
    void SetUp() override
    {
        ASSERT_TRUE(link.Open());
        recorder.Change([](sim::AState& s) {
            s.updateFlags = 0;
            s.data.changes.clear();
        });
        engine.FetchChanges(~uint64_t{0});
        TakeRequests();
    }
    void TearDown() override { engine.Tracks().RemoveAllRegions(); }

    void Queue(std::initializer_list<std::pair<sim::ARegionData, uint8_t>> changes)
    {
        recorder.Change([&](sim::AState& s) {
            for (const auto& [region, kind] : changes)
                sim::ReportRegionChange(s, region, kind);
        });
    }

    ATestEngine engine{link, 16};
};

TEST_F(EngineProjectTest, AClearFollowedByAddsRemovesFirstAndRaisesBits5_4And29AndClears30)
{
    Queue({{SimRegion(0, 100, 10, 1), 1}, {SimRegion(1, 100, 10, 2), 1}});
    engine.ReadRegionChanges();
    ASSERT_EQ(engine.Tracks().Track(0)->RegionCount(), 1u);
    engine.NotifyChange(ChangeWavesComplete, true);
    engine.FetchChanges(~uint64_t{0} & ~ChangeMask(ChangeWavesComplete));

    Queue({{SimRegion(0, 0, 0, 0), 4}, {SimRegion(2, 50, 10, 7), 1}, {SimRegion(2, 10, 10, 8), 1}});
    engine.ReadRegionChanges();
    EXPECT_EQ(engine.Tracks().Track(0)->RegionCount(), 0u);
    EXPECT_EQ(engine.Tracks().Track(1)->RegionCount(), 0u);
    EXPECT_EQ(RegionIds(*engine.Tracks().Track(2)), (std::vector<uint32_t>{8, 7}));
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}),
              ChangeMask(ChangeRegionsCleared) | ChangeMask(ChangeRegions) | ChangeMask(ChangeWaveData));
}

// A reply carries sixteen changes and the recorder flags the rest with its
// next poll; the engine reads the batches back to back instead, up to 4,096
// changes a cycle, and the next cycle comes at once for the rest.
TEST_F(EngineProjectTest, FullBatchesAreReadBackToBackUpTo4096ChangesACycle)
{
    struct Case {
        uint32_t changes, afterOneCycle;
    };
    for (const Case c : {Case{20, 20}, Case{32, 32}, Case{4096 + 5, 4096}}) {
        SCOPED_TRACE(c.changes);
        recorder.Change([&](sim::AState& s) {
            for (uint32_t i = 0; i < c.changes; ++i)
                sim::ReportRegionChange(s, SimRegion(uint8_t(i % 24), 1000 * i, 500, i + 1), 1);
        });
        uint32_t flags = 0;
        ASSERT_TRUE(engine.PollStatus(flags));
        ATestEngine::AUpdateCycleState cycle;
        TakeRequests();
        engine.RunCycle(cycle);
        EXPECT_EQ(engine.Overviews().regionCount.load(), int32_t(c.afterOneCycle));
        size_t reads = 0;
        for (uint16_t op : TakeOpcodes())
            reads += op == 0x50 ? 1 : 0;
        // A full last batch costs one read more, which comes back empty.
        EXPECT_EQ(reads, std::min<size_t>(c.changes / 16 + 1, 256));
        // The rest without waiting for a poll to name it.
        engine.RunCycle(cycle);
        EXPECT_EQ(engine.Overviews().regionCount.load(), int32_t(c.changes));
        engine.Tracks().RemoveAllRegions();
        recorder.Change([](sim::AState& s) { s.updateFlags = 0; });
    }
}

// A new In or Out comes with the settings only: the locate list's In and
// Out take it (a drag finds the flags where they are drawn), the other
// points stay, and the list is named changed.
TEST_F(EngineProjectTest, TheLocateListsInAndOutFollowTheSettings)
{
    ASSERT_TRUE(engine.ReadLocatePoints());
    std::vector<ALocatePoint> before;
    engine.CopyLocatePoints(before);
    ASSERT_GT(before.size(), 2u);
    engine.FetchChanges(~uint64_t{0});
    recorder.Change([](sim::AState& s) {
        s.project.inPoint = 12345;
        s.project.outPoint = 67890;
        s.updateFlags |= 0x08;  // settings
    });
    uint32_t flags = 0;
    ASSERT_TRUE(engine.PollStatus(flags));
    const uint32_t reads = engine.SettingsReads();
    engine.RunOneUpdateCycle();
    EXPECT_EQ(engine.SettingsReads(), reads + 1) << "the settings read is counted";
    std::vector<ALocatePoint> after;
    engine.CopyLocatePoints(after);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        const uint32_t expected = after[i].id == kLocateInId ? 12345u
                                  : after[i].id == kLocateOutId ? 67890u
                                                                : before[i].position;
        EXPECT_EQ(after[i].position, expected) << "id " << after[i].id;
    }
    EXPECT_NE(engine.FetchChanges(~uint64_t{0}) & ChangeMask(ChangeLocatePoints), 0u);
    // Settings that leave both where they are do not name the list changed.
    recorder.Change([](sim::AState& s) { s.updateFlags |= 0x08; });
    ASSERT_TRUE(engine.PollStatus(flags));
    engine.RunOneUpdateCycle();
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}) & ChangeMask(ChangeLocatePoints), 0u);
}

// The recorder hands a batch of changes over once: a reply to it that does
// not answer (another request's, or without the reply bit) would lose the
// batch while the session went on with the lanes out of date. The session
// ends instead, and is read anew when it is brought back.
TEST_F(EngineProjectTest, ABatchInAReplyThatDoesNotAnswerEndsTheSession)
{
    for (const sim::AFaultKind fault : {sim::AFaultKind::WrongOpcode, sim::AFaultKind::NoReplyBit}) {
        SCOPED_TRACE(sim::FaultName(fault));
        ASSERT_TRUE(link.Open());
        Queue({{SimRegion(0, 100, 10, 1), 1}});
        Arm(fault);
        engine.ReadRegionChanges();
        EXPECT_EQ(engine.Tracks().Track(0)->RegionCount(), 0u);
        EXPECT_FALSE(link.IsOpen()) << "the session went on without the batch";
    }
}

TEST_F(EngineProjectTest, ChangesForTracksBeyondTheTableAndUnknownKindsAreSkipped)
{
    recorder.Change([](sim::AState& s) { s.project.active = 0x1; });
    engine.State().ReadTrackState(&link);
    Queue({{SimRegion(24, 0, 10, 1), 1},
           {SimRegion(200, 0, 10, 2), 3},
           {SimRegion(0, 0, 10, 3), 9},
           {SimRegion(0, 0, 10, 4), 1},
           {SimRegion(1, 0, 10, 5), 1},
           {SimRegion(1, 0, 20, 5), 3},
           {SimRegion(1, 0, 10, 6), 2}});
    engine.ReadRegionChanges();
    EXPECT_EQ(engine.Overviews().regionCount.load(), 2);
    EXPECT_EQ(engine.Tracks().Track(0)->Region(0)->Shade(), kShadeNormal) << "track 0 is active";
    EXPECT_EQ(engine.Tracks().Track(1)->Region(0)->Shade(), kShadeDimmed);
    EXPECT_EQ(engine.Tracks().Track(1)->Region(0)->Length(), 20u);
}

TEST_F(EngineProjectTest, AnEmptyBatchRaisesNothing)
{
    engine.ReadRegionChanges();
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), 0u);
}

TEST(LocateLabels, FollowTheId)
{
    struct Case {
        uint32_t id;
        const char* label;
        LocateKind kind;
    };
    for (const Case c : {Case{1, "I", kLocateInOut}, Case{2, "O", kLocateInOut}, Case{5, "??", kLocateOther},
                         Case{255, "??", kLocateOther}, Case{256, "00", kLocateMemory},
                         Case{299, "43", kLocateMemory}, Case{355, "99", kLocateMemory}}) {
        EXPECT_EQ(LocateLabel(c.id), c.label) << c.id;
        EXPECT_EQ(LocateKindOf(c.id), c.kind) << c.id;
    }
}

// A recorder with the given locate points (id -> position), answering each
// ask with the first at or after it.
AAnsweringLink::Answer LocateAnswers(std::map<uint32_t, uint32_t> points)
{
    return [points](uint16_t opcode, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> body;
        if (opcode != 0x72)
            return std::vector<uint8_t>(64, 0);
        const auto it = points.lower_bound(Read32(payload, 0));
        Put32(body, it == points.end() ? 0 : it->first);
        Put32(body, it == points.end() ? 0 : it->second);
        const std::string name = it == points.end() ? "" : "P" + std::to_string(it->first);
        for (size_t i = 0; i < 32; ++i)
            body.push_back(i < name.size() ? uint8_t(name[i]) : 0);
        Put32(body, it == points.end() ? 0 : it->first);
        return body;
    };
}

std::vector<uint32_t> AskedIds(const AAnsweringLink& link)
{
    std::vector<uint32_t> ids;
    for (const auto& r : link.requests)
        if (r.opcode == 0x72)
            ids.push_back(Read32(r.payload, 0));
    return ids;
}

TEST(EngineLocatePoints, AreEnumeratedFromTheFoundIds)
{
    AAnsweringLink link(LocateAnswers({{1, 100}, {2, 200}, {259, 300}, {263, 400}}));
    AEngine engine(link, 16);
    engine.ReadLocatePoints();
    EXPECT_EQ(AskedIds(link), (std::vector<uint32_t>{1, 2, 3, 260, 264}));
    std::vector<ALocatePoint> points;
    engine.CopyLocatePoints(points);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[2].label, "03");
    EXPECT_EQ(points[2].kind, kLocateMemory);
    EXPECT_EQ(points[2].position, 300u);
    EXPECT_EQ(points[2].name, "P259");
    EXPECT_EQ(points[3].id, 263u);
    EXPECT_EQ(points[0].owner, &engine);
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), ChangeMask(ChangeLocatePoints));
}

TEST(EngineLocatePoints, EndAtTheLastIdAndOnAnswersThatWouldNotAdvance)
{
    struct Case {
        const char* label;
        std::map<uint32_t, uint32_t> points;
        std::vector<uint32_t> asked;
        size_t kept;
    };
    const Case cases[] = {
        {"last memory", {{355, 1}}, {1}, 1},
        {"beyond the memories", {{0x80000000u, 1}}, {1}, 1},
        {"no points", {}, {1}, 0},
        {"the fill pattern", {{0xCCCCCCCCu, 1}}, {1}, 0},
    };
    for (const Case& c : cases) {
        AAnsweringLink link(LocateAnswers(c.points));
        AEngine engine(link, 16);
        engine.ReadLocatePoints();
        EXPECT_EQ(AskedIds(link), c.asked) << c.label;
        std::vector<ALocatePoint> points;
        engine.CopyLocatePoints(points);
        EXPECT_EQ(points.size(), c.kept) << c.label;
    }
    // A recorder that keeps answering an id below the one asked for.
    AAnsweringLink link([](uint16_t, const std::vector<uint8_t>&) {
        std::vector<uint8_t> body(40, 0);
        Put32(body, 1);
        return body;
    });
    AEngine engine(link, 16);
    engine.ReadLocatePoints();
    EXPECT_EQ(AskedIds(link), (std::vector<uint32_t>{1, 2}));
    std::vector<ALocatePoint> points;
    engine.CopyLocatePoints(points);
    EXPECT_EQ(points.size(), 1u);
}

// One of the project reads, and what the model shows of it.
struct AProjectRead {
    const char* name;
    bool (*read)(ATestEngine& engine, ADeviceLink& link);
    std::string (*shown)(ATestEngine& engine);
};

const AProjectRead kProjectReads[] = {
    {"settings", [](ATestEngine& e, ADeviceLink& l) { return e.State().ReadSettings(&l); },
     [](ATestEngine& e) {
         return e.State().ProjectName() + " " + std::to_string(e.State().BitDepth()) + " " +
                std::to_string(e.State().InPoint()) + "-" + std::to_string(e.State().OutPoint());
     }},
    {"disk space", [](ATestEngine& e, ADeviceLink& l) { return e.State().ReadDiskSpace(&l); },
     [](ATestEngine& e) {
         return std::to_string(e.State().FreeSpaceBytes()) + " of " + std::to_string(e.State().DiskSizeBytes());
     }},
    {"track state", [](ATestEngine& e, ADeviceLink& l) { return e.State().ReadTrackState(&l); },
     [](ATestEngine& e) { return std::to_string(e.State().ActiveTracks()); }},
    {"tempo map", [](ATestEngine& e, ADeviceLink& l) { return e.State().ReadTempoMap(&l); },
     [](ATestEngine& e) {
         ALockGuard guard(e.State().Lock());
         const ATempoMap& map = e.State().TempoMap();
         return std::to_string(map.count) + " segments, the last at " +
                std::to_string(map.count > 0 ? map.segments[map.count - 1].tempo : 0);
     }},
    {"locate points", [](ATestEngine& e, ADeviceLink&) { return e.ReadLocatePoints(); },
     [](ATestEngine& e) {
         std::vector<ALocatePoint> points;
         e.CopyLocatePoints(points);
         std::string text;
         for (ALocatePoint& point : points)
             text += point.name + " ";
         return text;
     }},
    {"track names", [](ATestEngine& e, ADeviceLink&) { return e.ReadTrackNames(); },
     [](ATestEngine& e) { return e.State().NameOfTrack(0) + " " + e.State().NameOfTrack(23); }},
};

// A reply that does not answer (a failed exchange, which also ends the
// session, or a reply to another request, which does not) is no news of
// the project: what the model shows stays, and the read says to ask again.
// Applied, its zeros would empty the memories or the tempo map, or blank
// the project's name, until the recorder next changed them.
TEST_F(EngineProjectTest, AReadWhoseReplyDoesNotAnswerLeavesTheModelAsItWas)
{
    recorder.Change([](sim::AState& s) {
        s.data.trackNames[0] = "Kick";
        s.data.trackNames[23] = "Room";
        s.project.active = 0x00F0F0F0;
        s.data.memories[257] = {48000, "Verse"};
    });
    for (const AProjectRead& r : kProjectReads)
        for (const sim::AFaultKind fault : {sim::AFaultKind::Short, sim::AFaultKind::WrongOpcode}) {
            SCOPED_TRACE(std::string(r.name) + ", " + sim::FaultName(fault));
            ASSERT_TRUE(link.Open());
            ASSERT_TRUE(r.read(engine, link));
            const std::string shown = r.shown(engine);
            Arm(fault);
            EXPECT_FALSE(r.read(engine, link));
            EXPECT_EQ(r.shown(engine), shown);
            ASSERT_TRUE(link.Open());
            EXPECT_TRUE(r.read(engine, link));
            EXPECT_EQ(r.shown(engine), shown);
        }
}

// The update cycle asks again for a read whose reply did not answer, and
// only for that one.
TEST_F(EngineProjectTest, TheNextCycleAsksAgainForAReadThatDidNotAnswer)
{
    recorder.Change([](sim::AState& s) { s.updateFlags |= kUpdateTempoMap; });
    uint32_t flags = 0;
    ASSERT_TRUE(engine.PollStatus(flags));
    TakeRequests();
    Arm(sim::AFaultKind::WrongOpcode);
    engine.RunOneUpdateCycle();
    EXPECT_EQ(TakeOpcodes(), std::vector<uint16_t>{0x4C});
    engine.RunOneUpdateCycle();
    EXPECT_EQ(TakeOpcodes(), (std::vector<uint16_t>{0x4C, 0x4D, 0x4D}));
    engine.RunOneUpdateCycle();
    EXPECT_TRUE(TakeOpcodes().empty());
    ALockGuard guard(engine.State().Lock());
    EXPECT_EQ(engine.State().TempoMap().count, 2);
}

TEST_F(EngineProjectTest, PointsStoreThemselvesAndLocateThroughTheEngine)
{
    engine.ReadLocatePoints();
    std::vector<ALocatePoint> points;
    engine.CopyLocatePoints(points);
    ALocatePoint memory(256 + 42, 96000, "Outro", &engine);
    EXPECT_EQ(memory.Store(), 0u);
    EXPECT_EQ(recorder.State().data.memories.at(42).second, "Outro");
    EXPECT_EQ(memory.Locate(), 0u);
    EXPECT_EQ(recorder.State().transport.position, 96000u);
    ALocatePoint deleted(256 + 42, 0, "", &engine);
    deleted.Store();
    EXPECT_EQ(recorder.State().data.memories.count(42), 0u);
}

TEST_F(EngineProjectTest, TrackNamesLoseTrailingSpacesAndMapToTheirSlots)
{
    recorder.Change([](sim::AState& s) {
        s.data.trackNames[0] = "Kick   ";
        s.data.trackNames[1] = "      ";
        s.data.trackNames[2] = " Lead Vox ";
    });
    engine.ReadTrackNames();
    EXPECT_EQ(engine.Tracks().Track(0)->Name(), "Kick");
    EXPECT_EQ(engine.Tracks().Track(1)->Name(), "");
    EXPECT_EQ(engine.Tracks().Track(2)->Name(), " Lead Vox");
    EXPECT_EQ(engine.State().NameOfTrack(0), "Kick");
    EXPECT_EQ(engine.State().NameOfTrack(23), "Click");
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), ChangeMask(ChangeTrackNames));
}

TEST_F(EngineProjectTest, NamesNotAvailableYetStopTheReadAndRaiseNothing)
{
    TraceCapture trace;
    recorder.Change([](sim::AState& s) { s.data.behaviour.namesUnavailable = true; });
    engine.ReadTrackNames();
    EXPECT_TRUE(trace.Contains("************* Cannot get Qtrack names - come back later\n"));
    EXPECT_EQ(TakeOpcodes(), (std::vector<uint16_t>{0x7B}));
    EXPECT_EQ(engine.Tracks().Track(0)->Name(), "TRACK  0");
    EXPECT_EQ(engine.State().NameOfTrack(0), "");
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), 0u);
}

// Counts raises of bit 30: the hook clears the bit again, so that only a new
// raise calls it once more.
std::atomic<int> completions{0};
void CountCompletion(AEngine* engine, uint32_t)
{
    completions.fetch_add(1);
    engine->ClearChangeForAll(ChangeWavesComplete);
}

TEST(EngineOverviewSession, TheDemoProjectCompletesAtZoom2WithTheRecordersOwnPoints)
{
    sim::ARecorder recorder;
    ASimLink link(recorder);
    const size_t demoRegions = recorder.State().data.regions.size();
    {
        AEngine engine(link, 16);
        completions = 0;
        ASSERT_TRUE(engine.SetChangeHook(ChangeMask(ChangeWavesComplete), &CountCompletion, 0));
        // Zoom 2: 2^-8 pixels per sample.
        engine.State().SetWaveResolution(256);
        engine.State().SetWaveHalfSpan(400 * 256);
        engine.SetWaveformFetchEnabled(true);
        ASSERT_TRUE(engine.Start());
        // About 5 s on an idle machine; the bound only keeps a hang from
        // running forever (sanitizer builds on two cores take far longer).
        const auto deadline = std::chrono::steady_clock::now() + 100s;
        while (!(engine.Overviews().regionCount.load() == int32_t(demoRegions) && engine.Overviews().Complete() &&
                 engine.State().WaveProgress() == 1000) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(engine.Overviews().Complete()) << engine.Overviews().blocksReceived.load() << "/" << engine.Overviews().blocksWanted.load();
        ASSERT_EQ(engine.Overviews().regionCount.load(), int32_t(demoRegions));
        std::this_thread::sleep_for(100ms);  // a few more cycles: no second completion
        EXPECT_EQ(completions.load(), 1);

        const sim::AState s = recorder.State();
        uint32_t blocks = 0;
        for (const sim::ARegionData& r : s.data.regions)
            blocks += AWaveCache::BlockCount(r.length, 256);
        EXPECT_EQ(blocks, engine.Overviews().blocksWanted.load()) << "every wanted block is compared";
        std::string first;
        EXPECT_EQ(WrongBlocks(engine, s, 256, &first), 0u) << "first: " << first;
        engine.Stop();
        EXPECT_EQ(engine.Overviews().regionCount.load(), 0) << "the stop removed the regions";
        EXPECT_EQ(engine.Overviews().ring.Outstanding(), 0u);
    }
}

}  // namespace

namespace {

// The engine polled and cycled by hand over the demo project at zoom 2.
struct OverviewCycleTest : EngineProjectTest {
    void SetUp() override
    {
        EngineProjectTest::SetUp();
        recorder.Change([](sim::AState& s) {
            sim::AnnounceProject(s);
            s.data.behaviour.waveDelayMs = 0;
        });
        engine.State().SetWaveResolution(256);
        engine.SetWaveformFetchEnabled(true);
    }
    // Polls the status and runs one update cycle, `times` times.
    void Cycle(int times)
    {
        for (int i = 0; i < times; ++i) {
            uint32_t flags = 0;
            engine.PollStatus(flags);
            wait = engine.RunCycle(cycle);
        }
    }
    size_t OverviewRequests()
    {
        size_t n = 0;
        for (uint16_t op : TakeOpcodes())
            n += op == 0x54 ? 1 : 0;
        return n;
    }
    ATestEngine::AUpdateCycleState cycle;
    uint32_t wait = 0;
};

TEST_F(OverviewCycleTest, FetchesOnlyWhenIdleStoppedOrWindingAndFasterWhileItWorks)
{
    Cycle(8);  // the region changes, then a cycle without them
    ASSERT_EQ(engine.Overviews().regionCount.load(), int32_t(recorder.State().data.regions.size()));
    TakeRequests();
    struct Case {
        const char* label;
        char transport;
        bool busy;
        size_t requests;
    };
    for (const Case c : {Case{"playing", 'P', false, 0}, Case{"busy", 'X', true, 0}, Case{"winding", 'F', false, 1},
                         Case{"stopped", 'X', false, 1}}) {
        recorder.Change([&](sim::AState& s) {
            s.transport.state = c.transport;
            s.behaviour.busy = c.busy;
        });
        Cycle(2);
        EXPECT_EQ(OverviewRequests() > 0, c.requests > 0) << c.label;
        if (c.requests > 0) {
            EXPECT_EQ(wait, 40u) << c.label;
        }
    }
    recorder.Change([](sim::AState& s) { s.behaviour.busy = false; });
    Cycle(1);
}

// What one poll and one cycle sent: region reads, overview requests and
// answer fetches.
struct ACycleTraffic {
    size_t regionReads = 0, requests = 0, answers = 0;
};

TEST_F(OverviewCycleTest, TheFetchStartsOnePollAfterTheLastRegionBatchAndFillsTheRingEachCycle)
{
    auto traffic = [this] {
        ACycleTraffic t;
        for (uint16_t op : TakeOpcodes()) {
            t.regionReads += op == 0x50 ? 1 : 0;
            t.requests += op == 0x54 ? 1 : 0;
            t.answers += op == 0x55 ? 1 : 0;
        }
        return t;
    };
    TakeRequests();
    // The first cycle reads every batch back to back and does not fetch;
    // the next comes one poll period later, not at the 1000 ms time-out.
    Cycle(1);
    ACycleTraffic t = traffic();
    EXPECT_GT(t.regionReads, 1u) << "the demo project comes in several batches";
    EXPECT_EQ(t.requests, 0u) << "no fetch while region changes arrive";
    EXPECT_EQ(wait, 40u);
    const int32_t regions = engine.Overviews().regionCount.load();
    ASSERT_EQ(regions, int32_t(recorder.State().data.regions.size()));
    // The poll after the batches ends the pause: that cycle fetches (a flag
    // the recorder raised while they were read finds no change), and fills
    // the ring.
    Cycle(1);
    t = traffic();
    EXPECT_LE(t.regionReads, 1u);
    EXPECT_EQ(engine.Overviews().regionCount.load(), regions);
    EXPECT_EQ(t.requests, 6u);
    EXPECT_EQ(wait, 40u);
    // Every later cycle takes the six answers and asks for six more.
    for (int i = 0; i < 3; ++i) {
        Cycle(1);
        t = traffic();
        EXPECT_EQ(t.answers, 6u) << "cycle " << i;
        EXPECT_EQ(t.requests, 6u) << "cycle " << i;
    }
    EXPECT_EQ(engine.Overviews().blocksReceived.load(), 18u);
}

TEST_F(OverviewCycleTest, AnswersAnnouncedWhileTheFetchWasPausedAreStillFetched)
{
    // Answers that take long fill the ring.
    recorder.Change([](sim::AState& s) { s.data.behaviour.waveDelayMs = 60000; });
    Cycle(10);
    ASSERT_EQ(engine.Overviews().ring.Outstanding(), 6u) << "the ring is full";
    // The answers are ready, and the recorder says so while a host request
    // is served: that cycle must skip the fetch, and no later poll repeats
    // the flag (the recorder raises it when it takes requests, and the
    // ring leaves no room for one).
    recorder.Change([](sim::AState& s) {
        for (sim::AWaveAnswerData& answer : s.data.waves)
            answer.readyAt = std::chrono::steady_clock::now();
        s.data.behaviour.waveDelayMs = 0;
        s.updateFlags = 0x400;
    });
    engine.EnterBusy();
    Cycle(1);
    engine.LeaveBusy();
    const uint32_t received = engine.Overviews().blocksReceived.load();
    EXPECT_EQ(wait, 40u) << "paused with work left, the cycle comes back at the fetch's pace";
    Cycle(1);
    EXPECT_EQ(engine.Overviews().blocksReceived.load(), received + 6) << "the full ring was drained";
    EXPECT_EQ(engine.Overviews().ring.Outstanding(), 6u) << "and filled again";
}

TEST_F(OverviewCycleTest, SwitchingTheFetchOffDropsTheCachesAndAnUnloadedProjectTheRegions)
{
    Cycle(12);
    EXPECT_GT(engine.Overviews().cacheCount.load(), 0);
    EXPECT_GT(engine.State().WaveProgress(), 0u);
    engine.SetWaveformFetchEnabled(false);
    Cycle(1);
    EXPECT_EQ(engine.Overviews().cacheCount.load(), 0);
    EXPECT_GT(engine.Overviews().regionCount.load(), 0);

    recorder.Change([](sim::AState& s) { s.statusWord = 0; });
    engine.AddLinkModeFlags(0);  // the status word comes back with the mode flags
    Cycle(1);
    EXPECT_EQ(engine.Overviews().regionCount.load(), 0);
}

}  // namespace

namespace {

// The screen shows two blocks either side of the position on four tracks
// (five blocks each); two more tracks have nothing there. Every one of the
// twenty is asked for before any block off the screen.
TEST_F(OverviewCycleTest, TheBlocksTheScreenShowsAreAskedForFirstOnEveryTrack)
{
    constexpr uint32_t kBlock = 256 * 256;
    recorder.Change([](sim::AState& s) {
        s.data.regions.clear();
        for (uint8_t t = 0; t < 6; ++t) {
            s.data.regions.push_back(SimRegion(t, 0, 40 * kBlock, 1 + 2u * t));
            if (t < 4)
                s.data.regions.push_back(SimRegion(t, 100 * kBlock, 40 * kBlock, 2 + 2u * t));
        }
        sim::AnnounceProject(s);
        sim::Locate(s, 120 * kBlock + 1000);
    });
    engine.State().SetWaveHalfSpan(2 * kBlock);
    const uint64_t first = 118 * kBlock, end = 123 * kBlock;
    std::vector<uint64_t> asked;
    for (int i = 0; i < 12 && asked.size() < 30; ++i) {
        Cycle(1);
        for (const auto& e : TakeRequests()) {
            if (e.opcode != 0x54)
                continue;
            const auto at = e.fields.find("position=");
            asked.push_back(std::stoull(e.fields.substr(at + 9)));
        }
    }
    ASSERT_GE(asked.size(), 20u);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_TRUE(asked[i] >= first && asked[i] < end) << "request " << i << " at block " << asked[i] / kBlock;
}

}  // namespace

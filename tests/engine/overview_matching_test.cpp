// Overview answers name no request: they are matched to their blocks only
// by the order they were asked in. These sessions lose that order in every
// way a recorder can: a reconnect while it still holds prepared answers, a
// spoiled reply to a request or to an answer fetch, answers slower than the
// give-up, and two engines fetching in one process. Every block must end up
// with the recorder's own points for its place.

#include "engine.h"
#include "engine/overview_fixtures.h"
#include "project_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr uint32_t kResolution = 256;

struct OverviewMatching : ::testing::Test {
    void SetUp() override
    {
        UseSmallProject(recorder, 2);
        engine.State().SetWaveResolution(kResolution);
        engine.State().SetWaveHalfSpan(400 * kResolution);
        engine.SetWaveformFetchEnabled(true);
        // Kept short, so that the requests the recorder lost are given up
        // within the test's time.
        engine.Overviews().giveUpMs = 200;
    }
    void TearDown() override { engine.Stop(); }

    void ExpectEveryBlockItsOwn(uint32_t resolution = kResolution)
    {
        ASSERT_TRUE(FetchUntilComplete(engine, recorder))
            << engine.Overviews().blocksReceived.load() << "/" << engine.Overviews().blocksWanted.load();
        std::string first;
        EXPECT_EQ(WrongBlocks(engine, recorder.State(), resolution, &first), 0u) << "first: " << first;
    }

    sim::ARecorder recorder;
    ASpoilingSimLink link{recorder};
    AEngine engine{link, 16};
};

TEST_F(OverviewMatching, AReconnectWhileTheRecorderHoldsItsAnswersShiftsNoBlockAtAnyZoom)
{
    // Answers that take a while are still held when the link goes.
    recorder.Change([](sim::AState& s) { s.data.behaviour.waveDelayMs = 150; });
    ASSERT_TRUE(engine.Start());
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (recorder.State().data.waves.size() < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_GE(recorder.State().data.waves.size(), 4u) << "the recorder holds answers";
    ASSERT_TRUE(engine.Restart());
    ExpectEveryBlockItsOwn();

    // And the fetch at the next zoom is matched as well.
    engine.State().SetWaveResolution(2 * kResolution);
    ExpectEveryBlockItsOwn(2 * kResolution);
}

// A reply to another request (or without the reply bit) reads as zeros:
// "no answer ready" and "not taken", where the recorder may have handed an
// answer over or taken the request.
TEST_F(OverviewMatching, ASpoiledWaveformReplyShiftsNoBlock)
{
    struct Case {
        uint16_t opcode;
        sim::AFaultKind kind;
    };
    for (const Case c : {Case{kOpGetWaveformAnswer, sim::AFaultKind::WrongOpcode},
                         Case{kOpGetWaveformAnswer, sim::AFaultKind::NoReplyBit},
                         Case{kOpRequestWaveform, sim::AFaultKind::WrongOpcode}}) {
        SCOPED_TRACE(testing::Message() << "opcode " << c.opcode << " fault " << sim::FaultName(c.kind));
        engine.Stop();
        engine.Tracks().RemoveAllRegions();
        recorder.Change([](sim::AState& s) {
            s.data.waves.clear();
            s.data.behaviour.waveDelayMs = 0;
        });
        UseSmallProject(recorder, 2);
        // The third carries an answer: each is fetched a cycle after its request.
        link.SpoilReplyTo(c.opcode, 3, c.kind);
        ASSERT_TRUE(engine.Start());
        ExpectEveryBlockItsOwn();
        EXPECT_EQ(link.Spoiled(), 1u);
    }
}

TEST_F(OverviewMatching, AnswersSlowerThanTheGiveUpShiftNoBlock)
{
    engine.Overviews().giveUpMs = 60;
    recorder.Change([](sim::AState& s) { s.data.behaviour.waveDelayMs = 250; });
    ASSERT_TRUE(engine.Start());
    ExpectEveryBlockItsOwn();
    EXPECT_GT(engine.Overviews().GiveUpMs(60), 60u) << "the recorder's pace was learnt";
}

TEST(OverviewsPerEngine, TwoEnginesInOneProcessMatchTheirOwnRecordersAnswers)
{
    sim::ARecorder recorders[2];
    UseSmallProject(recorders[0], 0);
    UseSmallProject(recorders[1], 1);  // other tracks: other points for the same places
    ASimLink linkA(recorders[0]), linkB(recorders[1]);
    AEngine a(linkA, 16), b(linkB, 16);
    for (AEngine* engine : {&a, &b}) {
        engine->State().SetWaveResolution(kResolution);
        engine->SetWaveformFetchEnabled(true);
    }
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    EXPECT_TRUE(FetchUntilComplete(a, recorders[0]));
    EXPECT_TRUE(FetchUntilComplete(b, recorders[1]));
    std::string first;
    EXPECT_EQ(WrongBlocks(a, recorders[0].State(), kResolution, &first), 0u) << first;
    EXPECT_EQ(WrongBlocks(b, recorders[1].State(), kResolution, &first), 0u) << first;
    EXPECT_EQ(a.Overviews().regionCount.load(), 3);
    EXPECT_EQ(b.Overviews().regionCount.load(), 3);
    a.Stop();
    b.Stop();
}

}  // namespace

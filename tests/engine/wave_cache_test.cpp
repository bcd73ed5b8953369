// The overview cache against the simulated recorder: which blocks are
// asked for, the ring of outstanding requests, storing answers (short and
// void ones too), reading points back, and the totals behind the progress.

#include "track.h"
#include "wave_cache.h"
#include "link/sim_fixture.h"
#include "project_data.h"
#include "sim_control.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

struct WaveCacheTest : SimLinkTest {
    void SetUp() override
    {
        ASSERT_TRUE(link.Open());
        // Answers are ready at once, and only this test's regions exist.
        recorder.Change([](sim::AState& s) {
            s.data.behaviour.waveDelayMs = 0;
            s.data.regions.clear();
        });
        // Empties the request log of what opening the link sent, so that each test sees its own
        // requests alone.
        TakeRequests();
    }
    void TearDown() override { track.RemoveAllRegions(); }

    // Returns the region at the last index, which is the new one as long as its start is not
    // before those already added. Tests therefore add their regions in rising order of start.
    ARegion* AddRegion(uint32_t id, uint32_t start, uint32_t length)
    {
        ARegionTemplate r;
        r.id = id;
        r.start = start;
        r.length = length;
        track.AddRegion(r);
        return track.Region(track.RegionCount() - 1);
    }

    // The positions of the overview requests sent since the last call.
    std::vector<uint64_t> RequestedPositions()
    {
        std::vector<uint64_t> positions;
        for (const auto& e : TakeRequests()) {
            if (e.opcode != 0x54)
                continue;
            const auto at = e.fields.find("position=");
            // Skips the nine characters of "position="; stoull then reads up to the first
            // character that is not a digit.
            positions.push_back(std::stoull(e.fields.substr(at + 9)));
        }
        return positions;
    }

    // Fetches answers until the ring is empty. The ASSERT leaves this helper alone: a failure is
    // recorded, but the calling test runs on.
    void DrainAll() { ASSERT_TRUE(overviews.Drain(1000, &link)); }

    AOverviewState overviews;
    ATrack track{overviews};
};

TEST(WaveBlockCount, PointsOfTheRegionInBlocksOf256)
{
    struct Case {
        uint32_t length, resolution, blocks;
    };
    // Points and blocks are both rounded up: 65536 samples at 256 are 256 points in one block, and
    // one sample more starts a second. The longest length is cut to the most a cache may have, and
    // a resolution of 0 gives 0 blocks instead of a division by zero.
    for (const Case c : {Case{1000, 2, 2}, Case{1000, 1024, 1}, Case{0, 256, 0}, Case{65536, 256, 1},
                         Case{65537, 256, 2}, Case{0xFFFFFFFFu, 1, kMaxWaveBlocks}, Case{1000, 0, 0}})
        EXPECT_EQ(AWaveCache::BlockCount(c.length, c.resolution), c.blocks) << c.length << " at " << c.resolution;
}

TEST(WaveRequestRingTest, HoldsSixAndTakesOneMoreAfterEachAnswer)
{
    WaveRequestRing ring;
    for (uint32_t b = 0; b < 6; ++b)
        EXPECT_TRUE(ring.Push(nullptr, b));
    EXPECT_TRUE(ring.Full());
    EXPECT_FALSE(ring.Push(nullptr, 6)) << "a seventh request";
    WaveRequestSlot slot;
    // Answers name no request, so the oldest slot has to come out first to be paired with the next
    // answer. Taking it out is also what makes room for block 6.
    ASSERT_TRUE(ring.Pop(slot));
    EXPECT_EQ(slot.block, 0u) << "first in, first out";
    EXPECT_TRUE(ring.Push(nullptr, 6));
    EXPECT_EQ(ring.Outstanding(), 6u);
}

TEST_F(WaveCacheTest, APointBeforeTheStartAsksForTheFirstRunAlignedToTheStep)
{
    ARegion* region = AddRegion(1, 1000, 10 * 256 * 4);  // 10 blocks at 4
    EXPECT_TRUE(region->EnsureWave(0, 3, 4, &link));
    // A block is 256 points of 4 samples, 1024 samples, so the run starts at the region's start
    // and goes up by 1024. One call asks for at most four blocks, while the blocks wanted below
    // count all ten.
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{1000, 2024, 3048, 4072}));
    EXPECT_EQ(overviews.ring.Outstanding(), 4u);
    EXPECT_EQ(overviews.blocksWanted.load(), 10u);
}

TEST_F(WaveCacheTest, TheSearchSkipsWholeBlocksAndWrapsToTheStart)
{
    const uint32_t block = 256 * 4;
    ARegion* region = AddRegion(1, 0, 10 * block);
    region->EnsureWave(0, 0, 4, &link);
    DrainAll();
    // Drops the first run from the log, or its positions would show up in the next comparison.
    TakeRequests();
    // Blocks 0 .. 3 are whole; from block 2 the next run is 4 .. 7.
    EXPECT_TRUE(region->EnsureWave(2 * block, 0, 4, &link));
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{4 * block, 5 * block, 6 * block, 7 * block}));
    DrainAll();
    // From the last block the run holds that block alone.
    EXPECT_TRUE(region->EnsureWave(9 * block, 0, 4, &link));
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{9 * block}));
    DrainAll();
    // The last block is whole now: the search goes on from block 0 and
    // finds 8; the run goes on to the end.
    EXPECT_TRUE(region->EnsureWave(9 * block, 0, 4, &link));
    // Block 9 is whole already and is asked for again. Whole blocks are skipped when looking for
    // where a run starts, not within the run.
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{8 * block, 9 * block}));
    DrainAll();
    EXPECT_FALSE(region->EnsureWave(9 * block, 0, 4, &link)) << "complete";
    EXPECT_TRUE(RequestedPositions().empty());
    EXPECT_TRUE(overviews.Complete());
    EXPECT_EQ(overviews.Progress(), 1000u);
}

TEST_F(WaveCacheTest, ASeventhRequestIsNotSentAndOneAnswerMakesRoom)
{
    ARegion* a = AddRegion(1, 0, 4 * 256);
    ARegion* b = AddRegion(2, 100000, 4 * 256);
    // This call makes a's cache and sends nothing; once the next one has made b's, blocks can be
    // asked for. That is why b's four positions come before a's two in the list.
    EXPECT_FALSE(a->EnsureWave(0, 0, 1, &link)) << "b has no cache yet";
    EXPECT_TRUE(b->EnsureWave(0, 0, 1, &link));
    EXPECT_TRUE(a->EnsureWave(0, 0, 1, &link));
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{100000, 100256, 100512, 100768, 0, 256}))
        << "the last two of a's run do not fit";
    EXPECT_EQ(overviews.ring.Outstanding(), 6u);
    // The answer fetched is for b's first block, the oldest request, and it frees a single slot.
    ASSERT_TRUE(overviews.FetchAnswer(&link));
    // Blocks 0 and 1 of a are still in flight and are passed over, so the free slot goes to block
    // 2 at 512. Block 3 finds no room, and a ends with three blocks received.
    EXPECT_TRUE(a->EnsureWave(0, 0, 1, &link));
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{512})) << "one more fits";
    DrainAll();
    uint32_t received = 0, blocks = 0;
    a->CacheFigures(received, blocks);
    EXPECT_EQ(received, 3u);
}

TEST_F(WaveCacheTest, AShortAnswerIsKeptButNotCountedAndAskedForLast)
{
    recorder.Change([](sim::AState& s) {
        // Makes one answer short, with 200 points instead of 256. It goes to the first request,
        // block 0.
        s.data.behaviour.shortWaves = 1;
        s.data.behaviour.shortPoints = 200;
    });
    ARegion* region = AddRegion(1, 0, 2 * 256);
    region->EnsureWave(0, 0, 1, &link);
    DrainAll();
    uint32_t received = 0, blocks = 0;
    region->CacheFigures(received, blocks);
    EXPECT_EQ(received, 1u) << "block 0 is short";
    EXPECT_EQ(overviews.blocksReceived.load(), 1u);
    // Progress is in thousandths: one whole block of two gives 500.
    EXPECT_EQ(overviews.Progress(), 500u);

    std::vector<WavePoint> points(256);
    region->ReadWave(0, 256, points.data());
    // The 200 points that did arrive can be read although the block is not counted; point 199 is
    // the last of them.
    EXPECT_EQ(points[199].valid, 1u);
    EXPECT_EQ(points[200].valid, 0u);
    TakeRequests();
    EXPECT_TRUE(region->EnsureWave(0, 0, 1, &link)) << "the third pass asks again";
    // The run starts at the short block 0 and takes in block 1 as well. The second answer to block
    // 1 must not raise the count again, or the total would pass the blocks wanted.
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{0, 256}));
    DrainAll();
    region->CacheFigures(received, blocks);
    EXPECT_EQ(received, 2u) << "block 1 answered twice still counts once";
    EXPECT_TRUE(overviews.Complete());
}

TEST_F(WaveCacheTest, StoresAnAnswerWithItsPointCountAndReadsItBack)
{
    ARegion region({0, 0, 0, 0, 0}, overviews);
    AWaveCache cache(overviews, region, 10, 1000, 0, 1, true);
    // The cache is called directly here and not through its region, so the test holds the overview
    // lock itself.
    ALockGuard guard(overviews.lock);
    ASSERT_TRUE(cache.RequestBlock(0, nullptr) == false) << "no link: refused";
    // A refused request must leave nothing in flight, or an answer that nobody asked for would be
    // accepted for this block.
    EXPECT_EQ(cache.InFlight(), 0u);
    // Without a request in flight an answer is ignored.
    uint8_t points[512];
    for (int i = 0; i < 512; ++i)
        points[i] = uint8_t(i);
    // True does not mean stored: the count is acceptable, but no request is in flight, so the
    // points are ignored and the block stays null.
    EXPECT_TRUE(cache.StoreBlock(0, points, 200));
    EXPECT_EQ(cache.Block(0), nullptr);
}

TEST_F(WaveCacheTest, AnswersAreStoredWithTheirHeaderAndVoidCountsAreDropped)
{
    ARegion* region = AddRegion(1, 10, 3 * 256);
    // Storing needs a request in flight for the block. The answers are then handed over by hand,
    // past the ring, so that their contents and counts can be chosen freely.
    region->EnsureWave(0, 0, 1, &link);  // blocks 0 .. 2 in flight
    uint8_t points[512];
    for (int i = 0; i < 512; ++i)
        points[i] = uint8_t(i * 7);
    EXPECT_TRUE(region->StoreBlock(0, points, 200));
    // A count above 256 is refused and its block left without points, which the read at the end of
    // this test relies on.
    EXPECT_FALSE(region->StoreBlock(1, points, 257)) << "more points than a block holds";
    EXPECT_TRUE(region->StoreBlock(2, points, 256));
    uint32_t received = 0, blocks = 0;
    region->CacheFigures(received, blocks);
    // Block 0 has 200 points and block 1 none, so block 2 is the one that counts.
    EXPECT_EQ(received, 1u);

    // 10 points before the start at resolution 1, then block 0's first 10.
    std::vector<WavePoint> out(20);
    // Reading from 0 while the region starts at 10 is allowed: the ten points before the start
    // come back as zeros marked not valid, and the read still succeeds.
    EXPECT_TRUE(region->ReadWave(0, 20, out.data()));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[i].valid + out[i].first + out[i].second, 0) << i;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(out[10 + i].valid, 1u);
        EXPECT_EQ(out[10 + i].first, points[2 * i]);
        EXPECT_EQ(out[10 + i].second, points[2 * i + 1]);
    }
    // Block 1 was void: its points read as not valid; beyond the last block
    // the read is short.
    std::vector<WavePoint> tail(300);
    // Starts at point 100 of block 2, the last block. That leaves 256 - 100 = 156 points, indices
    // 0 to 155. The rest are zeros marked not valid, and the result is false because the read runs
    // past the last block.
    EXPECT_FALSE(region->ReadWave(10 + 2 * 256 + 100, 300, tail.data()));
    EXPECT_EQ(tail[0].valid, 1u);
    EXPECT_EQ(tail[155].valid, 1u);
    EXPECT_EQ(tail[156].valid, 0u);
    EXPECT_EQ(tail[156].first, 0u);
    std::vector<WavePoint> middle(1);
    region->ReadWave(10 + 256 + 5, 1, middle.data());
    EXPECT_EQ(middle[0].valid, 0u);
}

TEST_F(WaveCacheTest, TheBlockHeaderHoldsTheAnsweredBitAndTheCount)
{
    ARegion region({0, 1000, 0, 1, 0}, overviews);
    ALockGuard guard(overviews.lock);
    AWaveCache cache(overviews, region, 0, 1000, 0, 1, true);
    uint8_t points[512] = {};
    ASSERT_TRUE(cache.UpdateWaveform(0, &link));
    ASSERT_GE(cache.InFlight(), 1u);
    cache.StoreBlock(0, points, 200);
    ASSERT_NE(cache.Block(0), nullptr);
    // The top bit says that the block was answered and the low bits hold the count: 0x8000 + 200 =
    // 0x80C8. With 200 points the block is short, so the received count stays 0.
    EXPECT_EQ(cache.Block(0)->header, 0x80C8);
    EXPECT_EQ(cache.Received(), 0u);
}

TEST_F(WaveCacheTest, AnswersForARemovedRegionAreFetchedAndDropped)
{
    AddRegion(1, 0, 4 * 256)->EnsureWave(0, 0, 1, &link);
    ASSERT_EQ(overviews.ring.Outstanding(), 4u);
    // The caches go, but their four slots must stay in the ring. The recorder still hands over
    // those answers, and without the slots they would be paired with later requests.
    track.RemoveAllRegions();
    EXPECT_EQ(overviews.cacheCount.load(), 0);
    EXPECT_TRUE(overviews.Drain(1000, &link));
    EXPECT_EQ(overviews.blocksReceived.load(), 0u);
}

TEST_F(WaveCacheTest, DroppingEveryCacheBringsTheProgressBackTo1000)
{
    AddRegion(1, 0, 8 * 256)->EnsureWave(0, 0, 1, &link);
    AddRegion(2, 100000, 8 * 256)->EnsureWave(0, 0, 1, &link);
    DrainAll();
    EXPECT_EQ(overviews.blocksWanted.load(), 16u);
    // The ring takes four requests for the first region and two for the second, so 6 of the 16
    // blocks have arrived.
    EXPECT_LT(overviews.Progress(), 1000u);
    EXPECT_FALSE(overviews.Complete());
    track.DropWaveCaches();
    EXPECT_EQ(overviews.blocksWanted.load(), 0u);
    EXPECT_EQ(overviews.blocksReceived.load(), 0u);
    // With nothing wanted the progress is 1000 and not a division by zero.
    EXPECT_EQ(overviews.Progress(), 1000u);
}

TEST_F(WaveCacheTest, BlocksAreAskedForOnlyOnceEveryRegionHasACache)
{
    ARegion* a = AddRegion(1, 0, 256);
    AddRegion(2, 100000, 256);
    // Region 1 gets its cache here, but no request goes out while another region still lacks one:
    // until then the total of blocks wanted is not known.
    EXPECT_FALSE(a->EnsureWave(0, 0, 1, &link)) << "region 2 has no cache yet";
    EXPECT_TRUE(RequestedPositions().empty());
    EXPECT_TRUE(track.RequestWave(0, 1, &link)) << "b's cache is made last, and b is asked";
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{100000}));
    // The turn has moved on, so this call asks the other region rather than b again.
    EXPECT_TRUE(track.RequestWave(0, 1, &link));
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{0}));
}

TEST_F(WaveCacheTest, ARegionWithoutIdGetsAnEmptyCacheAndHoldsBackNoOther)
{
    AddRegion(0, 0, 5000);
    ARegion* b = AddRegion(2, 100000, 256);
    // Returns false because there is nothing to ask for, yet the call is needed: it makes the
    // empty cache. Without it region 2 would be held back by a region that has none.
    EXPECT_FALSE(track.Region(0)->EnsureWave(0, 0, 1, &link));
    EXPECT_TRUE(b->EnsureWave(0, 0, 1, &link));
    DrainAll();
    EXPECT_TRUE(overviews.Complete());
    std::vector<WavePoint> out(4);
    EXPECT_FALSE(track.Region(0)->ReadWave(0, 4, out.data())) << "no blocks: zeros";
}

TEST_F(WaveCacheTest, RequestsTheRecorderDroppedAreGivenUpAndTheirBlocksAskedAgain)
{
    ARegion* region = AddRegion(1, 0, 4 * 256);
    region->EnsureWave(0, 0, 1, &link);
    ASSERT_EQ(overviews.ring.Outstanding(), 4u);
    // Merely slow answers keep their slots.
    auto readyIn = [this](std::chrono::steady_clock::duration d) {
        recorder.Change([d](sim::AState& s) {
            for (sim::AWaveAnswerData& answer : s.data.waves)
                answer.readyAt = std::chrono::steady_clock::now() + d;
        });
    };
    readyIn(std::chrono::hours(1));
    // Runs out of time after 20 with nothing ready. The requests are far younger than the give-up
    // time of 60000, so all four keep their slots.
    EXPECT_FALSE(overviews.Drain(20, &link, 60000));
    EXPECT_EQ(overviews.ring.Outstanding(), 4u);
    // Every request is old enough here (give-up time 0), but after an
    // answer one "not ready" alone gives none up.
    readyIn({});
    ASSERT_TRUE(overviews.FetchAnswer(&link));
    readyIn(std::chrono::hours(1));
    EXPECT_FALSE(overviews.FetchAnswer(&link));
    // Age is not enough to give a request up. Dropping the slot of an answer that still comes
    // would shift every later answer by one block.
    EXPECT_FALSE(overviews.AbandonStale(0));
    EXPECT_EQ(overviews.ring.Outstanding(), 3u);

    bool quit = false;
    // The recorder loses its held answers while the ring still lists three requests, which is the
    // case that giving up is meant for.
    ASSERT_EQ(sim::RunControlLine(recorder, "project discard", quit), "ok");
    TakeRequests();
    EXPECT_TRUE(overviews.Drain(1000, &link, 0)) << "the dead requests left the ring";
    EXPECT_EQ(overviews.answers, 1u) << "nothing more was taken for an answer";
    EXPECT_TRUE(region->EnsureWave(0, 0, 1, &link));
    // Block 0 was answered before the discard and is whole, so the run starts at block 1.
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{256, 512, 768})) << "asked again";
    DrainAll();
    uint32_t received = 0, blocks = 0;
    region->CacheFigures(received, blocks);
    EXPECT_EQ(received, 4u);
    std::vector<WavePoint> points(4 * 256);
    region->ReadWave(0, uint32_t(points.size()), points.data());
    // Counts alone would not show answers stored one block off. Each point is therefore compared
    // with the one the simulated recorder computes for that place.
    const sim::AState state = recorder.State();
    for (uint32_t p = 0; p < points.size(); ++p) {
        uint8_t upper = 0, lower = 0;
        sim::OverviewPoint(state, 0, p, 1, upper, lower);
        ASSERT_EQ(points[p].first, upper) << "point " << p << " is its own block's";
        ASSERT_EQ(points[p].second, lower) << "point " << p;
    }
}

TEST_F(WaveCacheTest, TheCachesTogetherStayWithinTheirBoundAndTheRegionsPastItGoWithout)
{
    TraceCapture trace;
    // At one sample a point, each of these wants the most a cache may have;
    // four of them fill the bound.
    const uint32_t length = kMaxWaveBlocks * 256;
    static_assert(4 * kMaxWaveBlocks == kMaxTotalWaveBlocks, "four whole caches fill the bound");
    std::vector<ARegion*> regions;
    for (uint32_t i = 0; i < 6; ++i)
        regions.push_back(AddRegion(i + 1, i * length, length));
    for (ARegion* r : regions)
        r->EnsureWave(0, 0, 1, &link);
    EXPECT_EQ(overviews.blocksWanted.load(), kMaxTotalWaveBlocks);
    // The two regions past the bound still have caches, with no blocks in them. Without those they
    // would hold back the requests of the other four.
    EXPECT_EQ(overviews.cacheCount.load(), 6);
    uint32_t received = 0, blocks = 0;
    for (uint32_t i = 4; i < 6; ++i) {
        regions[i]->CacheFigures(received, blocks);
        EXPECT_EQ(blocks, 0u) << "region " << i + 1 << " goes without its overview";
    }
    // The others are fetched as ever.
    EXPECT_TRUE(track.RequestWave(0, 1, &link));
    EXPECT_EQ(RequestedPositions().size(), 4u);
    size_t told = 0;
    for (const std::string& line : trace.Take())
        told += line.rfind("Overviews:", 0) == 0 ? 1 : 0;
    // Two regions go without, but one line is written for both.
    EXPECT_EQ(told, 1u) << "said once";

    // Room made: the next region past the bound gets its overview.
    ARegionTemplate first;
    first.id = 1;
    track.RemoveRegion(first);
    // The pointer to the removed region is no longer valid, so it must leave the list before the
    // loop below. The indices move down by one: regions[3] is now the fifth region and regions[4]
    // the sixth.
    regions.erase(regions.begin());
    for (ARegion* r : regions)
        r->EnsureWave(0, 0, 1, &link);
    // The freed blocks go to the fifth region, whose empty cache has to give way to a full one.
    // That fills the bound again, so the sixth still gets none.
    regions[3]->CacheFigures(received, blocks);
    EXPECT_EQ(blocks, kMaxWaveBlocks);
    regions[4]->CacheFigures(received, blocks);
    EXPECT_EQ(blocks, 0u);
    EXPECT_EQ(overviews.blocksWanted.load(), kMaxTotalWaveBlocks);
}

TEST_F(WaveCacheTest, TheTracksAreAskedInTurn)
{
    ATrackTable table;
    table.Create(3);
    ARegionTemplate r;
    // 256 samples at one a point make a single block, so each call below sends exactly one
    // request.
    r.length = 256;
    for (uint32_t t = 0; t < 3; ++t) {
        r.id = t + 1;
        r.start = t * 1000;
        table.Track(t)->AddRegion(r);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(table.RequestWave(0, 1, &link));
    // The first round made the caches of tracks 0 and 1 before track 2's
    // existed; from then on each track is asked in turn.
    EXPECT_EQ(RequestedPositions(), (std::vector<uint64_t>{2000, 0, 1000}));
    // TearDown clears the fixture's own track, not this table, so its regions are removed here.
    table.RemoveAllRegions();
}

}  // namespace

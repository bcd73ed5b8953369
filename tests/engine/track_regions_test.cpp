// Regions on a track: their order, updates, lookups, and the count of its
// table's regions that the overview fetch compares with its caches.

#include "engine/engine_fixtures.h"
#include "track.h"
#include "wave_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The offset follows from the id, so a test can tell whose data a region holds: id 1 gives offset
// 10.
ARegionTemplate Region(uint32_t id, uint32_t start, uint32_t length)
{
    ARegionTemplate r;
    r.id = id;
    r.start = start;
    r.length = length;
    r.offset = id * 10;
    return r;
}


struct TrackRegions : ::testing::Test {
    // Declared before the track, which keeps a reference to it and counts its regions there; it
    // must outlive the track.
    AOverviewState overviews;
    ATrack track{overviews};
};

TEST_F(TrackRegions, InsertsSortedByStartAndAnEqualStartAfterTheFirst)
{
    EXPECT_TRUE(track.AddRegion(Region(3, 300, 10)));
    EXPECT_TRUE(track.AddRegion(Region(1, 100, 10)));
    EXPECT_TRUE(track.AddRegion(Region(2, 200, 10)));
    EXPECT_TRUE(track.AddRegion(Region(4, 200, 5)));
    EXPECT_EQ(RegionIds(track), (std::vector<uint32_t>{1, 2, 4, 3}));
    EXPECT_EQ(overviews.regionCount.load(), 4);

    // The id alone decides. A start of 50 is free, but id 2 is taken, so nothing is added and the
    // order stays.
    EXPECT_FALSE(track.AddRegion(Region(2, 50, 1))) << "the id exists";
    EXPECT_EQ(RegionIds(track), (std::vector<uint32_t>{1, 2, 4, 3}));
    EXPECT_FALSE(track.RemoveRegion(Region(9, 0, 0)));
    // Removal also goes by id: the start and length given here do not match the region that is
    // removed.
    EXPECT_TRUE(track.RemoveRegion(Region(2, 0, 0)));
    EXPECT_EQ(RegionIds(track), (std::vector<uint32_t>{1, 4, 3}));

    track.RemoveAllRegions();
    EXPECT_EQ(track.RegionCount(), 0u);
    EXPECT_EQ(overviews.regionCount.load(), 0);
}

TEST_F(TrackRegions, AnUpdateKeepingTheStartStaysInPlaceAndDropsTheOverview)
{
    track.AddRegion(Region(1, 100, 1000));
    track.AddRegion(Region(2, 5000, 1000));
    ARegion* region = track.Region(0);
    // No link: the request is refused, but the cache is made.
    region->EnsureWave(0, 0, 4, nullptr);
    ASSERT_TRUE(region->HasCacheFor(4));

    // The start is unchanged, so the region object stays and pointers to it remain good. Its cache
    // was sized for the old length of 1000 and has to go, and the shared cache count goes down
    // with it.
    EXPECT_TRUE(track.UpdateRegion(Region(1, 100, 2000)));
    EXPECT_EQ(RegionIds(track), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(track.Region(0), region) << "updated in place";
    EXPECT_EQ(region->Length(), 2000u);
    EXPECT_EQ(region->Offset(), 10u);
    EXPECT_FALSE(region->HasCacheFor(4));
    EXPECT_EQ(overviews.cacheCount.load(), 0);
}

TEST_F(TrackRegions, AnUpdateMovingTheStartResortsAndAnUnknownIdAdds)
{
    track.AddRegion(Region(1, 100, 10));
    track.AddRegion(Region(2, 200, 10));
    track.SetShade(kShadeDimmed);
    // Moving from 100 to 300 passes region 2, so the two swap places. The checks look the region
    // up again by index rather than through a pointer from before the move.
    EXPECT_TRUE(track.UpdateRegion(Region(1, 300, 10)));
    EXPECT_EQ(RegionIds(track), (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(track.Region(1)->Start(), 300u);
    EXPECT_EQ(track.Region(1)->Shade(), kShadeDimmed) << "a moved region keeps its shade";
    EXPECT_TRUE(track.UpdateRegion(Region(3, 150, 10)));
    EXPECT_EQ(RegionIds(track), (std::vector<uint32_t>{3, 2, 1}));
}

TEST_F(TrackRegions, FindRegionAtCoversFirstToLastSample)
{
    EXPECT_EQ(track.FindRegionAt(0), -1) << "empty track";
    track.AddRegion(Region(1, 100, 50));   // 100 .. 149
    track.AddRegion(Region(2, 200, 10));   // 200 .. 209
    track.AddRegion(Region(3, 210, 5));    // 210 .. 214, right after
    struct Case {
        uint32_t position;
        int32_t index;
    };
    // The end is exclusive: 100 + 50 = 150 is already outside. Where two regions touch, 209
    // belongs to the second and 210 to the third.
    for (const Case c : {Case{99, -1}, Case{100, 0}, Case{149, 0}, Case{150, -1}, Case{199, -1}, Case{209, 1},
                         Case{210, 2}, Case{214, 2}, Case{215, -1}, Case{0xFFFFFFFFu, -1}})
        EXPECT_EQ(track.FindRegionAt(c.position), c.index) << "position " << c.position;
}

TEST_F(TrackRegions, AnEmptyRegionAndOneReachingPastTheRangeAreFoundSoundly)
{
    // A length of 0 covers no sample, not even the one at its start.
    track.AddRegion(Region(1, 0, 0));
    EXPECT_EQ(track.FindRegionAt(0), -1);
    // Start plus length is 0x100000100, which wraps to 0x100 in 32 bits. A lookup that compared
    // the position with that wrapped end would miss this region; the distance from the start,
    // 0xFF, is below the length 0x200.
    track.AddRegion(Region(2, 0xFFFFFF00u, 0x200));
    EXPECT_EQ(track.FindRegionAt(0xFFFFFFFFu), 1);
}

TEST(TrackTable, NumbersNamesAndRoundRobinOverAnEmptyTable)
{
    ATrackTable table;
    // With no tracks there is no turn to give, so the answer must be false before any track is
    // picked. The same holds below when the tracks exist but have no regions.
    EXPECT_FALSE(table.RequestWave(0, 256, nullptr)) << "no tracks yet";
    EXPECT_FALSE(table.Create(0));
    ASSERT_TRUE(table.Create(24));
    EXPECT_FALSE(table.Create(24)) << "tracks exist";
    EXPECT_EQ(table.Track(7)->Name(), "TRACK  7");
    EXPECT_EQ(table.Track(23)->Number(), 23u);
    EXPECT_EQ(table.Track(24), nullptr);
    EXPECT_FALSE(table.RequestWave(0, 256, nullptr)) << "no regions";
}

}  // namespace

#include "lane_layout.h"
#include "lane_selection.h"

#include <gtest/gtest.h>

namespace {

// A strip at one pixel per 100 samples, from sample 10000 at column 50.
AStripScale Strip()
{
    return AStripScale{10000, 10000 + 100 * 1000, 50, 1.0 / 100};
}

}  // namespace

TEST(LaneLayout, RegionBoxesShowOnlyTheEdgesInsideTheStrip)
{
    const AStripScale strip = Strip();
    ARegionBox box;
    // Starts before the strip, ends inside it: no left edge, a right edge.
    ASSERT_TRUE(LayOutRegion(strip, 24, 48, 5000, 20000, 0, {}, box));
    // The region ends at 5000 + 20000 = 25000, 150 columns into the strip. The block leaves one
    // row free at the top and bottom of the lane.
    EXPECT_EQ(box.block, (ALaneRect{50, 25, 50 + 150, 47}));
    EXPECT_FALSE(box.leftEdge);
    EXPECT_TRUE(box.rightEdge);
    EXPECT_EQ(box.fill, 0xD26E3Cu);
    // One more row in at top and bottom, but a column in only on the right, where there is an
    // edge.
    EXPECT_EQ(box.wave, (ALaneRect{50, 26, 199, 46}));
    EXPECT_EQ(box.waveFrom, 10000);
    // Inside: both edges; the wave box one pixel in from each.
    ASSERT_TRUE(LayOutRegion(strip, 24, 48, 20000, 1000, 2, {}, box));
    EXPECT_TRUE(box.leftEdge && box.rightEdge);
    EXPECT_EQ(box.block, (ALaneRect{150, 25, 160, 47}));
    EXPECT_EQ(box.wave, (ALaneRect{151, 26, 159, 46}));
    EXPECT_EQ(box.fill, 0xC0C0C0u);
    // Empty and outside regions have no box.
    EXPECT_FALSE(LayOutRegion(strip, 24, 48, 20000, 0, 0, {}, box));
    // Ends exactly at the strip's first sample; ends are exclusive, so nothing of it is inside.
    EXPECT_FALSE(LayOutRegion(strip, 24, 48, 0, 10000, 0, {}, box));
    EXPECT_FALSE(LayOutRegion(strip, 24, 48, 110001, 10, 0, {}, box));
}

TEST(LaneLayout, ShadesAndTheInOutPartOfASelectedTrack)
{
    EXPECT_EQ(ShadeColour(1), 0x1414FFu);
    EXPECT_EQ(ShadeColour(3), 0x279A38u);
    EXPECT_EQ(ShadeColour(9), 0xF06432u);
    EXPECT_EQ(WavePenColour(2), 0x969696u);
    EXPECT_EQ(WavePenColour(0), 0x464646u);

    const AStripScale strip = Strip();
    ARegionBox box;
    ASSERT_TRUE(LayOutRegion(strip, 0, 24, 10000, 50000, 0, ALaneMarks{20000, 30000, true, true}, box));
    // Out falls at column 250 and the exclusive right side is 251, so Out's own column is
    // included, unlike in the band of LayOutInOut.
    EXPECT_EQ(box.selected, (ALaneRect{150, 1, 251, 23}));
    EXPECT_EQ(box.selectedFill, kInOutGreen);
    ASSERT_TRUE(LayOutRegion(strip, 0, 24, 10000, 50000, 0, ALaneMarks{20000, 30000, true, false}, box));
    EXPECT_EQ(box.selectedFill, kInOutPale);
    // Not selected, or In not before Out: no In-Out part.
    ASSERT_TRUE(LayOutRegion(strip, 0, 24, 10000, 50000, 0, ALaneMarks{20000, 30000, false, true}, box));
    EXPECT_TRUE(box.selected.Empty());
    ASSERT_TRUE(LayOutRegion(strip, 0, 24, 10000, 50000, 0, ALaneMarks{30000, 20000, true, true}, box));
    EXPECT_TRUE(box.selected.Empty());
}

TEST(LaneLayout, InOutBandOnlyWhenInIsBeforeOutButFlagsWhereverTheyLie)
{
    const AStripScale strip{10000, 110000, 0, 1.0 / 100};
    const ALaneRect row{0, 300, 3072, 320};
    AInOutMarks marks = LayOutInOut(strip, 1000, 20000, 30000, row);
    EXPECT_TRUE(marks.band);
    EXPECT_EQ(marks.bandRect, (ALaneRect{100, 301, 200, 319}));
    EXPECT_TRUE(marks.inShown && marks.outShown);
    EXPECT_EQ(marks.inColumn, 100);
    EXPECT_EQ(marks.outColumn, 200);
    marks = LayOutInOut(strip, 1000, 30000, 20000, row);
    EXPECT_FALSE(marks.band);
    EXPECT_TRUE(marks.inShown && marks.outShown);
    // The marks are not sorted: In is now the later one and keeps its own column.
    EXPECT_EQ(marks.inColumn, 200);
    // Out beyond the strip: the band runs to its edge, no Out flag.
    marks = LayOutInOut(strip, 1000, 20000, 500000, row);
    // Out would fall at column 4900 and is cut to the strip's 1000.
    EXPECT_EQ(marks.bandRect.right, 1000);
    EXPECT_FALSE(marks.outShown);
}

TEST(LaneLayout, MemoriesWithALabelInTheStrip)
{
    // Only the first is listed: the second has an empty label, the third has 1 where the others
    // have 2, and the fourth would be at column 4950.
    const std::vector<AMarkPoint> points = {
        {20000, 2, "00", "Intro"}, {30000, 2, "", "hidden"}, {40000, 1, "I", "In"}, {500000, 2, "03", "far"}};
    const std::vector<AMemoryMark> marks = LayOutMemories(Strip(), points, 0);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].column, 150);
    EXPECT_EQ(marks[0].label, "[00] Intro");
}

TEST(LaneLayout, MemoriesBesideTheStripWithinReachDrawTheirLabelIntoIt)
{
    // The strip spans columns 50 .. 1050 (samples 10000 .. 110000).
    const std::vector<AMarkPoint> points = {{9000, 2, "01", "just before"},
                                            {4000, 2, "02", "too far before"},
                                            {111000, 2, "03", "just after"},
                                            {116000, 2, "04", "too far after"}};
    std::vector<int32_t> columns;
    for (const AMemoryMark& mark : LayOutMemories(Strip(), points, 50))
        columns.push_back(mark.column);
    // 9000 is 10 columns before the strip and 111000 is 10 after it; the other two are 60 away,
    // beyond the reach of 50.
    EXPECT_EQ(columns, (std::vector<int32_t>{40, 1060}));
    EXPECT_TRUE(LayOutMemories(Strip(), points, 0).empty());
}

// At 1/8 column a sample, labels 60 columns wide centred on their marks:
// a label that would begin inside the last one drawn is left out (its mark
// stays), whatever order the recorder lists them in, and every strip
// decides the same for the same mark.
TEST(LaneLayout, MemoryLabelsThatWouldOverwriteTheLastOneDrawnAreLeftOut)
{
    const auto mark = [](uint32_t position, const char* label) {
        AMarkPoint p{position, 2, label, "n"};
        p.labelWidth = 60;
        return p;
    };
    // Columns 200, 230 (inside 170..230), 260 (starts at 230: touches the
    // first, drawn), 280 (inside 230..290), 400.
    const std::vector<AMarkPoint> points = {mark(3200, "05"), mark(1600, "01"), mark(2080, "03"), mark(1840, "02"),
                                            mark(2240, "04")};
    const AStripScale whole{0, 10000, 0, 0.125};
    std::vector<std::string> labels;
    std::vector<int32_t> columns;
    for (const AMemoryMark& m : LayOutMemories(whole, points, 0)) {
        labels.push_back(m.label);
        columns.push_back(m.column);
    }
    EXPECT_EQ(columns, (std::vector<int32_t>{200, 230, 260, 280, 400}));
    EXPECT_EQ(labels, (std::vector<std::string>{"[01] n", "", "[03] n", "", "[05] n"}));
    // A strip that begins after the first mark still leaves out the second.
    const AStripScale later{2000, 10000, 250, 0.125};
    std::vector<std::string> laterLabels;
    for (const AMemoryMark& m : LayOutMemories(later, points, 0))
        laterLabels.push_back(m.label);
    EXPECT_EQ(laterLabels, (std::vector<std::string>{"[03] n", "", "[05] n"}));
}

TEST(LaneLayout, WaveRowsAtGainOneAndHigher)
{
    AWaveRows rows;
    // True on the first call and after a change of gain, false when the same height and gain come
    // again.
    EXPECT_TRUE(UpdateWaveRows(rows, 24, 1));
    EXPECT_EQ(rows.row[255], 0);
    EXPECT_EQ(rows.row[128], 10);
    EXPECT_EQ(rows.row[1], 19);
    EXPECT_FALSE(UpdateWaveRows(rows, 24, 1));
    EXPECT_TRUE(UpdateWaveRows(rows, 24, 4));
    // Gain multiplies the distance from the middle level 128, which itself stays put. 160 is 32
    // above, and 32 * 4 = 128 passes the top; 96 does the same downwards.
    EXPECT_EQ(rows.row[128], 10);
    EXPECT_EQ(rows.row[160], 0);  // clamped to the box
    EXPECT_EQ(rows.row[96], 19);
}

TEST(LaneLayout, WaveLinesPerColumnOrJoinedAtOneSamplePerPixel)
{
    AWaveRows rows;
    UpdateWaveRows(rows, 24, 1);
    // Each entry says whether the column has data, then its highest and lowest level.
    const AWaveColumn columns[4] = {{true, 255, 1}, {false, 0, 0}, {true, 128, 128}, {true, 255, 255}};
    std::vector<AWaveLine> lines;
    WaveLines(columns, 4, 10, 100, false, rows, lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].x0, 10);
    EXPECT_EQ(lines[0].y0, 100);
    EXPECT_EQ(lines[0].y1, 120);  // one past row 19
    EXPECT_EQ(lines[1].x0, 12);
    lines.clear();
    WaveLines(columns, 4, 10, 100, true, rows, lines);
    ASSERT_EQ(lines.size(), 1u);  // the absent column breaks the line
    EXPECT_EQ(lines[0].x0, 12);
    // Level 128 is row 10 below the top at 100. The first column has no neighbour with data, so it
    // gives no joined line.
    EXPECT_EQ(lines[0].y0, 110);
    EXPECT_EQ(lines[0].x1, 13);
    EXPECT_EQ(lines[0].y1, 100);
}

namespace {

// 24 lanes of 13 rows from y 0; track 2 has a region [48000, 96000).
ALaneRows Rows()
{
    return ALaneRows{0, 13, 24, 0};
}

// The end is exclusive, and start and length are written only when the result is true.
bool RegionAt(int32_t track, uint32_t position, uint32_t& start, uint32_t& length)
{
    if (track != 2 || position < 48000 || position >= 96000)
        return false;
    start = 48000;
    length = 48000;
    return true;
}

}  // namespace

TEST(LaneSelection, APressAndReleaseThreePixelsApartSelectsTheRegionFiveSelectTheRange)
{
    const double pps = 1.0 / 256;
    ASelectionResult r = ResolveSelection(Rows(), 30, 60000, 33, 60000 + 3 * 256, pps, 1000, 2000, RegionAt);
    // Rows 30 and 33 are both in lane 2 (26 .. 38), and 768 samples are three columns, so In and
    // Out come from the region and not from the pointer.
    EXPECT_TRUE(r.click);
    // A bit mask: bit n stands for track n.
    EXPECT_EQ(r.tracks, 1u << 2);
    EXPECT_EQ(r.in, 48000u);
    EXPECT_EQ(r.out, 96000u);
    r = ResolveSelection(Rows(), 30, 60000, 30, 60000 + 5 * 256, pps, 1000, 2000, RegionAt);
    EXPECT_FALSE(r.click);
    EXPECT_EQ(r.in, 60000u);
    EXPECT_EQ(r.out, 60000u + 5 * 256);
    EXPECT_EQ(r.tracks, 1u << 2);
}

TEST(LaneSelection, DraggingUpOverThreeLanesGivesTheirTracksAndInBeforeOut)
{
    // Row 33 is in lane 2 and row 6 in lane 0. The press has the later position, so the two are
    // swapped.
    const ASelectionResult r = ResolveSelection(Rows(), 3 * 13 - 6, 90000, 6, 30000, 1.0 / 256, 0, 0, RegionAt);
    EXPECT_FALSE(r.click);
    EXPECT_EQ(r.tracks, 0b111u);
    EXPECT_EQ(r.in, 30000u);
    EXPECT_EQ(r.out, 90000u);
}

TEST(LaneSelection, ClicksOnEmptySpaceAndBelowTheLastLane)
{
    // Empty lane space: the track with the current In and Out.
    ASelectionResult r = ResolveSelection(Rows(), 5 * 13 + 2, 60000, 5 * 13 + 2, 60000, 1.0 / 256, 1000, 2000, RegionAt);
    EXPECT_TRUE(r.click);
    EXPECT_EQ(r.tracks, 1u << 5);
    EXPECT_EQ(r.in, 1000u);
    EXPECT_EQ(r.out, 2000u);
    // Below the last lane: no track, In and Out as they were.
    r = ResolveSelection(Rows(), 24 * 13 + 1, 60000, 24 * 13 + 1, 60000, 1.0 / 256, 1000, 2000, RegionAt);
    EXPECT_TRUE(r.click);
    // The lanes fill rows 0 .. 311, and the click is at row 313.
    EXPECT_EQ(r.tracks, 0u);
    EXPECT_EQ(r.in, 1000u);
}

TEST(LaneSelection, TheBandIsClampedToTheLanesAndDrawsOnlyTheEdgesInside)
{
    // Dragged from (500, 40) up and left to (100, 10): the corners are put in order, and the left
    // side is cut to the limit of 120.
    ASelectionBand band = SelectionBand(500, 40, 100, 10, 120, 900);
    EXPECT_EQ(band.rect, (ALaneRect{120, 10, 500, 40}));
    EXPECT_FALSE(band.leftEdge);
    EXPECT_TRUE(band.rightEdge);
    band = SelectionBand(200, 10, 950, 40, 0, 900);
    EXPECT_EQ(band.rect.right, 899);
    EXPECT_TRUE(band.leftEdge);
    EXPECT_FALSE(band.rightEdge);
}

TEST(LaneLayout, RegionsEdgesAndWaveBoxesAreTheLanesLineWide)
{
    // The same region in a lane at 96 DPI (rows 24..48, lines of 1) and at
    // 192 (rows 48..96, lines of 2): the edges and the wave box's inset
    // grow with the line, the columns with the strip's scale alone.
    const struct {
        int32_t line, top, bottom;
        ALaneRect block, wave;
        int32_t waveHeight;
    } cases[] = {
        {1, 24, 48, {150, 25, 160, 47}, {151, 26, 159, 46}, 20},
        {2, 48, 96, {150, 50, 160, 94}, {152, 52, 158, 92}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        AStripScale strip = Strip();
        strip.line = c.line;
        ARegionBox box;
        ASSERT_TRUE(LayOutRegion(strip, c.top, c.bottom, 20000, 1000, 2, {}, box));
        EXPECT_EQ(box.line, c.line);
        EXPECT_EQ(box.block, c.block);
        EXPECT_EQ(box.wave, c.wave);
        AWaveRows rows;
        ASSERT_TRUE(UpdateWaveRows(rows, c.bottom - c.top, 1, c.line));
        EXPECT_EQ(rows.height, c.waveHeight);
        // Full scale stays inside the wave box.
        EXPECT_GE(rows.row[255], 0);
        EXPECT_LT(rows.row[0], c.waveHeight);
    }
}

/*
 * Paints wave lines and region boxes into small pictures held in memory and compares them, row by
 * row, with drawings made of characters. Drawn hands a zeroed pixel buffer to FillWaveColumns and
 * turns the result into strings, so a failed case prints both pictures. The box test does the same
 * with PaintRegionBoxes on a buffer of its own, and the colour test calls PixelOf alone.
 */
#include "wave_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 5;
constexpr int32_t kHeight = 6;
constexpr uint32_t kInk = 0x00ABCDEF;

// The picture after drawing `lines` inside `clip`, one string per row with
// '#' for the pixels set.
std::vector<std::string> Drawn(const std::vector<AWaveLine>& lines, const ALaneRect& clip)
{
    // Rows lie one after another without padding, so pixel (x, y) is at y * kWidth + x. The zero
    // fill marks a pixel as untouched, which works only while kInk is not 0.
    std::vector<uint32_t> bits(kWidth * kHeight, 0);
    FillWaveColumns(APixelRows{bits.data(), kWidth, kHeight}, clip, lines.data(), lines.size(), kInk);
    std::vector<std::string> rows;
    for (int32_t y = 0; y < kHeight; ++y) {
        std::string row;
        // A pixel that is neither ink nor 0 becomes '?'. No expected row holds one, so a wrong
        // colour fails the case too.
        for (int32_t x = 0; x < kWidth; ++x)
            row += bits[y * kWidth + x] == kInk ? '#' : (bits[y * kWidth + x] == 0 ? '.' : '?');
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(WaveColumns, APenLineSetsItsFirstEndAndLeavesOutItsLast)
{
    const ALaneRect all{0, 0, kWidth, kHeight};
    struct Case {
        const char* what;
        std::vector<AWaveLine> lines;
        ALaneRect clip;
        std::vector<std::string> rows;
    };
    // The right and bottom of a clip are exclusive: {0, 2, kWidth, 4} keeps rows 2 and 3, and {1,
    // 0, 4, kHeight} drops column 4. The line from -3 to 2 in column 4 leaves rows 0 and 1 once
    // cut at the picture's top.
    const Case cases[] = {
        {"downwards: rows 1 to 3", {{1, 1, 1, 4}}, all, {".....", ".#...", ".#...", ".#...", ".....", "....."}},
        {"upwards: rows 2 to 4", {{2, 4, 2, 1}}, all, {".....", ".....", "..#..", "..#..", "..#..", "....."}},
        {"no length: nothing", {{3, 2, 3, 2}}, all, {".....", ".....", ".....", ".....", ".....", "....."}},
        {"one row", {{0, 5, 0, 6}}, all, {".....", ".....", ".....", ".....", ".....", "#...."}},
        {"not a column: left out", {{1, 1, 2, 4}}, all, {".....", ".....", ".....", ".....", ".....", "....."}},
        {"clipped above and below", {{1, 0, 1, 6}}, {0, 2, kWidth, 4}, {".....", ".....", ".#...", ".#...", ".....", "....."}},
        {"left and right of the clip: left out",
         {{0, 0, 0, 6}, {2, 0, 2, 3}, {4, 0, 4, 6}},
         {1, 0, 4, kHeight},
         {"..#..", "..#..", "..#..", ".....", ".....", "....."}},
        {"beyond the picture: cut at its edges",
         {{-1, 0, -1, 6}, {4, -3, 4, 2}, {3, 4, 3, 9}, {5, 0, 5, 6}},
         {-10, -10, 20, 20},
         {"....#", "....#", ".....", ".....", "...#.", "...#."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drawn(c.lines, c.clip), c.rows) << c.what;
}

TEST(WaveColumns, ColoursTurnFromBgrToTheRgbOfThePicture)
{
    // The lowest and the third byte change places and the middle one stays: 0x112233 becomes
    // 0x332211.
    EXPECT_EQ(PixelOf(0x00112233), 0x00332211u);
    EXPECT_EQ(PixelOf(0x000000FF), 0x00FF0000u);
}

TEST(WaveColumns, ABoxsEdgesAreItsLineWide)
{
    // A 6 x 6 block whose both ends lie in the strip, with edges 1 and 2
    // pixels wide: '#' black, '.' the block's fill.
    const struct {
        int32_t line;
        std::vector<std::string> rows;
    } cases[] = {
        {1, {"######", "#....#", "#....#", "#....#", "#....#", "######"}},
        {2, {"######", "######", "##..##", "##..##", "######", "######"}},
    };
    for (const auto& c : cases) {
        // Starts white, so a black pixel, 0, can only come from the painting.
        std::vector<uint32_t> bits(36, 0xFFFFFF);
        const APixelRows picture{bits.data(), 6, 6};
        ARegionBox box;
        box.block = ALaneRect{0, 0, 6, 6};
        box.fill = 0x00FF00;
        box.leftEdge = box.rightEdge = true;
        box.line = c.line;
        PaintRegionBoxes(picture, ALaneRect{0, 0, 6, 6}, &box, 1);
        std::vector<std::string> shown;
        for (int y = 0; y < 6; ++y) {
            std::string row;
            for (int x = 0; x < 6; ++x)
                row += bits[static_cast<size_t>(y * 6 + x)] == 0 ? '#' : '.';
            shown.push_back(row);
        }
        EXPECT_EQ(shown, c.rows) << c.line;
    }
}

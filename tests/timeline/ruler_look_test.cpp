#include "ruler_look.h"

#include <gtest/gtest.h>

TEST(RulerLook, TicksLabelsAndLinesGrowWithTheWindowsScale)
{
    const struct {
        int dpi, height, major, minor, labelTop, line;
    } cases[] = {
        {96, 50, 10, 5, 20, 1},
        {192, 100, 20, 10, 40, 2},
        {144, 75, 15, 8, 30, 2},  // 7.5 and 1.5 round up, as every place does
        {0, 50, 10, 5, 20, 1},    // no DPI known: 96
    };
    for (const auto& c : cases) {
        const ARulerLook look = RulerLookAt(c.dpi);
        EXPECT_EQ(look.height, c.height) << c.dpi;
        EXPECT_EQ(look.majorTick, c.major) << c.dpi;
        EXPECT_EQ(look.minorTick, c.minor) << c.dpi;
        EXPECT_EQ(look.labelTop, c.labelTop) << c.dpi;
        EXPECT_EQ(look.lineWidth, c.line) << c.dpi;
        // The points stay: the font is made at the same DPI.
        EXPECT_EQ(look.fontPoints, 8) << c.dpi;
    }
}

/*
 * Checks the integer arithmetic that turns dialog units, 96-DPI pixels and font points into pixels
 * at a given DPI, and the choice of a picture set for that DPI. Results are compared with exact
 * figures, so the rounding of halves is fixed here too. Some cases pass a DPI of zero or below,
 * which has to count as 96.
 */
#include "dpi_scale.h"

#include <gtest/gtest.h>

namespace {

// One unit count is tried on both axes: 682 at 144 DPI gives 682 x 1.5 x 1.5 = 1534.5, so 1535
// across, and 682 x 1.625 x 1.5 = 1662.375, so 1662 down.
struct AUnitsCase {
    int units;
    int dpi;
    int across;
    int down;
};

// At 96 DPI the dialog manager's own figures for base units 6 x 13
// (MulDiv(units, 6, 4) and MulDiv(units, 13, 8)); at the other scales the
// same times dpi / 96.
TEST(DpiScale, DialogUnitsAreOneAndAHalfAcrossAndOneAndFiveEighthsDown)
{
    const AUnitsCase cases[] = {
        {682, 96, 1023, 1108},  // the full window is 682 x 472: 1023 x 767
        {472, 96, 708, 767},
        {9, 96, 14, 15},       // an LED place (9 x 8): 14 x 13
        {8, 96, 12, 13},
        {1, 96, 2, 2},         // 1.5 and 1.625 round up
        {3, 96, 5, 5},         // 4.5 and 4.875
        {682, 192, 2046, 2217},
        {472, 192, 1416, 1534},
        {682, 144, 1535, 1662},
        {472, 120, 885, 959},
        {0, 144, 0, 0},
        {-4, 96, -6, -7},      // half away from zero, as MulDiv
    };
    for (const AUnitsCase& c : cases) {
        EXPECT_EQ(DialogUnitsAcross(c.units, c.dpi), c.across) << c.units << " at " << c.dpi;
        EXPECT_EQ(DialogUnitsDown(c.units, c.dpi), c.down) << c.units << " at " << c.dpi;
    }
}

TEST(DpiScale, APlaceIsConvertedFieldByFieldAndAZeroDpiCountsAsNinetySix)
{
    const APixelRect r = DialogUnitsToPixels(30, 143, 9, 8, 96);
    EXPECT_EQ(r.x, 45);
    EXPECT_EQ(r.y, 232);
    EXPECT_EQ(r.width, 14);
    EXPECT_EQ(r.height, 13);
    const APixelRect unknown = DialogUnitsToPixels(30, 143, 9, 8, 0);
    EXPECT_EQ(unknown.x, r.x);
    EXPECT_EQ(unknown.height, r.height);
}

TEST(DpiScale, PixelsScaleAndComeBack)
{
    EXPECT_EQ(ScalePixels(1027, 96), 1027);
    EXPECT_EQ(ScalePixels(1027, 192), 2054);
    EXPECT_EQ(ScalePixels(145, 144), 218);  // 217.5
    EXPECT_EQ(ScalePixels(9, 120), 11);     // 11.25
    EXPECT_EQ(UnscalePixels(2560, 192), 1280);
    // Unscaling multiplies by 96 / dpi: 1920 x 96 / 144 = 1280.
    EXPECT_EQ(UnscalePixels(1920, 144), 1280);
    EXPECT_EQ(UnscalePixels(1200, 144), 800);
    EXPECT_EQ(UnscalePixels(1023, -1), 1023);
}

TEST(DpiScale, ThePictureSetIsTheNearestOfTheThree)
{
    // The sets belong to 96, 144 and 192 DPI. The halfway values 120 and 168 go to the larger set,
    // and values beyond either end take the end set.
    const int cases[][2] = {{96, 100}, {72, 100}, {119, 100}, {120, 150}, {144, 150},
                            {167, 150}, {168, 200}, {192, 200}, {288, 200}, {0, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(NearestPictureScale(c[0]), c[1]) << c[0];
}

TEST(DpiScale, EightPointsAreElevenPixelsAtNinetySixAndScaleWithTheDpi)
{
    // A point is 1/72 inch, so pixels are points x dpi / 72, rounded to the nearest: 8 x 144 / 72
    // = 16.
    EXPECT_EQ(PointsToPixels(8, 96), 11);   // 10.67
    EXPECT_EQ(PointsToPixels(8, 120), 13);  // 13.33
    EXPECT_EQ(PointsToPixels(8, 144), 16);
    EXPECT_EQ(PointsToPixels(8, 192), 21);  // 21.33
    EXPECT_EQ(PointsToPixels(12, 0), 16);
}

}  // namespace

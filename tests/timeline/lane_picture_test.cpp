/*
 * Checks the arithmetic of a picture wider than the window showing it, where pictureOffset is the
 * picture column at the window's left edge. A picture is anchored on a play position, then
 * NextStrip names columns still to render and ExtendRendered records them as done. As playing
 * moves the offset, RecentreShift gives the shift that ShiftPicture applies to the offset and the
 * rendered edges together. Separate tests cover the waveform speed limit and whole-pixel moves.
 */
#include "lane_picture.h"

#include <gtest/gtest.h>

TEST(LanePicture, RecentresInSteps0f512AroundTheHomeOffset)
{
    // Both limits already cause a shift: 512 and 1536 each move one step, to 1024. Steps add up
    // until the offset lies between them: 2100 - 512 = 1588 is still too far, so the shift is
    // -1024 and lands on 1076.
    struct Case {
        int32_t offset, shift;
    } cases[] = {{1024, 0}, {513, 0}, {1535, 0}, {1536, -512}, {2100, -1024}, {512, 512}, {0, 1024}, {-600, 1536}};
    for (const Case& c : cases)
        EXPECT_EQ(RecentreShift(c.offset), c.shift) << c.offset;
}

TEST(LanePicture, AnchorsThePlayPositionAtTheWindowsMiddle)
{
    ALanePicture picture;
    picture.pixelsPerSample = 1.0 / 256;
    AnchorPicture(picture, 1000000, 0, 900);
    // The picture's middle is 3072 / 2 = 1536 and the window's is 900 / 2 = 450, so the window
    // begins at column 1536 - 450.
    EXPECT_EQ(picture.pictureOffset, 1086);
    EXPECT_TRUE(picture.NothingRendered());
    // Render the first strip: all 3072 columns from the anchor's left.
    const AStrip strip = NextStrip(picture);
    ASSERT_TRUE(strip.any);
    EXPECT_EQ(strip.x, 0);
    EXPECT_EQ(strip.width, 3072);
    EXPECT_EQ(strip.from, 1000000 - 1536 * 256);
    ExtendRendered(picture, strip);
    EXPECT_EQ(picture.renderedRightX, 3072);
    // The window's middle shows the play position, and back.
    EXPECT_EQ(picture.PositionAt(450, 0), 1000000);
    EXPECT_EQ(picture.ColumnOf(1000000), 450);
    EXPECT_FALSE(NextStrip(picture).any);
}

TEST(LanePicture, AShiftMovesTheRenderedEdgesAndOpensAGapToRender)
{
    ALanePicture picture;
    picture.pixelsPerSample = 1.0 / 256;
    AnchorPicture(picture, 1000000, 0, 900);
    ExtendRendered(picture, NextStrip(picture));
    // Kept from before the shift: the right edge's column moves, but the sample it stands for must
    // not, as the next strip starts there.
    const int64_t end = picture.renderedEnd;
    // Played on by 600 pixels: the offset went past 1536.
    picture.pictureOffset += 600;
    const int32_t shift = RecentreShift(picture.pictureOffset);
    EXPECT_EQ(shift, -512);
    ShiftPicture(picture, shift);
    EXPECT_EQ(picture.pictureOffset, 1086 + 600 - 512);
    EXPECT_EQ(picture.renderedLeftX, 0);   // clamped, its position moved on
    EXPECT_EQ(picture.renderedStart, 1000000 - 1536 * 256 + 512 * 256);
    EXPECT_EQ(picture.renderedRightX, 2560);
    EXPECT_EQ(picture.renderedEnd, end);
    const AStrip strip = NextStrip(picture);
    ASSERT_TRUE(strip.any);
    EXPECT_EQ(strip.x, 2560);
    EXPECT_EQ(strip.width, 512);
    EXPECT_EQ(strip.from, end);
    EXPECT_EQ(strip.to, end + 512 * 256);
    EXPECT_FALSE(strip.moreToTheLeft);
}

TEST(LanePicture, ForgettingKeepsColumnZerosSampleAndRendersTheLeftGapLast)
{
    ALanePicture picture;
    picture.pixelsPerSample = 1.0 / 256;
    picture.renderedStart = 256000;
    picture.renderedEnd = 512000;
    picture.renderedLeftX = 1000;
    picture.renderedRightX = 3072;
    AStrip left = NextStrip(picture);
    ASSERT_TRUE(left.any);
    EXPECT_EQ(left.x, 0);
    EXPECT_EQ(left.width, 1000);
    EXPECT_EQ(left.from, 0);
    EXPECT_EQ(left.to, 256000);
    // Column 0 stands for sample 256000 - 1000 * 256 = 0, and both rendered ends fall back to it.
    ForgetRendered(picture);
    EXPECT_EQ(picture.renderedStart, 0);
    EXPECT_EQ(picture.renderedEnd, 0);
    EXPECT_TRUE(picture.NothingRendered());
}

TEST(LanePicture, WaveformsStopAt30720PixelsASecond)
{
    // A true first argument lifts the limit, even at 64 times speed.
    EXPECT_TRUE(WaveformsWanted(true, 64, 48000, 1.0, 1.0));
    EXPECT_TRUE(WaveformsWanted(false, 1, 48000, 1.0, 1.0 / 2));
    EXPECT_FALSE(WaveformsWanted(false, 1, 48000, 1.0, 1.0));          // 48000 px/s
    EXPECT_FALSE(WaveformsWanted(false, -10, 48000, 1.0, 1.0 / 8));   // winding back at 60000 px/s
    EXPECT_TRUE(WaveformsWanted(false, 10, 48000, 1.0, 1.0 / 16));    // 30000 px/s
}

TEST(LanePicture, PixelMovesAreWholePixels)
{
    APixelMove move = PixelMove(1000, 0, 1.0 / 256);
    EXPECT_EQ(move.delta, 3);
    EXPECT_EQ(move.lastDrawn, 768);
    // 1000 / 256 is cut to 3, and lastDrawn is 3 * 256 rather than 1000, so the 232 samples left
    // over count towards later moves. From 768, 1020 is 252 samples on, still short of a pixel.
    move = PixelMove(1020, move.lastDrawn, 1.0 / 256);
    EXPECT_EQ(move.delta, 0);
    move = PixelMove(0, 768, 1.0 / 256);
    EXPECT_EQ(move.delta, -3);
}

TEST(LanePicture, AWindowWiderThanHalfThePictureStillShowsOnlyPictureColumns)
{
    // 900 columns: the lanes at 96 DPI, in the 3072 columns as before. 2000:
    // the lanes at 192 DPI, where 3072 columns would leave the window's right
    // part past the picture's end once the offset drifted to 1535.
    const struct {
        int32_t window, width;
    } cases[] = {{900, 3072}, {1024, 3072}, {1537, 3585}, {2000, 4048}, {3840, 5888}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        ALanePicture picture;
        picture.width = LanePictureWidth(c.window);
        // The expected widths are the window plus 2048, but at least 3072.
        EXPECT_EQ(picture.width, c.width);
        picture.pixelsPerSample = 1.0 / 256;
        AnchorPicture(picture, 10000000, 0, c.window);
        ExtendRendered(picture, NextStrip(picture));
        EXPECT_EQ(picture.ColumnOf(10000000), c.window / 2);
        // Play on, then back, a pixel a frame, re-centring as the build does.
        for (const int32_t step : {1, -1})
            for (int frame = 0; frame < 6000; ++frame) {
                // A shift falls due about every 512 frames, so 6000 frames cross the limit
                // repeatedly in each direction.
                picture.pictureOffset += step;
                ShiftPicture(picture, RecentreShift(picture.pictureOffset));
                ASSERT_GE(picture.pictureOffset, 0) << frame;
                ASSERT_LE(picture.pictureOffset + c.window, picture.width) << frame;
            }
    }
}

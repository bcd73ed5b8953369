#include "picture_reduce.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A grey picture: one byte a pixel repeated in all three channels, rows
// padded to four bytes as bitmaps are.
struct APicture {
    int width, height, stride;
    std::vector<uint8_t> bits;
    APicture(int w, int h) : width(w), height(h), stride((w * 3 + 3) & ~3), bits(static_cast<size_t>(stride * h), 0xEE) {}
    APictureRows Rows() { return {bits.data(), width, height, stride}; }
    void Set(int x, int y, uint8_t v)
    {
        for (int k = 0; k < 3; ++k)
            bits[static_cast<size_t>(y * stride + 3 * x + k)] = v;
    }
    uint8_t At(int x, int y) const { return bits[static_cast<size_t>(y * stride + 3 * x)]; }
};

APicture Stripes(int w, int h)
{
    // Columns alternate black and white.
    APicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.Set(x, y, x % 2 ? 255 : 0);
    return p;
}

TEST(PictureReduce, AreaAveragingWeighsWhatEachTargetPixelCovers)
{
    struct {
        int sourceWidth, targetWidth, x;
        uint8_t expected;
    } cases[] = {
        {4, 2, 0, 128},  // two whole pixels, black and white
        {4, 2, 1, 128},
        {6, 4, 0, 85},   // a black and half a white: 127.5 / 1.5
        {6, 4, 1, 85},   // half a white and a black
        {6, 4, 2, 170},  // a white and half a black
        {4, 4, 1, 255},  // same size: unchanged
    };
    for (const auto& c : cases) {
        APicture source = Stripes(c.sourceWidth, 2);
        APicture target(c.targetWidth, 1);
        ReduceByArea(source.Rows(), target.Rows());
        EXPECT_EQ(target.At(c.x, 0), c.expected) << c.sourceWidth << " -> " << c.targetWidth << " at " << c.x;
    }
}

TEST(PictureReduce, AreaAveragingKeepsAFlatColourAndTheRowPadding)
{
    APicture source(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            source.Set(x, y, 77);
    APicture target(17, 17);  // 150 % picture of an LED at 125 %
    const uint8_t padding = target.bits[static_cast<size_t>(target.stride - 1)];
    ReduceByArea(source.Rows(), target.Rows());
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(target.At(x, y), 77) << x << "," << y;
    EXPECT_EQ(target.bits[static_cast<size_t>(target.stride - 1)], padding);
}

TEST(PictureReduce, NearestGivesOnlySourceColours)
{
    APicture source = Stripes(63, 24);  // the column icons at 150 %
    APicture target(53, 20);            // at 125 %
    ReduceToNearest(source.Rows(), target.Rows());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 53; ++x)
            ASSERT_TRUE(target.At(x, y) == 0 || target.At(x, y) == 255) << x << "," << y;
    EXPECT_EQ(target.At(0, 0), 0);
    EXPECT_EQ(target.At(52, 19), 0);  // the last column, 62, is black
}

TEST(PictureReduce, EmptyOrNullRowsAreLeftAlone)
{
    APicture target(2, 2);
    ReduceByArea({nullptr, 4, 4, 12}, target.Rows());
    ReduceToNearest({}, target.Rows());
    EXPECT_EQ(target.At(0, 0), 0xEE);
}

}  // namespace

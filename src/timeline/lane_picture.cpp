/*
 * Keeps account of which samples stand in which columns of a lane picture that a window scrolls
 * over. renderedStart and renderedEnd are the positions at columns renderedLeftX and
 * renderedRightX, so each pair has to move together. AnchorPicture starts with nothing rendered,
 * NextStrip names columns still to draw, and ExtendRendered records them once drawn. RecentreShift
 * finds how far to move the picture back towards home, and ShiftPicture applies it, which opens
 * columns for NextStrip again.
 */
#include "lane_picture.h"

#include <algorithm>
#include <cmath>

int32_t LanePictureWidth(int32_t displayWidth)
{
    // Home (1024) less a step leaves 512 columns on the left; home plus a
    // step plus the window must end inside the picture, and a new anchor,
    // (width - window) / 2, must land on home itself.
    return std::max(kLanePictureWidth, displayWidth + 2 * kLaneHomeOffset);
}

int64_t ALanePicture::PositionAt(int32_t x, int32_t laneLeft) const
{
    const int64_t p = renderedStart + static_cast<int64_t>((pictureOffset + x - laneLeft - renderedLeftX) / pixelsPerSample);
    return p < 0 ? 0 : p;
}

int32_t ALanePicture::ColumnOf(int64_t position) const
{
    return renderedLeftX + static_cast<int32_t>((position - renderedStart) * pixelsPerSample) - pictureOffset;
}

void AnchorPicture(ALanePicture& picture, int64_t playPosition, int32_t displayLeft, int32_t displayRight)
{
    picture.renderedStart = picture.renderedEnd =
        playPosition - static_cast<int64_t>(picture.width / 2 / picture.pixelsPerSample);
    picture.renderedLeftX = picture.renderedRightX = 0;
    // Puts the play position, at column width / 2, in the middle of the window: a width of 3048
    // and a window of 1000 give 1024, and 1024 + 500 is 1524.
    picture.pictureOffset = (picture.width + displayLeft - displayRight) / 2;
}

// Moves by whole steps and leaves the offset less than one step from home. With home 1024 and a
// step of 512, an offset of 2100 gives -1024, and 1535 gives 0.
int32_t RecentreShift(int32_t pictureOffset)
{
    if (pictureOffset >= kLaneHomeOffset + kLaneRecentreStep)
        return -kLaneRecentreStep * ((pictureOffset - kLaneHomeOffset) / kLaneRecentreStep);
    if (pictureOffset > kLaneHomeOffset - kLaneRecentreStep)
        return 0;
    return kLaneRecentreStep * ((kLaneHomeOffset - pictureOffset) / kLaneRecentreStep);
}

namespace {

// Clamps a rendered edge into the picture, moving its position by the
// columns it was pulled back.
void ClampEdge(int32_t& x, int64_t& position, double pixelsPerSample, int32_t width)
{
    int32_t clamped = x < 0 ? 0 : (x > width ? width : x);
    if (clamped != x) {
        position += static_cast<int64_t>((clamped - x) / pixelsPerSample);
        x = clamped;
    }
}

}  // namespace

void ShiftPicture(ALanePicture& picture, int32_t shift)
{
    // The offset and both edges move by the same amount, so what the window shows stays in place.
    picture.pictureOffset += shift;
    picture.renderedLeftX += shift;
    picture.renderedRightX += shift;
    ClampEdge(picture.renderedLeftX, picture.renderedStart, picture.pixelsPerSample, picture.width);
    ClampEdge(picture.renderedRightX, picture.renderedEnd, picture.pixelsPerSample, picture.width);
}

void ForgetRendered(ALanePicture& picture)
{
    const int64_t columnZero =
        picture.renderedStart - static_cast<int64_t>(picture.renderedLeftX / picture.pixelsPerSample);
    picture.renderedStart = picture.renderedEnd = columnZero;
    picture.renderedLeftX = picture.renderedRightX = 0;
}

AStrip NextStrip(const ALanePicture& picture)
{
    AStrip strip;
    if (picture.renderedRightX < picture.width) {
        strip.any = true;
        strip.x = picture.renderedRightX;
        strip.width = picture.width - picture.renderedRightX;
        strip.from = picture.renderedEnd;
        strip.to = picture.renderedEnd + static_cast<int64_t>(strip.width / picture.pixelsPerSample);
        strip.moreToTheLeft = picture.renderedLeftX > 0;
    } else if (picture.renderedLeftX > 0) {
        strip.any = true;
        strip.x = 0;
        strip.width = picture.renderedLeftX;
        strip.from = picture.renderedStart - static_cast<int64_t>(picture.renderedLeftX / picture.pixelsPerSample);
        strip.to = picture.renderedStart;
    }
    return strip;
}

// The strip must come from NextStrip with no shift in between, which would make its x wrong. One
// that does not touch the rendered range would count the gap as drawn.
void ExtendRendered(ALanePicture& picture, const AStrip& strip)
{
    if (strip.from < picture.renderedStart) {
        picture.renderedStart = strip.from;
        picture.renderedLeftX = strip.x;
    }
    if (strip.to > picture.renderedEnd) {
        picture.renderedEnd = strip.to;
        picture.renderedRightX = strip.x + strip.width;
    }
}

bool WaveformsWanted(bool stopped, double speed, uint32_t sampleRate, double varispeed, double pixelsPerSample)
{
    return stopped || std::fabs(speed) * sampleRate * varispeed * pixelsPerSample < kWaveformSpeedLimit;
}

APixelMove PixelMove(int64_t p, int64_t lastDrawn, double pixelsPerSample)
{
    // Subtracting whole columns, not scaling the difference, keeps truncation from adding up: at
    // 1/256, going from 250 to 260 moves one column, and the second value is 256, where that
    // column starts.
    const auto now = static_cast<int64_t>(p * pixelsPerSample);
    const auto before = static_cast<int64_t>(lastDrawn * pixelsPerSample);
    return APixelMove{now - before, static_cast<int64_t>(now / pixelsPerSample)};
}

#pragma once
// The bookkeeping of the lanes' off-screen picture: 3072 columns kept near a
// home offset of 1024 so that normal play only copies pixels, the time range
// already rendered into it, where the next strip goes, and the mapping
// between window columns and positions the mouse operations use.

#include <cstdint>

inline constexpr int32_t kLanePictureWidth = 3072;
inline constexpr int32_t kLaneHomeOffset = 1024;
inline constexpr int32_t kLaneRecentreStep = 512;

// The picture's width for a window `displayWidth` columns wide: 3072, or
// for a window wider than 1024 (a large or high-DPI screen) as much more
// as the window is wider, so that the offset may drift a whole re-centring
// step either side of home and the window still shows picture columns
// only.
int32_t LanePictureWidth(int32_t displayWidth);
// Waveforms are left out above this scrolling speed.
inline constexpr double kWaveformSpeedLimit = 30720;

struct ALanePicture {
    int32_t width = kLanePictureWidth;        // columns, LanePictureWidth of the window
    int32_t pictureOffset = kLaneHomeOffset;  // picture column at window column 0
    int64_t renderedStart = 0;
    int64_t renderedEnd = 0;
    int32_t renderedLeftX = 0;
    int32_t renderedRightX = 0;
    double pixelsPerSample = 1.0 / 256;

    bool NothingRendered() const { return renderedLeftX == renderedRightX; }
    // The position under window column x, never negative.
    int64_t PositionAt(int32_t x, int32_t laneLeft) const;
    // The window column of a position.
    int32_t ColumnOf(int64_t position) const;
};

// A new scale: the picture anchors on the play position at the window's
// middle with nothing rendered.
void AnchorPicture(ALanePicture& picture, int64_t playPosition, int32_t displayLeft, int32_t displayRight);
// The shift (a multiple of 512) that brings the offset back near home.
int32_t RecentreShift(int32_t pictureOffset);
// Moves the offset and the rendered edges by the shift; an edge pushed out
// of the picture is clamped and its position moved with it.
void ShiftPicture(ALanePicture& picture, int32_t shift);
// Forgets what was rendered: both edges at column 0, at column 0's sample.
void ForgetRendered(ALanePicture& picture);

// The next strip to render: the right gap first, then the left one.
struct AStrip {
    bool any = false;
    int64_t from = 0;
    int64_t to = 0;
    int32_t x = 0;
    int32_t width = 0;
    bool moreToTheLeft = false;  // a left gap remains after this one
};
AStrip NextStrip(const ALanePicture& picture);
// A strip was rendered: the rendered range grows by it.
void ExtendRendered(ALanePicture& picture, const AStrip& strip);

// Whether waveforms are drawn at this transport and scrolling speed.
bool WaveformsWanted(bool stopped, double speed, uint32_t sampleRate, double varispeed, double pixelsPerSample);

// The whole-pixel movement of a Draw from the last drawn position to p, and
// the whole-pixel position it leaves as the last drawn one.
struct APixelMove {
    int64_t delta = 0;
    int64_t lastDrawn = 0;
};
APixelMove PixelMove(int64_t p, int64_t lastDrawn, double pixelsPerSample);

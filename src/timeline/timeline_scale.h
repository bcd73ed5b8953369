#pragma once
// The timeline's scale and the ruler picture's span: zoom levels and their
// pixels per sample, the window's span in seconds, the values the overview
// fetch reads, the span a picture three windows wide covers around the play
// position and the slice of it the window shows.

#include <cstdint>

inline constexpr int32_t kZoomClosest = -6;  // one pixel per sample
inline constexpr int32_t kZoomWidest = 14;   // one pixel per 1,048,576 samples
inline constexpr int32_t kDefaultZoom = 2;

// 2^-(zoomLevel + 6).
double PixelsPerSampleAt(int32_t zoomLevel);
double VisibleSeconds(int32_t width, uint32_t sampleRate, double pixelsPerSample);
// What the overview fetch reads: half the window in samples (plus one
// pixel's worth, halved) and the samples per pixel.
int64_t WaveHalfSpanOf(int32_t width, double pixelsPerSample);
uint32_t WaveResolutionOf(double pixelsPerSample);

struct ASpan {
    int64_t start = 0;
    int64_t end = 0;
};

// A window and a half of samples either side of the centre.
ASpan SpanAround(int64_t centre, uint32_t sampleRate, double visibleSeconds);
// The picture column shown at the window's left edge.
int32_t SliceOffset(int64_t centre, const ASpan& span, double pixelsPerSample, int32_t width);
// The play position came within half a window of an end of the span.
bool NeedsRebuild(int64_t position, const ASpan& span, uint32_t sampleRate, double visibleSeconds);

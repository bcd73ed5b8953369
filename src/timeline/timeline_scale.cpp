/*
 * Converts between zoom level, pixels, samples and seconds, and places the window within a wider
 * picture around the play position.
 */
#include "timeline_scale.h"

#include <cmath>

double PixelsPerSampleAt(int32_t zoomLevel)
{
    return std::ldexp(1.0, -(zoomLevel + 6));
}

double VisibleSeconds(int32_t width, uint32_t sampleRate, double pixelsPerSample)
{
    if (sampleRate == 0 || pixelsPerSample <= 0)
        return 0;
    return width / (sampleRate * pixelsPerSample);
}

int64_t WaveHalfSpanOf(int32_t width, double pixelsPerSample)
{
    return static_cast<int64_t>((width / pixelsPerSample + 1) * 0.5);
}

uint32_t WaveResolutionOf(double pixelsPerSample)
{
    // Truncates, so a scale above one pixel per sample would give 0.
    return static_cast<uint32_t>(1 / pixelsPerSample);
}

ASpan SpanAround(int64_t centre, uint32_t sampleRate, double visibleSeconds)
{
    const double half = sampleRate * visibleSeconds * 1.5;
    return ASpan{static_cast<int64_t>(centre - half), static_cast<int64_t>(centre + half)};
}

int32_t SliceOffset(int64_t centre, const ASpan& span, double pixelsPerSample, int32_t width)
{
    // A centre outside the span shows the middle of the picture. For a 1000-pixel window at 1/256
    // and centre 1000000, the span starts at 616000 and the offset is 3906 - 500 - 2406 = 1000,
    // the middle third.
    const int64_t p = centre < span.start || centre > span.end ? (span.start + span.end) / 2 : centre;
    return static_cast<int32_t>(static_cast<int64_t>(p * pixelsPerSample) - width / 2 -
                                static_cast<int64_t>(span.start * pixelsPerSample));
}

bool NeedsRebuild(int64_t position, const ASpan& span, uint32_t sampleRate, double visibleSeconds)
{
    // Half a window is what the slice needs on either side of the position.
    const double half = sampleRate * visibleSeconds * 0.5;
    return position < span.start + half || position > span.end - half;
}

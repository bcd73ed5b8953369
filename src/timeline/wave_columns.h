#pragma once
// The waveform columns written straight into a 32-bit picture: the pixels a
// one-pixel pen sets for each vertical line (its first end drawn, its last
// end left out), without a drawing call per column. A strip holds tens of
// thousands of columns, and a platform line costs far more than its pixels.

#include "lane_layout.h"

#include <cstddef>
#include <cstdint>

// Rows of `width` pixels, the top row first.
struct APixelRows {
    uint32_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// 0x00BBGGRR as the picture's 0x00RRGGBB.
inline uint32_t PixelOf(uint32_t colour)
{
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// Draws the vertical lines among `lines` with `pixel`, inside `clip` and the
// picture; a line whose ends lie in different columns is not a column and
// is left out.
void FillWaveColumns(const APixelRows& picture, const ALaneRect& clip, const AWaveLine* lines, size_t count,
                     uint32_t pixel);

// Regions' boxes into the pixels inside `clip`, in their order (a later one
// over an earlier one): each block in its shade, the In-Out part over it,
// black lines (box.line wide) along its top and bottom rows and at each end
// that lies in the strip, every pixel as the fills and the one-pixel pen
// would leave it at 96 DPI.
// Row by row over all the boxes at once: a strip crossed by a thousand
// regions a lane has tens of thousands of blocks of a few pixels each, and
// a drawing call per block and edge, or a pass down each, costs many times
// the pixels they set.
void PaintRegionBoxes(const APixelRows& picture, const ALaneRect& clip, const ARegionBox* boxes, size_t count);

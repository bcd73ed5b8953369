/*
 * Paints vertical waveform lines into a 32-bit picture by storing pixels directly, one column at a
 * time.
 */
#include "wave_columns.h"

#include <algorithm>

void FillWaveColumns(const APixelRows& picture, const ALaneRect& clip, const AWaveLine* lines, size_t count,
                     uint32_t pixel)
{
    if (picture.bits == nullptr)
        return;
    // Clipping to the picture as well keeps each store inside its bits; right and bottom are
    // exclusive.
    const int32_t left = std::max(clip.left, 0);
    const int32_t right = std::min(clip.right, picture.width);
    const int32_t top = std::max(clip.top, 0);
    const int32_t bottom = std::min(clip.bottom, picture.height);
    for (size_t i = 0; i < count; ++i) {
        const AWaveLine& line = lines[i];
        if (line.x0 != line.x1 || line.x0 < left || line.x0 >= right)
            continue;
        // Downwards the rows y0 .. y1 - 1, upwards y1 + 1 .. y0.
        int32_t from = line.y1 >= line.y0 ? line.y0 : line.y1 + 1;
        // From 2 to 5 this covers rows 2, 3, 4, and from 5 to 2 rows 3, 4, 5; equal ends cover
        // none.
        int32_t to = line.y1 >= line.y0 ? line.y1 : line.y0 + 1;
        from = std::max(from, top);
        to = std::min(to, bottom);
        // Rows follow each other without padding, so one row down is `width` pixels on.
        uint32_t* at = picture.bits + static_cast<ptrdiff_t>(from) * picture.width + line.x0;
        for (int32_t y = from; y < to; ++y, at += picture.width)
            *at = pixel;
    }
}

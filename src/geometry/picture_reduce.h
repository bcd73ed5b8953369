#pragma once
// Bringing a drawn picture to the exact size of its place when no set was
// drawn for the scale: 24-bit rows (3 bytes a pixel, each row `stride`
// bytes), resampled on their own without any platform call.

#include <cstdint>

struct APictureRows {
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next
};

// Area averaging: every target pixel is the mean of the source area it
// covers, weighted by how much of each source pixel falls in it. Meant for
// reducing (a larger set to a smaller scale); it also enlarges, softly.
void ReduceByArea(const APictureRows& source, const APictureRows& target);

// Nearest source pixel: no colour that the source does not hold, for
// pictures with a key colour that marks what is transparent.
void ReduceToNearest(const APictureRows& source, const APictureRows& target);

/*
 * Writes waveform lines and region boxes straight into a 32-bit pixel buffer. Both entry points
 * first cut the caller's clip down to the picture, and the pixel loops then stay inside that
 * rectangle. Waveform lines are done one by one, each down its own column. Boxes are done the
 * other way round: the rows are walked once, and PaintBoxRow lays each box's share of a row as
 * fill, selection and black lines, in that order. Nothing is kept between calls.
 */
#include "wave_columns.h"

#include <algorithm>
#include <cstdint>

void FillWaveColumns(const APixelRows& picture, const ALaneRect& clip, const AWaveLine* lines, size_t count,
                     uint32_t pixel)
{
    if (picture.bits == nullptr)
        return;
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
        // Both directions become one half-open range. From y0 5 to y1 8 it is rows 5 to 7, from y0
        // 8 to y1 5 it is rows 6 to 8, and equal ends set no pixel.
        int32_t to = line.y1 >= line.y0 ? line.y1 : line.y0 + 1;
        from = std::max(from, top);
        to = std::min(to, bottom);
        uint32_t* at = picture.bits + static_cast<ptrdiff_t>(from) * picture.width + line.x0;
        for (int32_t y = from; y < to; ++y, at += picture.width)
            *at = pixel;
    }
}

namespace {

// One row of a box, clipped to [left, right).
inline void PaintBoxRow(uint32_t* row, int32_t y, int32_t left, int32_t right, const ARegionBox& box)
{
    constexpr uint32_t kBlack = 0;
    const ALaneRect& b = box.block;
    const ALaneRect& sel = box.selected;
    const int32_t blockLeft = std::max(b.left, left), blockRight = std::min(b.right, right);
    const bool inBlock = y >= b.top && y < b.bottom;
    if (inBlock && blockRight > blockLeft)
        std::fill(row + blockLeft, row + blockRight, PixelOf(box.fill));
    // The selected part is held against its own rows and columns, not the block's, so it has to
    // come in already cut to the block if it is not to show outside it.
    if (!sel.Empty() && y >= sel.top && y < sel.bottom) {
        const int32_t selLeft = std::max(sel.left, left), selRight = std::min(sel.right, right);
        if (selRight > selLeft)
            std::fill(row + selLeft, row + selRight, PixelOf(box.selectedFill));
    }
    // A width of 0 or less still draws a one-pixel line.
    const int32_t line = std::max(box.line, 1);
    if (((y >= b.top && y < b.top + line) || (y < b.bottom && y >= b.bottom - line)) && blockRight > blockLeft)
        std::fill(row + blockLeft, row + blockRight, kBlack);
    if (!inBlock)
        return;
    // An edge's columns, clipped to [left, right) and to the block.
    const auto edge = [&](int32_t from, int32_t to) {
        from = std::max({from, left, b.left});
        to = std::min({to, right, b.right});
        if (to > from)
            std::fill(row + from, row + to, kBlack);
    };
    if (box.leftEdge)
        edge(b.left, b.left + line);
    if (box.rightEdge)
        edge(b.right - line, b.right);
}

}  // namespace

void PaintRegionBoxes(const APixelRows& picture, const ALaneRect& clip, const ARegionBox* boxes, size_t count)
{
    if (picture.bits == nullptr || count == 0)
        return;
    // The rows the boxes and their selections reach, so that the walk skips the empty rows above
    // and below them.
    int32_t first = INT32_MAX, last = INT32_MIN;
    for (size_t i = 0; i < count; ++i) {
        first = std::min(first, boxes[i].block.top);
        last = std::max(last, boxes[i].block.bottom);
        if (!boxes[i].selected.Empty()) {
            first = std::min(first, boxes[i].selected.top);
            last = std::max(last, boxes[i].selected.bottom);
        }
    }
    const int32_t left = std::max(clip.left, 0);
    const int32_t right = std::min(clip.right, picture.width);
    const int32_t top = std::max({clip.top, 0, first});
    const int32_t bottom = std::min({clip.bottom, picture.height, last});
    uint32_t* row = picture.bits + static_cast<ptrdiff_t>(top) * picture.width;
    // The boxes are the inner loop, in their given order, so within each row a later box still
    // covers an earlier one.
    for (int32_t y = top; y < bottom; ++y, row += picture.width)
        for (size_t i = 0; i < count; ++i)
            PaintBoxRow(row, y, left, right, boxes[i]);
}

/*
 * Turns a mouse press and release over the lanes into In and Out points and a track mask, or into
 * a rubber band. A click is told from a drag first: it takes the region under the press, while a
 * drag takes the span between both points and the lanes it crosses.
 */
#include "lane_selection.h"

#include <algorithm>
#include <cstdlib>

int32_t ALaneRows::LaneAt(int32_t y) const
{
    // A height of 0 or less is turned away before it can reach the division.
    if (laneHeight <= 0 || y < top || y >= Bottom())
        return -1;
    return (y - top) / laneHeight;
}

bool IsClick(int32_t anchorY, int32_t y, int64_t anchorSample, int64_t sample, double pixelsPerSample)
{
    // Columns are truncated, so at 1/256 a move of 1279 samples counts as 4 and is still a click;
    // 1280 is not.
    return std::abs(y - anchorY) <= kClickSlack &&
           std::llabs(static_cast<int64_t>((sample - anchorSample) * pixelsPerSample)) <= kClickSlack;
}

uint32_t DraggedTracks(const ALaneRows& rows, int32_t y0, int32_t y1)
{
    const int32_t low = std::min(y0, y1);
    const int32_t high = std::max(y0, y1);
    uint32_t mask = 0;
    for (int32_t j = 0; j < rows.visibleLanes; ++j) {
        const int32_t laneTop = rows.top + j * rows.laneHeight;
        const int32_t laneBottom = laneTop + rows.laneHeight;
        const int32_t track = rows.firstTrack + j;
        // The mask has 32 bits, and a shift outside 0 to 31 is undefined.
        if (laneBottom >= low && laneTop < high && track >= 0 && track < 32)
            mask |= 1u << track;
    }
    return mask;
}

ASelectionResult ResolveSelection(const ALaneRows& rows, int32_t anchorY, int64_t anchorSample, int32_t y,
                                  int64_t sample, double pixelsPerSample, uint32_t inPoint, uint32_t outPoint,
                                  const ARegionAt& regionAt)
{
    ASelectionResult result;
    result.click = IsClick(anchorY, y, anchorSample, sample, pixelsPerSample);
    if (result.click) {
        result.in = inPoint;
        result.out = outPoint;
        const int32_t lane = rows.LaneAt(anchorY);
        if (lane < 0)
            return result;
        const int32_t track = rows.firstTrack + lane;
        result.tracks = 1u << track;
        uint32_t start = 0;
        uint32_t length = 0;
        // An empty callback would throw when called; without a region the old In and Out stand.
        if (regionAt && regionAt(track, static_cast<uint32_t>(anchorSample), start, length)) {
            result.in = start;
            result.out = start + length;
        }
        return result;
    }
    result.in = static_cast<uint32_t>(std::min(anchorSample, sample));
    result.out = static_cast<uint32_t>(std::max(anchorSample, sample));
    result.tracks = DraggedTracks(rows, anchorY, y);
    return result;
}

ASelectionBand SelectionBand(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t lanesLeft, int32_t displayRight)
{
    ASelectionBand band;
    const int32_t left = std::min(ax, bx);
    const int32_t right = std::max(ax, bx);
    band.rect = ALaneRect{std::max(left, lanesLeft), std::min(ay, by), std::min(right, displayRight - 1), std::max(ay, by)};
    // Tested on the unclamped sides: with lanes from 100, a band from 50 is cut at 100 and draws
    // no left line.
    band.leftEdge = left >= lanesLeft && left <= displayRight - 1;
    band.rightEdge = right >= lanesLeft && right <= displayRight - 1;
    return band;
}

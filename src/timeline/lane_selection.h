#pragma once
// The arithmetic of the mouse over the lanes: which lane a row belongs to,
// whether a press and release were a click or a drag, the In, Out and
// tracks a selection gives, and the rubber band drawn while it goes on.

#include "lane_layout.h"

#include <cstdint>
#include <functional>

// The visible lanes: lane j has the rows [top + j x height, top + (j + 1) x height)
// and shows track firstTrack + j.
struct ALaneRows {
    int32_t top = 0;
    int32_t laneHeight = 1;
    int32_t visibleLanes = 24;
    int32_t firstTrack = 0;

    int32_t Bottom() const { return top + visibleLanes * laneHeight; }
    // The lane whose rows hold y, or -1.
    int32_t LaneAt(int32_t y) const;
};

// A press and a release at most 4 pixels apart in both directions.
inline constexpr int32_t kClickSlack = 4;
bool IsClick(int32_t anchorY, int32_t y, int64_t anchorSample, int64_t sample, double pixelsPerSample);

// The tracks of every visible lane that overlaps the rows between y0 and y1.
uint32_t DraggedTracks(const ALaneRows& rows, int32_t y0, int32_t y1);

struct ASelectionResult {
    uint32_t in = 0;
    uint32_t out = 0;
    uint32_t tracks = 0;
    bool click = false;
};
// A region of a track that holds a position: its start and length.
using ARegionAt = std::function<bool(int32_t track, uint32_t position, uint32_t& start, uint32_t& length)>;
// The selection from the anchor to the release point.
ASelectionResult ResolveSelection(const ALaneRows& rows, int32_t anchorY, int64_t anchorSample, int32_t y,
                                  int64_t sample, double pixelsPerSample, uint32_t inPoint, uint32_t outPoint,
                                  const ARegionAt& regionAt);

// The rubber band between two points, its sides clamped to the lanes
// [lanesLeft, displayRight - 1]: which of its lines are drawn.
struct ASelectionBand {
    ALaneRect rect;
    bool leftEdge = false;
    bool rightEdge = false;
};
ASelectionBand SelectionBand(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t lanesLeft, int32_t displayRight);

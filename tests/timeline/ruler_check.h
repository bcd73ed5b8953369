#pragma once
// What every ruling keeps to, whatever the frame, the settings and the tempo
// map: its ticks show on the picture, and there are no more of them than
// the picture's width has room for. The ruler's tests and its fuzz target
// hold each ruling to it.

#include "ruler_ticks.h"
#include "tempo_map.h"

#include <cstddef>
#include <string>
#include <vector>

// Most ticks a ruling of a picture this wide makes: timecode labels are at
// least 70 pixels apart with at most nine minor ticks between two; a bar
// segment's labels are 70 and its minor ticks 5 pixels apart, and each of
// the map's segments may begin a step early with a few more, in each of the
// two periods of bar positions a picture shows; the text before the first
// beat repeats at least a pixel apart.
inline size_t RulerTickBound(int32_t pictureWidth)
{
    const auto width = static_cast<size_t>(pictureWidth);
    const size_t segments = 2 * (ATempoMap::kMaxSegments + 2);
    return width + width / 5 + width / 70 + 8 * segments + 16;
}

// Most labels a ruling measures: those it makes, and as many again left of
// the picture, within a picture's width of its edge.
inline size_t LabelsMeasuredBound(int32_t pictureWidth)
{
    return 2 * RulerTickBound(pictureWidth);
}

// Empty when every tick shows: a minor tick on a column of the picture, a
// label at least in part, the text before the first beat at least in part.
// Only the list's first tick, a timecode label that the minor ticks after
// it count from, may lie wholly left of the picture.
inline std::string TicksOffThePicture(const std::vector<ARulerTick>& ticks, int32_t pictureWidth,
                                      ATextWidth& widths)
{
    for (size_t i = 0; i < ticks.size(); ++i) {
        const ARulerTick& t = ticks[i];
        int64_t left = t.x;
        int64_t right = t.x + 1;
        if (t.kind == ATickKind::Major) {
            const int half = widths.Width(t.Label()) / 2;
            left = int64_t{t.x} - half;
            right = int64_t{t.x} + half;
            if (i == 0 && right <= 0)
                continue;
        } else if (t.kind == ATickKind::Text) {
            right = int64_t{t.x} + widths.Width(t.Label());
        }
        if (right <= 0 || left >= pictureWidth || (t.kind == ATickKind::Minor && (t.x < 0 || t.x >= pictureWidth)))
            return "tick " + std::to_string(i) + " of " + std::to_string(ticks.size()) + " at x " +
                   std::to_string(t.x) + " kind " + std::to_string(static_cast<int>(t.kind)) + " '" +
                   std::string(t.Label()) + "'";
    }
    return {};
}

/*
 * Works out where regions, In-Out points, memory marks and waveforms fall in one strip of the
 * lanes, in whole picture columns and rows. Waveforms need two calls in order: UpdateWaveRows
 * fills a table of rows for a lane height and gain, then WaveLines looks the overview bytes up in
 * it. That table leaves out two line widths at the top and bottom, as the wave box of LayOutRegion
 * does, so the two must change together.
 */
#include "lane_layout.h"

#include <algorithm>
#include <limits>

uint32_t ShadeColour(uint8_t shade)
{
    switch (shade) {
    case 0:
        return 0xD26E3C;
    case 1:
        return 0x1414FF;
    case 2:
        return 0xC0C0C0;
    case 3:
        return 0x279A38;
    default:
        return 0xF06432;
    }
}

uint32_t WavePenColour(uint8_t shade)
{
    return shade == 2 ? 0x969696 : 0x464646;
}

bool LayOutRegion(const AStripScale& strip, int32_t laneTop, int32_t laneBottom, uint32_t start, uint32_t length,
                  uint8_t shade, const ALaneMarks& marks, ARegionBox& box)
{
    if (length == 0)
        return false;
    // Both ends are inclusive, and 64 bits keep a region that ends past 2^32 from wrapping to a
    // small position.
    const int64_t last = static_cast<int64_t>(start) + length - 1;
    if (last < strip.from || start > strip.to)
        return false;
    const int64_t a = std::max<int64_t>(start, strip.from);
    const int64_t b = std::min<int64_t>(last, strip.to);
    box = ARegionBox{};
    const int32_t line = std::max(strip.line, 1);
    box.line = line;
    // The right side is exclusive: at 1/256 pixel per sample from sample 0 and column 0, a region
    // of 512 samples at 256 ends at sample 767 and fills columns 1 and 2, so right is 3.
    box.block = ALaneRect{strip.Column(a), laneTop + line, strip.Column(b) + 1, laneBottom - line};
    box.fill = ShadeColour(shade);
    if (marks.inPoint < marks.outPoint && marks.selected) {
        const int64_t in = std::max<int64_t>(a, marks.inPoint);
        const int64_t out = std::min<int64_t>(b, marks.outPoint);
        if (in <= out) {
            box.selected = ALaneRect{strip.Column(in), box.block.top, strip.Column(out) + 1, box.block.bottom};
            box.selectedFill = marks.active ? kInOutGreen : kInOutPale;
        }
    }
    box.leftEdge = start >= strip.from;
    box.rightEdge = last <= strip.to;
    // An end cut off by the strip has no edge line, so the waveform runs on to the strip's end
    // there. A region one column wide with both edges gets a wave box that is Empty().
    box.wave = ALaneRect{box.block.left + (box.leftEdge ? line : 0), box.block.top + line,
                         box.block.right - (box.rightEdge ? line : 0), box.block.bottom - line};
    box.waveFrom = strip.from + static_cast<int64_t>((box.wave.left - strip.x) / strip.pixelsPerSample);
    if (box.waveFrom < a)
        box.waveFrom = a;
    return true;
}

AInOutMarks LayOutInOut(const AStripScale& strip, int32_t width, uint32_t inPoint, uint32_t outPoint,
                        const ALaneRect& markerRow)
{
    AInOutMarks marks;
    const int64_t in = static_cast<int64_t>((static_cast<int64_t>(inPoint) - strip.from) * strip.pixelsPerSample);
    const int64_t out = static_cast<int64_t>((static_cast<int64_t>(outPoint) - strip.from) * strip.pixelsPerSample);
    const auto clamp = [width](int64_t c) { return static_cast<int32_t>(std::clamp<int64_t>(c, 0, width)); };
    if (inPoint < outPoint) {
        marks.band = true;
        marks.bandRect = ALaneRect{strip.x + clamp(in), markerRow.top + 1, strip.x + clamp(out), markerRow.bottom - 1};
        // Points that are both off the same side, or in one column, clamp to a band without width.
        marks.band = !marks.bandRect.Empty();
    }
    marks.inShown = in >= 0 && in < width;
    marks.inColumn = strip.x + static_cast<int32_t>(marks.inShown ? in : 0);
    marks.outShown = out >= 0 && out < width;
    marks.outColumn = strip.x + static_cast<int32_t>(marks.outShown ? out : 0);
    return marks;
}

std::string MemoryLabelText(const AMarkPoint& point)
{
    return "[" + point.label + "] " + point.name;
}

std::vector<AMemoryMark> LayOutMemories(const AStripScale& strip, const std::vector<AMarkPoint>& points,
                                        int32_t reach)
{
    std::vector<const AMarkPoint*> memories;
    for (const AMarkPoint& point : points)
        if (point.kind == 2 && !point.label.empty())
            memories.push_back(&point);
    std::stable_sort(memories.begin(), memories.end(),
                     [](const AMarkPoint* a, const AMarkPoint* b) { return a->position < b->position; });

    const auto beyond = static_cast<int64_t>(reach / strip.pixelsPerSample);
    std::vector<AMemoryMark> marks;
    // Columns from the project's start, the same for every strip.
    int64_t drawnEnd = std::numeric_limits<int64_t>::min();
    for (const AMarkPoint* point : memories) {
        const int64_t centre = static_cast<int64_t>(point->position * strip.pixelsPerSample);
        const int64_t left = centre - point->labelWidth / 2;
        // A label left out does not move drawnEnd. With labels 40 wide centred at 100, 130 and
        // 145, the first covers 80 to 120, the second would start at 110 and is dropped, and the
        // third starts at 125 and is drawn.
        const bool labelled = left >= drawnEnd;
        if (labelled)
            drawnEnd = left + point->labelWidth;
        const int64_t position = point->position;
        if (position < strip.from - beyond || position > strip.to + beyond)
            continue;
        marks.push_back(
            AMemoryMark{strip.Column(point->position), labelled ? MemoryLabelText(*point) : ""});
    }
    return marks;
}

bool UpdateWaveRows(AWaveRows& rows, int32_t laneHeight, int32_t gain, int32_t line)
{
    const int32_t h = laneHeight - 4 * std::max(line, 1);
    if (rows.height == h && rows.gain == gain)
        return false;
    rows.height = h;
    rows.gain = gain;
    const int64_t t = static_cast<int64_t>(h) * gain;
    // With a positive gain, higher bytes lie higher in the box and large swings are cut off at its
    // edges. For h 100 and gain 1, byte 128 gives row 50, byte 255 row 0, and byte 0 gives 100,
    // clamped to 99.
    for (int k = 0; k < 256; ++k) {
        // Both divisions truncate toward zero, as the table was made for.
        int64_t offset = (h - (63 + t * (k - 128)) / 127) / 2;
        offset = std::clamp<int64_t>(offset, 0, std::max(h - 1, 0));
        rows.row[k] = static_cast<int16_t>(offset);
    }
    return true;
}

void WaveLines(const AWaveColumn* columns, int32_t count, int32_t left, int32_t top, bool onePerPixel,
               const AWaveRows& rows, std::vector<AWaveLine>& lines)
{
    if (!onePerPixel) {
        for (int32_t i = 0; i < count; ++i) {
            if (!columns[i].present)
                continue;
            const int32_t x = left + i;
            // The end is excluded, so the added 1 keeps a line one pixel long when both bytes
            // share a row.
            lines.push_back(AWaveLine{x, top + rows.row[columns[i].first], x, top + rows.row[columns[i].second] + 1});
        }
        return;
    }
    // A line joins a column to the one before it, so a present column between absent ones draws
    // nothing.
    for (int32_t i = 1; i < count; ++i) {
        if (!columns[i].present || !columns[i - 1].present)
            continue;
        lines.push_back(AWaveLine{left + i - 1, top + rows.row[columns[i - 1].first], left + i,
                                  top + rows.row[columns[i].first]});
    }
}

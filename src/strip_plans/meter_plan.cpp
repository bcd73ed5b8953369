/*
 * Computes where the meters and their labels stand and which rows are lit; it returns plain
 * numbers and draws nothing. Layout constants are unscaled and go through ScalePixels edge by
 * edge, so sizes are differences of scaled edges and neighbours still meet after rounding.
 * MeterRow turns decibels into a row, on which BarBands and MeterFrame build, while MeterLabel
 * starts from MeterPlace.
 */
#include "meter_plan.h"

#include <algorithm>
#include <cstdio>

namespace {

struct ASegment {
    int32_t lowDb, highDb;
    int pixels;
};
// Five straight pieces; their pixels add up to the 105 rows below 0 dB.
constexpr ASegment kScale[] = {{-60, -50, 6}, {-50, -40, 10}, {-40, -10, 60}, {-10, -4, 11}, {-4, 0, 18}};

constexpr int kFirstTrackMeter = 12;
constexpr int kLastTrackMeter = 35;
constexpr int kFirstReturnMeter = 48;
constexpr int kLastReturnMeter = 55;
constexpr int kReturnLefts[8] = {859, 866, 875, 882, 891, 898, 907, 914};

// The groups of ten-pixel meters: first index, count, first column, first
// label.
struct AGroup {
    int first, count, left, label;
};
// Indexes 48 to 55 are left out because MeterPlace takes them from kReturnLefts.
constexpr AGroup kGroups[] = {{0, 12, 27, 1},   {12, 12, 234, 1}, {24, 12, 441, 13},
                              {36, 8, 648, 1},  {44, 4, 786, 1},  {56, 4, 936, 1}};

}  // namespace

int MeterTop(int dpi)
{
    return ScalePixels(kMeterTop, dpi);
}

int MeterHeight(int dpi)
{
    return ScalePixels(kMeterBottom, dpi) - ScalePixels(kMeterTop, dpi);
}

int MeterScrollRight(int dpi)
{
    return ScalePixels(kMeterScrollRight, dpi);
}

// Returns a row counted down from the meter's top, so a louder level gives a smaller row. Levels
// of -60 and below light nothing and give the full height; those above 0 give the same row as 0.
int MeterRow(int32_t db, int dpi)
{
    // The bridge picture's scale marks are drawn on the same rows.
    int lit = 0;
    int start = 0;
    for (const ASegment& s : kScale) {
        const int lower = ScalePixels(start, dpi);
        const int upper = ScalePixels(start + s.pixels, dpi);
        start += s.pixels;
        if (db >= s.highDb) {
            lit = upper;
            continue;
        }
        if (db >= s.lowDb) {
            // Half away from zero; the share is never negative here.
            const int64_t span = s.highDb - s.lowDb;
            // With unscaled pixels, -7 dB falls in the piece from 76 to 87: (2 * 3 * 11 + 6) / 12
            // = 6, which is 5.5 rounded up, so 82 rows are lit.
            lit = lower + static_cast<int>((2 * int64_t{db - s.lowDb} * (upper - lower) + span) / (2 * span));
        }
        break;
    }
    return MeterHeight(dpi) - lit;
}

AMeterPlace MeterPlace(int index, int dpi)
{
    // Both edges scaled, as the picture's recesses are.
    auto scaled = [dpi](int left, int width, int label) {
        const int l = ScalePixels(left, dpi);
        return AMeterPlace{l, ScalePixels(left + width, dpi) - l, label};
    };
    // Meters in a group stand 16 pixels apart: index 25 is the second of the third group, at 441 +
    // 16 = 457 with label 14.
    for (const AGroup& g : kGroups)
        if (index >= g.first && index < g.first + g.count)
            return scaled(g.left + 16 * (index - g.first), 10, g.label + index - g.first);
    if (index >= kFirstReturnMeter && index <= kLastReturnMeter) {
        const int n = index - kFirstReturnMeter;
        // Only the left meter of each pair carries a number; the 0 of the other makes MeterLabel
        // draw nothing.
        return scaled(kReturnLefts[n], 6, n % 2 == 0 ? n / 2 + 1 : 0);
    }
    return {};
}

bool MeterVisible(const AMeterPlace& place, int scroll, int clientWidth, int dpi)
{
    // The whole meter must fit, with 10 scaled pixels left free at the right edge.
    return place.width > 0 && place.left - scroll >= 0 && place.Right() - scroll <= clientWidth - ScalePixels(10, dpi);
}

std::vector<AColourRange> StandardColourRanges()
{
    return {{-70, -20, {180, 140, 250}}, {-20, -1, {115, 245, 225}}, {-1, 10, {240, 145, 145}}};
}

std::vector<ABand> BarBands(const std::vector<AColourRange>& ranges, int dpi)
{
    std::vector<ABand> bands;
    for (const AColourRange& r : ranges) {
        // Only ranges that reach below the top of the scale (0 dB) light
        // anything.
        if (!(0 >= r.lowDb || 0 >= r.highDb))
            continue;
        const int lower = MeterRow(r.lowDb, dpi);
        const int upper = MeterRow(std::min<int32_t>(r.highDb, 0), dpi);
        // Lower levels have larger rows, so a range lying wholly below the scale gives equal rows
        // and no band.
        if (upper < lower)
            bands.push_back({upper, lower, r.colour});
    }
    return bands;
}

AMeterFrame MeterFrame(int32_t level, int32_t peak, int dpi)
{
    AMeterFrame frame;
    const int height = MeterHeight(dpi);
    // The height is one row past the bottom, so both tops start out as nothing lit.
    frame.litTop = height;
    frame.peakTop = height;
    frame.peakSource = MeterRow(0, dpi);  // the top of the 0 dB colour
    if (level > 0) {
        frame.over = true;
        return frame;
    }
    frame.blackTop = peak > 0 ? ScalePixels(kOverloadKeptRows, dpi) : 0;
    frame.litTop = MeterRow(level, dpi);
    frame.peakTop = MeterRow(peak, dpi);
    // The marker is cut at the bottom of the meter; a peak of -60 or less leaves it no rows.
    frame.peakRows = std::clamp(height - frame.peakTop, 0, ScalePixels(kPeakMarkerRows, dpi));
    return frame;
}

AMeterLabel MeterLabel(int index, int scroll, uint32_t armedTracks, int dpi)
{
    AMeterLabel label;
    const AMeterPlace place = MeterPlace(index, dpi);
    if (place.label == 0)
        return label;
    label.drawn = true;
    label.box = {place.left - scroll - ScalePixels(1, dpi), ScalePixels(kMeterBottom + 3, dpi), place.Right() - scroll,
                 ScalePixels(kMeterBottom + 14, dpi)};
    char text[16];
    std::snprintf(text, sizeof text, "%d", place.label);
    label.text = text;
    // Index 12 is bit 0, so index 14 tests bit 2. The range test comes first and keeps the shift
    // within 0 to 23.
    const bool armed = index >= kFirstTrackMeter && index <= kLastTrackMeter &&
                       (armedTracks >> (index - kFirstTrackMeter) & 1) != 0;
    label.fill = armed ? kAlarmRed : kBlack;
    label.ink = armed ? kWhite : kWindowGrey;
    // One-digit labels start further in than two-digit ones.
    label.textLeft = label.box.left + ScalePixels(place.label < 10 ? 3 : 1, dpi);
    return label;
}

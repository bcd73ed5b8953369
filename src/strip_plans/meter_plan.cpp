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
constexpr AGroup kGroups[] = {{0, 12, 27, 1},   {12, 12, 234, 1}, {24, 12, 441, 13},
                              {36, 8, 648, 1},  {44, 4, 786, 1},  {56, 4, 936, 1}};

}  // namespace

int MeterRow(int32_t db)
{
    int lit = 0;
    for (const ASegment& s : kScale) {
        if (db >= s.highDb) {
            lit += s.pixels;
            continue;
        }
        if (db >= s.lowDb) {
            // Half away from zero; the share is never negative here.
            const int64_t span = s.highDb - s.lowDb;
            lit += static_cast<int>((2 * int64_t{db - s.lowDb} * s.pixels + span) / (2 * span));
            break;
        }
    }
    return kMeterHeight - lit;
}

AMeterPlace MeterPlace(int index)
{
    for (const AGroup& g : kGroups)
        if (index >= g.first && index < g.first + g.count)
            return {g.left + 16 * (index - g.first), 10, g.label + index - g.first};
    if (index >= kFirstReturnMeter && index <= kLastReturnMeter) {
        const int n = index - kFirstReturnMeter;
        return {kReturnLefts[n], 6, n % 2 == 0 ? n / 2 + 1 : 0};
    }
    return {};
}

bool MeterVisible(const AMeterPlace& place, int scroll, int clientWidth)
{
    return place.width > 0 && place.left - scroll >= 0 && place.Right() - scroll <= clientWidth - 10;
}

std::vector<AColourRange> StandardColourRanges()
{
    return {{-70, -20, {180, 140, 250}}, {-20, -1, {115, 245, 225}}, {-1, 10, {240, 145, 145}}};
}

std::vector<ABand> BarBands(const std::vector<AColourRange>& ranges)
{
    std::vector<ABand> bands;
    for (const AColourRange& r : ranges) {
        // Only ranges that reach below the top of the scale (0 dB) light
        // anything.
        if (!(0 >= r.lowDb || 0 >= r.highDb))
            continue;
        const int lower = MeterRow(r.lowDb);
        const int upper = MeterRow(std::min<int32_t>(r.highDb, 0));
        if (upper < lower)
            bands.push_back({upper, lower, r.colour});
    }
    return bands;
}

AMeterFrame MeterFrame(int32_t level, int32_t peak)
{
    AMeterFrame frame;
    if (level > 0) {
        frame.over = true;
        return frame;
    }
    frame.blackTop = peak > 0 ? kOverloadKeptRows : 0;
    frame.litTop = MeterRow(level);
    frame.peakTop = MeterRow(peak);
    frame.peakRows = std::clamp(kMeterHeight - frame.peakTop, 0, kPeakMarkerRows);
    return frame;
}

AMeterLabel MeterLabel(int index, int scroll, uint32_t armedTracks)
{
    AMeterLabel label;
    const AMeterPlace place = MeterPlace(index);
    if (place.label == 0)
        return label;
    label.drawn = true;
    label.box = {place.left - scroll - 1, kMeterBottom + 3, place.Right() - scroll, kMeterBottom + 14};
    char text[16];
    std::snprintf(text, sizeof text, "%d", place.label);
    label.text = text;
    const bool armed = index >= kFirstTrackMeter && index <= kLastTrackMeter &&
                       (armedTracks >> (index - kFirstTrackMeter) & 1) != 0;
    label.fill = armed ? kAlarmRed : kBlack;
    label.ink = armed ? kWhite : kWindowGrey;
    label.textLeft = label.box.left + (place.label < 10 ? 3 : 1);
    return label;
}

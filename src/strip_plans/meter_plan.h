#pragma once
// What the meter bridge shows for a state, apart from drawing it: where
// each of the 60 meters sits, the scale law from dB to pixel rows, the
// bands of a fully lit bar, which rows one frame takes from where, and the
// channel number under a meter. Every place is given for 96 DPI and for
// the window's DPI (`dpi`), as the bridge picture of that scale has it.

#include "dpi_scale.h"
#include "picture_types.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kBridgeMeterCount = 60;
// Every meter spans these rows of the bridge picture drawn for 96 DPI.
inline constexpr int kMeterTop = 21;
inline constexpr int kMeterBottom = 131;
inline constexpr int kMeterHeight = kMeterBottom - kMeterTop;
// A meter value above full scale: the signal reached it.
inline constexpr int32_t kMeterOver = 1;
// The rows of the peak marker, taken from the bar's 0 dB colour.
inline constexpr int kPeakMarkerRows = 4;
inline constexpr int kPeakMarkerSource = 5;
// Rows of an earlier overload kept while the peak stays over.
inline constexpr int kOverloadKeptRows = 4;
// How far the compact layout's right arrow shifts the bridge.
inline constexpr int kMeterScrollRight = 215;
// The dark end every bar and the overload picture shade to.
inline constexpr ARgb kMeterShade{20, 10, 90};

// The meter's first row and its height at `dpi` (21 and 110 at 96).
int MeterTop(int dpi);
int MeterHeight(int dpi);
// How far the compact layout's right arrow shifts the bridge at `dpi`.
int MeterScrollRight(int dpi);

// The pixel row (from the meter's top) a value reaches: at 96 DPI 110
// shows nothing, 5 is 0 dB and above. At other DPIs the ends of the
// scale's straight pieces are scaled and the levels spread over them.
int MeterRow(int32_t db, int dpi = kBaseDpi);

struct AMeterPlace {
    int left = 0;  // bridge picture column
    int width = 0;
    int label = 0;  // the channel number under it; 0: none
    constexpr int Right() const { return left + width; }
};
// Index 0 .. 59 in the bridge picture at `dpi`; a place of width 0 for any
// other.
AMeterPlace MeterPlace(int index, int dpi = kBaseDpi);

// A meter is drawn only while it fits the bridge whole.
bool MeterVisible(const AMeterPlace& place, int scroll, int clientWidth, int dpi = kBaseDpi);

struct AColourRange {
    int32_t lowDb = 0, highDb = 0;
    ARgb colour;
};
// The three ranges every meter of the window gets.
std::vector<AColourRange> StandardColourRanges();

// Rows [top, bottom) of the lit bar shading from `colour` at the left to
// the dark end at the right.
struct ABand {
    int top = 0, bottom = 0;
    ARgb colour;
    friend constexpr bool operator==(const ABand&, const ABand&) = default;
};
std::vector<ABand> BarBands(const std::vector<AColourRange>& ranges, int dpi = kBaseDpi);

// One frame of a meter. Over: the whole meter is the overload picture.
// Otherwise rows [blackTop, litTop) are black, rows [litTop, height) come
// from the lit bar, and `peakRows` rows from peakTop on are the peak marker
// (rows kPeakMarkerSource.. of the bar). Rows above blackTop keep what the
// previous frame left there. `peakSource` is the bar's row the marker is
// copied from.
struct AMeterFrame {
    bool over = false;
    int blackTop = 0;
    int litTop = kMeterHeight;
    int peakTop = kMeterHeight;
    int peakRows = 0;
    int peakSource = kPeakMarkerSource;
    friend constexpr bool operator==(const AMeterFrame&, const AMeterFrame&) = default;
};
AMeterFrame MeterFrame(int32_t level, int32_t peak, int dpi = kBaseDpi);

// The channel number under a visible meter, in bridge client pixels.
struct AMeterLabel {
    bool drawn = false;  // the odd FX returns carry none
    ARect box;
    std::string text;
    ARgb fill;
    ARgb ink;
    int textLeft = 0;
};
AMeterLabel MeterLabel(int index, int scroll, uint32_t armedTracks, int dpi = kBaseDpi);

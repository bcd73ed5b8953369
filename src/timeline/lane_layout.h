#pragma once
// What one strip of the lanes shows, as rectangles and lines in picture
// columns: a region's coloured block with its In-Out part, edge lines and
// waveform box; the In-Out band and flags in the marker row; the memory
// marks; and a waveform's rows from the overview points. The drawing code
// only paints these.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ALaneRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;   // exclusive
    int32_t bottom = 0;  // exclusive

    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const ALaneRect&) const = default;
};

// Colours as 0x00BBGGRR.
inline constexpr uint32_t kInOutGreen = 0x279A38;
inline constexpr uint32_t kInOutPale = 0xA3EAA3;
inline constexpr uint32_t kRecordingRed = 0x1414FF;
uint32_t ShadeColour(uint8_t shade);
// The waveform pen on a block of the shade.
uint32_t WavePenColour(uint8_t shade);

// A strip of the picture: samples [from, to] drawn from column x on.
struct AStripScale {
    int64_t from = 0;
    int64_t to = 0;
    int32_t x = 0;
    double pixelsPerSample = 1.0 / 256;
    // The width of a drawn line (one pixel at 96 DPI) at the lanes' DPI.
    int32_t line = 1;

    int32_t Column(int64_t sample) const
    {
        return x + static_cast<int32_t>((sample - from) * pixelsPerSample);
    }
};

struct ARegionBox {
    ALaneRect block;  // filled with the shade's colour
    uint32_t fill = 0;
    ALaneRect selected;  // the In-Out part of a selected track; empty when none
    uint32_t selectedFill = 0;
    bool leftEdge = false;  // the region starts inside the strip
    bool rightEdge = false;
    int32_t line = 1;  // the edges' width, the strip's line
    ALaneRect wave;  // the waveform's box inside the edges
    int64_t waveFrom = 0;  // sample of the wave box's first column
};

struct ALaneMarks {
    uint32_t inPoint = 0;
    uint32_t outPoint = 0;
    bool selected = false;  // the lane's track is in selectedTracks
    bool active = false;    // ... and in activeTracks
};

// The box of a region of the lane whose rows are [laneTop, laneBottom);
// false when the region has no part in the strip.
bool LayOutRegion(const AStripScale& strip, int32_t laneTop, int32_t laneBottom, uint32_t start, uint32_t length,
                  uint8_t shade, const ALaneMarks& marks, ARegionBox& box);

// The marker row's In-Out band and the two flags.
struct AInOutMarks {
    bool band = false;
    ALaneRect bandRect;  // inverted with the band brush
    bool inShown = false;
    int32_t inColumn = 0;
    bool outShown = false;
    int32_t outColumn = 0;
};
AInOutMarks LayOutInOut(const AStripScale& strip, int32_t width, uint32_t inPoint, uint32_t outPoint,
                        const ALaneRect& markerRow);

// A memory mark in the strip.
struct AMemoryMark {
    int32_t column = 0;
    std::string label;  // "[" label "] " name
};
struct AMarkPoint {
    uint32_t position = 0;
    uint32_t kind = 0;  // 2: autolocator memory
    std::string label;
    std::string name;
    int32_t labelWidth = 0;  // of the drawn label, centred on the mark
};
// "[" label "] " name.
std::string MemoryLabelText(const AMarkPoint& point);
// The memories whose mark stands in the strip or within `reach` columns of
// its ends, in position order: a mark beside the strip still draws the part
// of its label that falls inside it. A mark's label is left out (empty)
// where it would overwrite the last label drawn before it; that is decided
// over all the memories, so every strip of the same scale agrees.
std::vector<AMemoryMark> LayOutMemories(const AStripScale& strip, const std::vector<AMarkPoint>& points,
                                        int32_t reach);

// The rows of the overview levels in a wave box of height h at a gain.
struct AWaveRows {
    int32_t height = -1;
    int32_t gain = 0;
    std::array<int16_t, 256> row{};
};
// Rebuilds the table when h x gain changed; true when it did. `line` is
// the width of a drawn line: the box is the lane less two of them a side.
bool UpdateWaveRows(AWaveRows& rows, int32_t laneHeight, int32_t gain, int32_t line = 1);

// An overview column: present or not, and the point's two bytes.
struct AWaveColumn {
    bool present = false;
    uint8_t first = 128;
    uint8_t second = 128;
};
struct AWaveLine {
    int32_t x0, y0, x1, y1;  // from (x0, y0) to (x1, y1), end excluded
};
// The lines of `count` columns from column `left` of a box whose top is
// `top`: one vertical line per present column at more than one sample per
// pixel, joined rows of the first bytes at one sample per pixel (an absent
// column breaks the line). Appends to `lines`.
void WaveLines(const AWaveColumn* columns, int32_t count, int32_t left, int32_t top, bool onePerPixel,
               const AWaveRows& rows, std::vector<AWaveLine>& lines);

#pragma once
// What the ruler shows over a span of the timeline: its major and minor
// ticks and its labels, in timecode or in bar.beat.clock as the project's
// display mode says. A pure function of the span, the scale and the time
// settings, so it is tested and measured without a window; the ruler's
// window only paints the list.

#include <cstdint>
#include <string_view>
#include <vector>

enum class ATickKind : uint8_t {
    Major,  // a line from y 0 to 10 and a label centred on it
    Minor,  // a line from y 0 to 5
    Text,   // a label alone, x is its left edge ("Before First Beat ...")
};

struct ARulerTick {
    int32_t x = 0;
    ATickKind kind = ATickKind::Minor;
    uint8_t length = 0;  // of the label
    char label[31] = {};

    std::string_view Label() const { return {label, length}; }
};

// Widths of texts in the ruler's font.
class ATextWidth {
public:
    virtual ~ATextWidth() = default;
    virtual int Width(std::string_view text) = 0;
};

struct ARulerFrame {
    int64_t spanStart = 0;  // absolute samples the picture covers
    int64_t spanEnd = 0;
    double pixelsPerSample = 1.0 / 256;
    int32_t pictureWidth = 0;
    uint32_t sampleRate = 48000;
};

inline constexpr std::string_view kBeforeFirstBeat = "Before First Beat ...";

// Replaces `ticks` with the ruling of the frame; reuses its storage. Every
// tick it gives shows on the picture (the first timecode label, which the
// minor ticks after it count from, may lie left of it), and what it makes
// and measures is bounded by the picture's width, whatever the frame, the
// time settings and the tempo map hold. An unknown frame rate or sample
// rate rules nothing in timecode.
void ComputeRulerTicks(const ARulerFrame& frame, ATextWidth& widths, std::vector<ARulerTick>& ticks);

// The timecode step of the ruling for `secondsPerSixth` seconds of picture
// per sixth of its width: the packed step and whether labels show subframes.
struct ATimecodeStep {
    double threshold;
    uint64_t step;
    bool subframes;
};
const ATimecodeStep& ChooseTimecodeStep(double secondsPerSixth);

// The bar steps, finest first.
inline constexpr uint64_t kBarSteps[17] = {0x1,      0x4,      0x100,     0x200,     0x400,     0x10000,
                                           0x20000,  0x50000,  0x100000,  0x200000,  0x500000,  0x1000000,
                                           0x2000000, 0x5000000, 0x10000000, 0x20000000, 0x50000000};

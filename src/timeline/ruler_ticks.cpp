/*
 * Fills the tick list of one ruler frame, ruled in timecode or in bars as the display setting
 * says. Both rulings walk from left to right and keep two measures of each tick: a packed word,
 * which decides the label and the next step, and a sample position, which decides the pixel.
 * Timecode walks the labels and puts the minor ticks of a gap in front of the label that closes
 * it, while Bars cuts the span into segments and rules each one twice, labels first. The list is
 * therefore in walk order and not sorted by x.
 */
#include "ruler_ticks.h"

#include "bar_walk.h"
#include "frame_rates.h"
#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"
#include "packed_decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// Thresholds fall from row to row and ChooseTimecodeStep takes the first that fits, so the order
// matters. Each step has its value in one field only, for example 0x1000 is 10 in the frames pair;
// from one frame downwards the steps are subframes and the labels show them.
constexpr ATimecodeStep kTimecodeSteps[] = {
    {36000, 0x0000001000000000, false}, {18000, 0x0000000500000000, false}, {7200, 0x0000000200000000, false},
    {3600, 0x0000000100000000, false},  {1800, 0x30000000, false},          {1200, 0x20000000, false},
    {600, 0x10000000, false},           {300, 0x05000000, false},           {120, 0x02000000, false},
    {60, 0x01000000, false},            {30, 0x300000, false},              {20, 0x200000, false},
    {10, 0x100000, false},              {5, 0x050000, false},               {2, 0x020000, false},
    {1, 0x010000, false},               {0.4, 0x1000, false},               {0.2, 0x0500, false},
    {0.1, 0x0200, false},               {0.05, 0x0100, false},              {0.025, 0x50, true},
    {0.01, 0x20, true},                 {0.005, 0x10, true},                {0.0025, 0x05, true},
    {0.001, 0x02, true},                {0, 0x01, true},
};

constexpr uint64_t kOneBeatOneClock = 0x10101;  // bar 1 beat 1 clock 1 as offsets
constexpr uint64_t kTwoFrames = 0x200;
// A drop-frame label that does not exist is skipped two frames at a time; a
// minute never lacks more than a handful of them.
constexpr int kMaxLabelSkips = 16;
// Least distance in pixels between neighbouring ticks of the two bar passes, labelled and minor.
constexpr int kLabelledSpacing = 70;
constexpr int kMinorSpacing = 5;
// Timecode only: a full step is cut into ten parts, which gives nine minor ticks between two
// labels.
constexpr int kMinorPerLabel = 10;

constexpr size_t kBarStepCount = std::size(kBarSteps);

// The bar steps as the walk takes them, made once.
template <size_t... I>
std::array<ABarStep, sizeof...(I)> BarStepsOf(std::index_sequence<I...>)
{
    return {ABarStep(kBarSteps[I])...};
}

const ABarStep& BarStep(size_t i)
{
    static const std::array<ABarStep, kBarStepCount> steps = BarStepsOf(std::make_index_sequence<kBarStepCount>());
    return steps[i];
}

// Holds references to the caller's frame, width source and list, so it must not outlive the call
// that made it.
class ARuling {
public:
    ARuling(const ARulerFrame& frame, ATextWidth& widths, std::vector<ARulerTick>& ticks)
        : frame_(frame), widths_(widths), ticks_(ticks)
    {
        start_ = ToDisplayPosition(frame.spanStart);
        end_ = ToDisplayPosition(frame.spanEnd);
    }

    void Timecode();
    void Bars();

private:
    // Pixels are counted from the span's start, so a position before it gives a negative x.
    int32_t X(int64_t position) const
    {
        return static_cast<int32_t>(static_cast<double>(position - start_) * frame_.pixelsPerSample);
    }
    void Add(int32_t x, ATickKind kind, std::string_view label = {})
    {
        ARulerTick& tick = ticks_.emplace_back();
        tick.x = x;
        tick.kind = kind;
        // At most 30 characters are kept, so the zero-filled label array still ends in a zero
        // byte.
        tick.length = static_cast<uint8_t>(std::min(label.size(), sizeof tick.label - 1));
        if (tick.length != 0)
            std::memcpy(tick.label, label.data(), tick.length);
    }
    // A major tick with its label: the text shown, a space either side.
    void AddMajor(int32_t x, std::string_view shown)
    {
        char text[32];
        text[0] = ' ';
        // Leaves room in the buffer for the two spaces.
        const size_t n = std::min(shown.size(), sizeof text - 3);
        std::memcpy(text + 1, shown.data(), n);
        text[n + 1] = ' ';
        Add(x, ATickKind::Major, std::string_view(text, n + 2));
    }
    void AddLabelled(int32_t x, ATimePosition& value, bool subframes)
    {
        AddMajor(x, FormatForDisplay(value, subframes));
    }
    void AddBarLabel(int32_t x, const ABarFields& fields)
    {
        // A value holding only the fields prints them without a conversion.
        ATimePosition value;
        value.WriteBar(fields.bar);
        value.WriteBeat(fields.beat);
        value.WriteClock(fields.clock);
        char shown[32];
        // The limit keeps the view inside the buffer even if FormatTo returns a larger count.
        const size_t n = std::min(FormatTo(value, kBarsPattern, shown, sizeof shown), sizeof shown - 1);
        AddMajor(x, std::string_view(shown, n));
    }
    // The word normalised: loaded into a value and read back.
    static uint64_t Normalised(uint64_t word, ATimePosition& value)
    {
        // The value keeps the loaded position afterwards; Timecode relies on this to carry the
        // walk to its next round.
        value.FromPackedDecimal(word);
        return value.ToPackedDecimal();
    }
    bool BarPass(ABarWalk& walk, uint64_t e, uint64_t f, int spacing, bool labelled);

    const ARulerFrame& frame_;
    ATextWidth& widths_;
    std::vector<ARulerTick>& ticks_;
    int64_t start_ = 0;
    int64_t end_ = 0;
};

void ARuling::Timecode()
{
    // Seconds of picture in a sixth of its width: 1200 pixels at 1/256 pixel per sample and 48000
    // Hz last 6.4 s, so q is about 1.07 and the step becomes one second.
    const double q = frame_.pictureWidth / (6.0 * frame_.pixelsPerSample * frame_.sampleRate);
    const ATimecodeStep& row = ChooseTimecodeStep(q);
    const uint32_t radices[4] = {100, NominalFramesPerSecond(), 60, 60};
    const uint64_t stepCount = DecimalToCount(row.step, radices);
    if (stepCount == 0)
        return;

    ATimePosition value;
    // A span that starts before zero is walked from position 0, while x is still measured from the
    // real start.
    value.SetSamples(std::max<int64_t>(start_, 0));
    // Rounding down puts the first label at or before the left edge, so the gap the edge cuts
    // through gets its minor ticks too.
    uint64_t w = FloorToStep(value.ToPackedDecimal(), row.step, kTimecodeFieldWidths);
    value.FromPackedDecimal(w);

    bool first = true;
    uint64_t previousWord = 0;
    int32_t previousX = 0;
    for (;;) {
        w = value.ToPackedDecimal();
        const int64_t s = value.SampleCount();
        const int32_t x = X(s);
        if (!first) {
            // The gap may be shorter or longer than a step. At 25 fps with ten-frame steps, the
            // gap from frame 20 to the next second is 500 of 1000 subframes, so l is 5 and four
            // minor ticks keep the usual spacing. A gap of two steps gives 20, which is halved to
            // 10.
            int64_t l = static_cast<int64_t>(kMinorPerLabel * (DecimalToCount(w, radices) - DecimalToCount(previousWord, radices)) /
                                             stepCount);
            if (l > kMinorPerLabel)
                l /= 2;
            for (int64_t j = 1; l > 1 && j < l; ++j)
                Add(static_cast<int32_t>(previousX + 1 + (j * (x - previousX)) / l), ATickKind::Minor);
        }
        // Tested after the minor ticks, so the gap that runs over the right edge is still filled.
        if (s > end_)
            return;
        AddLabelled(x, value, row.subframes);
        // The label that reaches hour 24 is drawn, then the walk ends.
        if (PackedField(w, 8, 2) >= 24)
            return;

        // Labels past a field's end (frame 30 at 25 fps) carry before the
        // step rounds them; a label that loading lowers is one drop-frame
        // counting skips, rounded as asked and moved on below.
        const uint64_t asked = PackedAdd(w, row.step);
        // At 25 fps frame 20 plus ten frames asks for frame 30, which loads as one second and 5
        // frames and is then rounded down to the full second.
        const uint64_t loaded = Normalised(asked, value);
        uint64_t requested = FloorToStep(loaded < asked ? asked : loaded, row.step, kTimecodeFieldWidths);
        uint64_t got = Normalised(requested, value);
        for (int skips = 0; got < requested && skips < kMaxLabelSkips; ++skips) {
            // In drop-frame counting 00:01:00:00 does not exist and loads as a lower label; two
            // frames on, 00:01:00:02 does exist and loads unchanged, which ends the loop.
            requested = PackedAdd(requested, kTwoFrames);
            got = Normalised(requested, value);
        }
        // A walk that does not move forward ends, whatever the labels do.
        if (value.SampleCount() < s || got <= w)
            return;
        previousWord = w;
        previousX = x;
        first = false;
    }
}

// Rules one segment from word e towards f with the finest bar step that is at least `spacing`
// pixels wide at e, or the coarsest if none is. Returns false once a tick lies beyond the right
// edge, which ends the whole ruling.
bool ARuling::BarPass(ABarWalk& walk, uint64_t e, uint64_t f, int spacing, bool labelled)
{
    const ABarTick from = walk.At(e);
    size_t chosen = kBarStepCount - 1;
    for (size_t i = 0; i < kBarStepCount; ++i) {
        if (X(walk.Offset(from, e, BarStep(i)).samples) - X(from.samples) >= spacing) {
            chosen = i;
            break;
        }
    }
    const ABarStep& barStep = BarStep(chosen);
    const uint64_t step = barStep.word;
    // Bars, beats and clocks count from 1, so the rounding is done on offsets from 1.1.1. With a
    // step of two bars, bar 8 is offset 7, rounds to 6 and gives bar 7; the labels fall on bars 1,
    // 3, 5, 7.
    const uint64_t floored = FloorToStep(PackedSubtract(e, kOneBeatOneClock), step, kBarsFieldWidths);
    const uint64_t firstTick = PackedAdd(floored, kOneBeatOneClock);
    // The limit is never below one step after the first tick, even when f comes sooner.
    const uint64_t lastTick =
        std::max(f, PackedAdd(PackedAdd(FloorToStep(floored, step, kBarsFieldWidths), step), kOneBeatOneClock));

    ABarTick tick = walk.At(firstTick);
    while (tick.word <= lastTick) {
        const int32_t x = X(tick.samples);
        if (labelled) {
            const size_t before = ticks_.size();
            AddBarLabel(x, tick.fields);
            // A label is centred on its tick, so it is dropped only when its left edge is past the
            // picture. Its width is known only from the stored text, hence the add and the
            // removal.
            if (x - widths_.Width(ticks_[before].Label()) / 2 >= frame_.pictureWidth) {
                ticks_.pop_back();
                return false;
            }
        } else {
            if (x >= frame_.pictureWidth)
                return false;
            Add(x, ATickKind::Minor);
        }
        const uint64_t word = tick.word;
        const int64_t samples = tick.samples;
        walk.Advance(tick, barStep);
        // Ends the pass if the walk stops advancing, which would otherwise repeat the same tick
        // forever.
        if (tick.word <= word || tick.samples < samples)
            break;
    }
    return true;
}

void ARuling::Bars()
{
    // One copy of the map for the whole ruling, taken under the lock.
    ATimeSettings& settings = TimeSettings();
    ABarWalk walk = [&settings] {
        ATimeSettingsGuard guard(settings);
        return ABarWalk(settings.TempoMap());
    }();
    const int64_t firstBeat = walk.FirstBeat();
    int64_t begin = start_;
    if (start_ < firstBeat) {
        const int t = widths_.Width(kBeforeFirstBeat);
        // One repeat is the text plus 10 pixels in samples, and at least 1 because it is a divisor
        // below.
        const int64_t l = std::max<int64_t>(1, std::llround((t + 10) / frame_.pixelsPerSample));
        const int64_t from = start_ + l / 2;
        // Division rounded towards minus infinity, as plain division would round negative
        // positions up: from -5 with l 4 gives -8. Multiples of l keep the texts at fixed timeline
        // positions while the span moves.
        int64_t at = (from >= 0 ? from / l : -((-from + l - 1) / l)) * l;
        for (; at < end_ && at < firstBeat; at += l)
            Add(X(at) - t / 2, ATickKind::Text, kBeforeFirstBeat);
        begin = firstBeat;
    }

    uint64_t cursor = PackedSubtract(walk.WordAt(begin), kOneBeatOneClock);
    // Clears the beat and clock digits, so the walk begins at the start of a bar.
    cursor = PackedAdd(cursor & ~uint64_t{0xFFFF}, kOneBeatOneClock);
    const uint64_t last = walk.WordAt(end_);

    while (cursor <= last) {
        const auto bar = static_cast<uint16_t>(PackedField(cursor, 4, 4));
        const uint16_t nextBar = walk.NextChangeBar(bar);
        uint64_t segmentEnd = 0;
        // Writes the bar number as four decimal digits from digit 4 up, so bar 12 becomes
        // 0x120000, and 0x120101 once beat 1 and clock 1 are added.
        for (int d = 0, b = nextBar; d < 4; ++d, b /= 10)
            segmentEnd |= static_cast<uint64_t>(b % 10) << (4 * (4 + d));
        segmentEnd = std::min(PackedAdd(segmentEnd, 0x0101), last);
        const ABarTick e = walk.At(cursor);
        const ABarTick f = walk.At(segmentEnd);
        // A segment must end past the cursor as well as past its own start:
        // in a map whose bars have more than 99 beats a cursor can normalise
        // to an earlier word, and the same segment would come round forever.
        if (f.word <= e.word || f.samples <= e.samples || f.word <= cursor)
            break;
        if (!BarPass(walk, e.word, f.word, kLabelledSpacing, true) ||
            !BarPass(walk, e.word, f.word, kMinorSpacing, false))
            return;
        cursor = f.word;
    }

    // Bar 9999 is the highest that four digits hold. This point is reached only if no pass ran
    // past the right edge.
    const ABarTick lastBar = walk.At(0x99990101);
    if (lastBar.samples >= start_ && lastBar.samples <= end_)
        AddBarLabel(X(lastBar.samples), lastBar.fields);
}

}  // namespace

const ATimecodeStep& ChooseTimecodeStep(double secondsPerSixth)
{
    for (const ATimecodeStep& row : kTimecodeSteps)
        if (row.threshold <= secondsPerSixth)
            return row;
    // Reached only for a negative or NaN argument, since the last threshold is 0.
    return kTimecodeSteps[std::size(kTimecodeSteps) - 1];
}

void ComputeRulerTicks(const ARulerFrame& frame, ATextWidth& widths, std::vector<ARulerTick>& ticks)
{
    ticks.clear();
    // Both rulings divide by the scale, and Timecode by the rate as well; an unusable frame leaves
    // the list empty.
    if (frame.pixelsPerSample <= 0 || frame.sampleRate == 0 || frame.pictureWidth <= 0)
        return;
    ARuling ruling(frame, widths, ticks);
    if (ReadTimeSetting(&ATimeSettings::BarsDisplay))
        ruling.Bars();
    else
        ruling.Timecode();
}

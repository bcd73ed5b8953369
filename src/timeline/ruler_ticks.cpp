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
#include <limits>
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
constexpr int kLabelledSpacing = 70;
constexpr int kMinorSpacing = 5;
constexpr int kMinorPerLabel = 10;
// Timecode labels no closer than bar labels. The step the picture's seconds
// choose is wider in any picture of a window's width at any rate the
// recorder runs; a rate that disagrees with the one the labels are counted
// at (a settings reply's) chooses one far narrower, and the step widens.
constexpr int kMinLabelStepPixels = kLabelledSpacing;
// A column far off the picture only has to stay off it: a column beyond
// int32 has no value, and one wrapped round would pass the right-edge stops.
// Distances between columns (a step's width, the minor ticks between two
// labels) are taken before the columns are cut to the ticks' range, so a
// label far off the picture still spaces what follows it truly.
constexpr int64_t kFarTickColumn = int64_t{1} << 30;
constexpr double kFarColumn = 0x1p58;
constexpr double kLongestTextRepeat = 0x1p40;
constexpr int64_t kBarsPeriod = int64_t{1} << 32;
constexpr int kBarsPeriods = 2;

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
    int64_t Column(int64_t position) const
    {
        const double x = (static_cast<double>(position) - static_cast<double>(start_)) * frame_.pixelsPerSample;
        return static_cast<int64_t>(std::clamp(x, -kFarColumn, kFarColumn));
    }
    static int32_t TickColumn(int64_t column)
    {
        return static_cast<int32_t>(std::clamp(column, -kFarTickColumn, kFarTickColumn));
    }
    int32_t X(int64_t position) const { return TickColumn(Column(position)); }
    // A bar position's column in the period the ruling is in.
    int64_t BarColumn(int64_t samples) const { return Column(samples + periodBase_); }
    int32_t BarX(int64_t samples) const { return TickColumn(BarColumn(samples)); }

    void Add(int32_t x, ATickKind kind, std::string_view label = {})
    {
        ARulerTick& tick = ticks_.emplace_back();
        tick.x = x;
        tick.kind = kind;
        tick.length = static_cast<uint8_t>(std::min(label.size(), sizeof tick.label - 1));
        if (tick.length != 0)
            std::memcpy(tick.label, label.data(), tick.length);
    }
    // A major tick with its label: the text shown, a space either side. A
    // label wholly left of the picture is left out unless `keepLeft`; one
    // past its right edge too, and false then ends the walk.
    bool AddMajor(int32_t x, std::string_view shown, bool keepLeft = false)
    {
        char text[32];
        text[0] = ' ';
        const size_t n = std::min(shown.size(), sizeof text - 3);
        std::memcpy(text + 1, shown.data(), n);
        text[n + 1] = ' ';
        const std::string_view label(text, n + 2);
        const int64_t half = widths_.Width(label) / 2;
        if (x - half >= frame_.pictureWidth)
            return false;
        if (keepLeft || x + half > 0)
            Add(x, ATickKind::Major, label);
        return true;
    }
    void AddMinor(int32_t x)
    {
        if (x >= 0 && x < frame_.pictureWidth)
            Add(x, ATickKind::Minor);
    }
    // The minor ticks between two labels `counted` smallest units apart:
    // ten divisions to a step, halved past one step (the labels a drop-frame
    // minute skips), and never more than ten whatever the counts jump by.
    void AddMinorsBetween(int64_t previousX, int64_t x, uint64_t counted, uint64_t stepCount)
    {
        uint64_t l = counted >= 2 * stepCount ? 2 * kMinorPerLabel : kMinorPerLabel * counted / stepCount;
        if (l > kMinorPerLabel)
            l /= 2;
        for (uint64_t j = 1; l > 1 && j < l; ++j)
            AddMinor(TickColumn(previousX + 1 + static_cast<int64_t>(j) * (x - previousX) / static_cast<int64_t>(l)));
    }
    bool AddBarLabel(int32_t x, const ABarFields& fields)
    {
        // A value holding only the fields prints them without a conversion.
        ATimePosition value;
        value.WriteBar(fields.bar);
        value.WriteBeat(fields.beat);
        value.WriteClock(fields.clock);
        char shown[32];
        const size_t n = std::min(FormatTo(value, kBarsPattern, shown, sizeof shown), sizeof shown - 1);
        return AddMajor(x, std::string_view(shown, n));
    }
    // The word normalised: loaded into a value and read back.
    static uint64_t Normalised(uint64_t word, ATimePosition& value)
    {
        value.FromPackedDecimal(word);
        return value.ToPackedDecimal();
    }
    bool BarPass(ABarWalk& walk, uint64_t e, uint64_t f, int spacing, bool labelled);
    bool BarsInPeriod(ABarWalk& walk, int64_t start, int64_t end);
    const ATimecodeStep& TimecodeStep(const uint32_t (&radices)[4]);
    uint64_t WrapCount(uint32_t wrapLength, const uint32_t (&radices)[4]);

    const ARulerFrame& frame_;
    ATextWidth& widths_;
    std::vector<ARulerTick>& ticks_;
    int64_t start_ = 0;
    int64_t end_ = 0;
    // Where the period of bar positions being ruled begins.
    int64_t periodBase_ = 0;
};

// The row the picture's seconds choose, widened until its labels lie at
// least kMinLabelStepPixels apart in the arithmetic's own samples.
const ATimecodeStep& ARuling::TimecodeStep(const uint32_t (&radices)[4])
{
    const double q = frame_.pictureWidth / (6.0 * frame_.pixelsPerSample * frame_.sampleRate);
    const ATimecodeStep* row = &ChooseTimecodeStep(q);
    ATimePosition length;
    for (; row != std::begin(kTimecodeSteps); --row) {
        if (DecimalToCount(row->step, radices) == 0)
            continue;
        length.FromPackedDecimal(row->step);
        if (static_cast<double>(length.SampleCount()) * frame_.pixelsPerSample >= kMinLabelStepPixels)
            break;
    }
    return *row;
}

// The count of the label the wrap length would show if the clock did not
// wrap: what one wrap period adds to the counts of the labels after it.
uint64_t ARuling::WrapCount(uint32_t wrapLength, const uint32_t (&radices)[4])
{
    ATimePosition wrap;
    wrap.SetSamples(wrapLength);
    wrap.SetWrapAt24Hours(false);
    return DecimalToCount(wrap.ToPackedDecimal(), radices);
}

// The labels the clock shows. Shown positions past the wrap length show the
// wrapped labels, so the walk runs over the labels of one wrap period at a
// time and places them from the period's first sample: a label the clock
// never reaches in a period (24:00:00:00, or any past a wrap length the
// 32-bit count caps) starts the next period at 00:00:00:00.
void ARuling::Timecode()
{
    TimecodeRules rules;
    uint8_t code;
    {
        ATimeSettings& settings = TimeSettings();
        ATimeSettingsGuard guard(settings);
        code = settings.FrameRateCode();
        // An unknown frame rate or sample rate has no labels to rule.
        if (!TimecodeRulesOf(code, settings.SampleRateIndex(), rules) || rules.wrapLength == 0)
            return;
    }
    const uint32_t radices[4] = {100, NominalFramesPerSecondOf(code), 60, 60};
    const ATimecodeStep& row = TimecodeStep(radices);
    const uint64_t stepCount = DecimalToCount(row.step, radices);
    if (stepCount == 0)
        return;

    const int64_t from = std::max<int64_t>(start_, 0);
    int64_t periodStart = from - from % rules.wrapLength;
    uint64_t periodCount = 0;
    ATimePosition value;
    value.SetSamples(from);
    uint64_t w = FloorToStep(value.ToPackedDecimal(), row.step, kTimecodeFieldWidths);
    value.FromPackedDecimal(w);

    // Past its first label the walk stays on the picture, and the step's
    // width on it bounds the labels; a step at its widest may still be
    // narrower than that, and this bounds them then.
    const int64_t maxLabels = frame_.pictureWidth / kMinLabelStepPixels + 3;
    bool first = true;
    uint64_t previousCount = 0;
    int64_t previousX = 0;
    for (int64_t labels = 0;; ++labels) {
        w = value.ToPackedDecimal();
        int64_t s = value.SampleCount();
        if (s >= rules.wrapLength) {
            // No span reaches the end of the 64-bit count; a frame that says
            // it does has no more labels there.
            if (periodStart > std::numeric_limits<int64_t>::max() - 2 * int64_t{rules.wrapLength})
                return;
            periodStart += rules.wrapLength;
            periodCount += WrapCount(rules.wrapLength, radices);
            value.FromPackedDecimal(0);
            w = 0;
            s = 0;
        }
        const int64_t at = periodStart + s;
        const int64_t x = Column(at);
        const uint64_t count = periodCount + DecimalToCount(w, radices);
        if (!first && count > previousCount)
            AddMinorsBetween(previousX, x, count - previousCount, stepCount);
        if (at > end_ || labels == maxLabels)
            return;
        // The first label, at or before the picture's left edge, stays: the
        // minor ticks after it count from it.
        if (!AddMajor(TickColumn(x), FormatForDisplay(value, row.subframes), first))
            return;

        // Labels past a field's end (frame 30 at 25 fps) carry before the
        // step rounds them; a label that loading lowers is one drop-frame
        // counting skips, rounded as asked and moved on below.
        const uint64_t asked = PackedAdd(w, row.step);
        const uint64_t loaded = Normalised(asked, value);
        uint64_t requested = FloorToStep(loaded < asked ? asked : loaded, row.step, kTimecodeFieldWidths);
        uint64_t got = Normalised(requested, value);
        for (int skips = 0; got < requested && skips < kMaxLabelSkips; ++skips) {
            requested = PackedAdd(requested, kTwoFrames);
            got = Normalised(requested, value);
        }
        // A walk that does not move forward ends, whatever the labels do.
        if (value.SampleCount() < s || got <= w)
            return;
        previousCount = count;
        previousX = x;
        first = false;
    }
}

bool ARuling::BarPass(ABarWalk& walk, uint64_t e, uint64_t f, int spacing, bool labelled)
{
    const ABarTick from = walk.At(e);
    size_t chosen = kBarStepCount - 1;
    for (size_t i = 0; i < kBarStepCount; ++i) {
        if (BarColumn(walk.Offset(from, e, BarStep(i)).samples) - BarColumn(from.samples) >= spacing) {
            chosen = i;
            break;
        }
    }
    const ABarStep& barStep = BarStep(chosen);
    const uint64_t step = barStep.word;
    const uint64_t floored = FloorToStep(PackedSubtract(e, kOneBeatOneClock), step, kBarsFieldWidths);
    const uint64_t firstTick = PackedAdd(floored, kOneBeatOneClock);
    const uint64_t lastTick =
        std::max(f, PackedAdd(PackedAdd(FloorToStep(floored, step, kBarsFieldWidths), step), kOneBeatOneClock));

    ABarTick tick = walk.At(firstTick);
    while (tick.word <= lastTick) {
        const int32_t x = BarX(tick.samples);
        if (labelled) {
            // A label is far narrower than the picture: one centred more than
            // the picture's width left of it is not made at all, so the
            // labels of a malformed map's segments long before the picture
            // cost no printing and no measuring.
            if (x >= -frame_.pictureWidth && !AddBarLabel(x, tick.fields))
                return false;
        } else {
            if (x >= frame_.pictureWidth)
                return false;
            AddMinor(x);
        }
        const uint64_t word = tick.word;
        const int64_t samples = tick.samples;
        walk.Advance(tick, barStep);
        if (tick.word <= word || tick.samples < samples)
            break;
    }
    return true;
}

// Bar positions are the low 32 bits of a count: the clock shows a position
// past them with the bars of those bits. The ruling runs over the period
// the picture starts in and the next, as far as a picture at the widest
// zoom reaches, each in the period's own positions.
void ARuling::Bars()
{
    // One copy of the map for the whole ruling, taken under the lock.
    ATimeSettings& settings = TimeSettings();
    ABarWalk walk = [&settings] {
        ATimeSettingsGuard guard(settings);
        return ABarWalk(settings.TempoMap());
    }();
    if (start_ > std::numeric_limits<int64_t>::max() - kBarsPeriods * kBarsPeriod)
        return;
    int64_t base = start_ >= kBarsPeriod ? start_ - start_ % kBarsPeriod : 0;
    for (int period = 0; period < kBarsPeriods && base <= end_; ++period, base += kBarsPeriod) {
        periodBase_ = base;
        if (!BarsInPeriod(walk, std::max(start_, base) - base, std::min(end_ - base, kBarsPeriod - 1)))
            return;
    }
}

// False when the ruling reached the picture's right edge.
bool ARuling::BarsInPeriod(ABarWalk& walk, int64_t start, int64_t end)
{
    const int64_t firstBeat = walk.FirstBeat();
    int64_t begin = start;
    if (start < firstBeat) {
        const int t = widths_.Width(kBeforeFirstBeat);
        // Texts at least a pixel apart however the font measures, so no
        // more of them than the picture has columns; a repeat longer than
        // any span a picture shows is as good as none.
        const double repeat = std::round(std::max(t + 10, 1) / frame_.pixelsPerSample);
        const auto l = static_cast<int64_t>(std::clamp(repeat, 1.0, kLongestTextRepeat));
        // No picture starts this far below 0, and above it the multiples of
        // the repeat stay in range.
        const int64_t from = std::max(start, std::numeric_limits<int64_t>::min() / 2) + l / 2;
        int64_t at = from / l * l;
        if (at > from)
            at -= l;
        for (int32_t n = 0; at < end && at < firstBeat && n <= frame_.pictureWidth; at += l, ++n) {
            const int32_t x = BarX(at) - t / 2;
            if (x >= frame_.pictureWidth)
                return false;
            if (x + t > 0)
                Add(x, ATickKind::Text, kBeforeFirstBeat);
        }
        begin = firstBeat;
    }

    uint64_t cursor = PackedSubtract(walk.WordAt(begin), kOneBeatOneClock);
    cursor = PackedAdd(cursor & ~uint64_t{0xFFFF}, kOneBeatOneClock);
    const uint64_t last = walk.WordAt(end);

    while (cursor <= last) {
        const auto bar = static_cast<uint16_t>(PackedField(cursor, 4, 4));
        const uint16_t nextBar = walk.NextChangeBar(bar);
        uint64_t segmentEnd = 0;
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
            return false;
        cursor = f.word;
    }

    const ABarTick lastBar = walk.At(0x99990101);
    if (lastBar.samples >= start && lastBar.samples <= end)
        return AddBarLabel(BarX(lastBar.samples), lastBar.fields);
    return true;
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
    if (!(frame.pixelsPerSample > 0) || !std::isfinite(frame.pixelsPerSample) || frame.sampleRate == 0 ||
        frame.pictureWidth <= 0)
        return;
    ARuling ruling(frame, widths, ticks);
    if (ReadTimeSetting(&ATimeSettings::BarsDisplay))
        ruling.Bars();
    else
        ruling.Timecode();
}

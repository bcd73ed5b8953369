#include "ruler_ticks.h"

#include "frame_rates.h"
#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"
#include "packed_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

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
    int32_t X(int64_t position) const
    {
        return static_cast<int32_t>(static_cast<double>(position - start_) * frame_.pixelsPerSample);
    }
    void Add(int32_t x, ATickKind kind, std::string_view label = {})
    {
        ARulerTick& tick = ticks_.emplace_back();
        tick.x = x;
        tick.kind = kind;
        tick.length = static_cast<uint8_t>(std::min(label.size(), sizeof tick.label - 1));
        if (tick.length != 0)
            std::memcpy(tick.label, label.data(), tick.length);
    }
    void AddLabelled(int32_t x, ATimePosition& value, bool subframes)
    {
        char text[32];
        text[0] = ' ';
        const std::string shown = FormatForDisplay(value, subframes);
        const size_t n = std::min(shown.size(), sizeof text - 3);
        std::memcpy(text + 1, shown.data(), n);
        text[n + 1] = ' ';
        Add(x, ATickKind::Major, std::string_view(text, n + 2));
    }
    // The word normalised: loaded into a value and read back.
    static uint64_t Normalised(uint64_t word, ATimePosition& value)
    {
        value.FromPackedDecimal(word);
        return value.ToPackedDecimal();
    }
    static int64_t SamplesOf(uint64_t word)
    {
        ATimePosition value;
        value.FromPackedDecimal(word);
        return value.SampleCount();
    }
    bool BarPass(uint64_t e, uint64_t f, int spacing, bool labelled);

    const ARulerFrame& frame_;
    ATextWidth& widths_;
    std::vector<ARulerTick>& ticks_;
    int64_t start_ = 0;
    int64_t end_ = 0;
};

void ARuling::Timecode()
{
    const double q = frame_.pictureWidth / (6.0 * frame_.pixelsPerSample * frame_.sampleRate);
    const ATimecodeStep& row = ChooseTimecodeStep(q);
    const uint32_t radices[4] = {100, NominalFramesPerSecond(), 60, 60};
    const uint64_t stepCount = DecimalToCount(row.step, radices);
    if (stepCount == 0)
        return;

    ATimePosition value;
    value.SetSamples(std::max<int64_t>(start_, 0));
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
            int64_t l = static_cast<int64_t>(kMinorPerLabel * (DecimalToCount(w, radices) - DecimalToCount(previousWord, radices)) /
                                             stepCount);
            if (l > kMinorPerLabel)
                l /= 2;
            for (int64_t j = 1; l > 1 && j < l; ++j)
                Add(static_cast<int32_t>(previousX + 1 + (j * (x - previousX)) / l), ATickKind::Minor);
        }
        if (s > end_)
            return;
        AddLabelled(x, value, row.subframes);
        if (PackedField(w, 8, 2) >= 24)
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
        previousWord = w;
        previousX = x;
        first = false;
    }
}

bool ARuling::BarPass(uint64_t e, uint64_t f, int spacing, bool labelled)
{
    const int64_t eSamples = SamplesOf(e);
    uint64_t step = kBarSteps[16];
    for (uint64_t candidate : kBarSteps) {
        if (X(SamplesOf(PackedAdd(e, candidate))) - X(eSamples) >= spacing) {
            step = candidate;
            break;
        }
    }
    const uint64_t floored = FloorToStep(PackedSubtract(e, kOneBeatOneClock), step, kBarsFieldWidths);
    const uint64_t firstTick = PackedAdd(floored, kOneBeatOneClock);
    const uint64_t lastTick =
        std::max(f, PackedAdd(PackedAdd(FloorToStep(floored, step, kBarsFieldWidths), step), kOneBeatOneClock));

    ATimePosition value;
    uint64_t tick = Normalised(firstTick, value);
    int64_t samples = value.SampleCount();
    while (tick <= lastTick) {
        const int32_t x = X(samples);
        if (labelled) {
            const size_t before = ticks_.size();
            AddLabelled(x, value, false);
            if (x - widths_.Width(ticks_[before].Label()) / 2 >= frame_.pictureWidth) {
                ticks_.pop_back();
                return false;
            }
        } else {
            if (x >= frame_.pictureWidth)
                return false;
            Add(x, ATickKind::Minor);
        }
        const uint64_t next = Normalised(PackedAdd(tick, step), value);
        const int64_t nextSamples = value.SampleCount();
        if (next <= tick || nextSamples < samples)
            break;
        tick = next;
        samples = nextSamples;
    }
    return true;
}

void ARuling::Bars()
{
    ATimeSettings& settings = TimeSettings();
    int64_t firstBeat;
    {
        ATimeSettingsGuard guard(settings);
        firstBeat = settings.TempoMap().firstBeat;
    }
    int64_t begin = start_;
    if (start_ < firstBeat) {
        const int t = widths_.Width(kBeforeFirstBeat);
        const int64_t l = std::max<int64_t>(1, std::llround((t + 10) / frame_.pixelsPerSample));
        const int64_t from = start_ + l / 2;
        int64_t at = (from >= 0 ? from / l : -((-from + l - 1) / l)) * l;
        for (; at < end_ && at < firstBeat; at += l)
            Add(X(at) - t / 2, ATickKind::Text, kBeforeFirstBeat);
        begin = firstBeat;
    }

    ATimePosition value;
    value.SetSamples(begin);
    uint64_t cursor = PackedSubtract(value.ToPackedDecimal(), kOneBeatOneClock);
    cursor = PackedAdd(cursor & ~uint64_t{0xFFFF}, kOneBeatOneClock);
    value.SetSamples(end_);
    const uint64_t last = value.ToPackedDecimal();

    while (cursor <= last) {
        const auto bar = static_cast<uint16_t>(PackedField(cursor, 4, 4));
        uint16_t nextBar;
        {
            ATimeSettingsGuard guard(settings);
            nextBar = settings.TempoMap().NextChangeBar(bar);
        }
        uint64_t segmentEnd = 0;
        for (int d = 0, b = nextBar; d < 4; ++d, b /= 10)
            segmentEnd |= static_cast<uint64_t>(b % 10) << (4 * (4 + d));
        segmentEnd = std::min(PackedAdd(segmentEnd, 0x0101), last);
        const uint64_t e = Normalised(cursor, value);
        const int64_t eSamples = value.SampleCount();
        const uint64_t f = Normalised(segmentEnd, value);
        // A segment must end past the cursor as well as past its own start:
        // in a map whose bars have more than 99 beats a cursor can normalise
        // to an earlier word, and the same segment would come round forever.
        if (f <= e || value.SampleCount() <= eSamples || f <= cursor)
            break;
        if (!BarPass(e, f, kLabelledSpacing, true) || !BarPass(e, f, kMinorSpacing, false))
            return;
        cursor = f;
    }

    value.FromPackedDecimal(0x99990101);
    const int64_t lastBar = value.SampleCount();
    if (lastBar >= start_ && lastBar <= end_)
        AddLabelled(X(lastBar), value, false);
}

}  // namespace

const ATimecodeStep& ChooseTimecodeStep(double secondsPerSixth)
{
    for (const ATimecodeStep& row : kTimecodeSteps)
        if (row.threshold <= secondsPerSixth)
            return row;
    return kTimecodeSteps[std::size(kTimecodeSteps) - 1];
}

void ComputeRulerTicks(const ARulerFrame& frame, ATextWidth& widths, std::vector<ARulerTick>& ticks)
{
    ticks.clear();
    if (frame.pixelsPerSample <= 0 || frame.sampleRate == 0 || frame.pictureWidth <= 0)
        return;
    ARuling ruling(frame, widths, ticks);
    if (ReadTimeSetting(&ATimeSettings::BarsDisplay))
        ruling.Bars();
    else
        ruling.Timecode();
}

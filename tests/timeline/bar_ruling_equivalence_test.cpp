// The bar ruling walks its ticks on a copy of the tempo map and steps inside
// a segment without converting each tick in full. Here it is held against
// the plain ruling, which loads every tick into a time value and reads its
// word, position and label back through the project's map, over maps with
// meter and tempo changes, maps the recorder should never send, spans before
// the first beat and at bar 9999, at every zoom: the two lists of bar ticks
// must be the same, x, kind and label, of the ticks that show.

#include "packed_decimal.h"
#include "ruler_check.h"
#include "ruler_ticks.h"
#include "time/time_settings_fake.h"
#include "time_position.h"
#include "time_text.h"
#include "timeline_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

class AFixedWidths : public ATextWidth {
public:
    int Width(std::string_view text) override { return 6 * static_cast<int>(text.size()); }
};

// The bar ticks of the ruling as listing lines, with one full conversion
// through ATimePosition for every word it looks at, in the order the ruling
// looks at them (maps out of order give what their search hints give). The
// text before the first beat is left out: the walk does not draw it.
class APlainBarRuling {
public:
    APlainBarRuling(const ARulerFrame& frame, ATextWidth& widths) : frame_(frame), widths_(widths)
    {
        columnStart_ = ToDisplayPosition(frame.spanStart);
    }

    // Positions past the count's low 32 bits show the bars of those bits:
    // the period the picture starts in and the next are ruled, each in its
    // own positions.
    std::string Run()
    {
        const int64_t period = int64_t{1} << 32;
        const int64_t start = columnStart_;
        const int64_t end = ToDisplayPosition(frame_.spanEnd);
        int64_t base = start >= period ? start - start % period : 0;
        for (int i = 0; i < 2 && base <= end; ++i, base += period) {
            base_ = base;
            start_ = std::max(start, base) - base;
            end_ = std::min(end - base, period - 1);
            if (!Bars())
                break;
        }
        return lines_;
    }

private:
    bool Bars()
    {
        ATimeSettings& settings = TimeSettings();
        int64_t firstBeat;
        {
            ATimeSettingsGuard guard(settings);
            firstBeat = settings.TempoMap().firstBeat;
        }
        ATimePosition value;
        value.SetSamples(std::max(start_, firstBeat));
        uint64_t cursor = PackedSubtract(value.ToPackedDecimal(), 0x10101);
        cursor = PackedAdd(cursor & ~uint64_t{0xFFFF}, 0x10101);
        value.SetSamples(end_);
        const uint64_t last = value.ToPackedDecimal();

        while (cursor <= last) {
            uint16_t nextBar;
            {
                ATimeSettingsGuard guard(settings);
                nextBar = settings.TempoMap().NextChangeBar(static_cast<uint16_t>(PackedField(cursor, 4, 4)));
            }
            // Bar nextBar, beat 1, clock 1.
            uint64_t segmentEnd = 0x0101;
            for (int d = 0, b = nextBar; d < 4; ++d, b /= 10)
                segmentEnd |= static_cast<uint64_t>(b % 10) << (4 * (4 + d));
            const uint64_t e = Normalised(cursor, value);
            const int64_t eSamples = value.SampleCount();
            const uint64_t f = Normalised(std::min(segmentEnd, last), value);
            if (f <= e || value.SampleCount() <= eSamples || f <= cursor)
                break;
            if (!Pass(e, f, 70, true) || !Pass(e, f, 5, false))
                return false;
            cursor = f;
        }

        value.FromPackedDecimal(0x99990101);
        const int64_t lastBar = value.SampleCount();
        if (lastBar >= start_ && lastBar <= end_) {
            const std::string label = Label(value);
            if (X(lastBar) - widths_.Width(label) / 2 >= frame_.pictureWidth)
                return false;
            Line(X(lastBar), ATickKind::Major, label);
        }
        return true;
    }

    bool Pass(uint64_t e, uint64_t f, int spacing, bool labelled)
    {
        const int64_t eSamples = SamplesOf(e);
        uint64_t step = kBarSteps[16];
        for (uint64_t candidate : kBarSteps) {
            if (Column(SamplesOf(PackedAdd(e, candidate))) - Column(eSamples) >= spacing) {
                step = candidate;
                break;
            }
        }
        const uint64_t floored = FloorToStep(PackedSubtract(e, 0x10101), step, kBarsFieldWidths);
        const uint64_t lastTick =
            std::max(f, PackedAdd(PackedAdd(FloorToStep(floored, step, kBarsFieldWidths), step), 0x10101));

        ATimePosition value;
        uint64_t tick = Normalised(PackedAdd(floored, 0x10101), value);
        int64_t samples = value.SampleCount();
        while (tick <= lastTick) {
            const int32_t x = X(samples);
            if (labelled) {
                const std::string label = Label(value);
                if (x - widths_.Width(label) / 2 >= frame_.pictureWidth)
                    return false;
                Line(x, ATickKind::Major, label);
            } else {
                if (x >= frame_.pictureWidth)
                    return false;
                Line(x, ATickKind::Minor);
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

    // Ticks' columns far off the picture saturate, as the ruling's do;
    // a step's width is measured before.
    int64_t Column(int64_t position) const
    {
        const double x =
            (static_cast<double>(position + base_) - static_cast<double>(columnStart_)) * frame_.pixelsPerSample;
        return static_cast<int64_t>(std::clamp(x, -0x1p58, 0x1p58));
    }
    int32_t X(int64_t position) const
    {
        return static_cast<int32_t>(std::clamp<int64_t>(Column(position), -(int64_t{1} << 30), int64_t{1} << 30));
    }
    // Ticks that would not show left of the picture are left out.
    void Line(int32_t x, ATickKind kind, const std::string& label = {})
    {
        if (kind == ATickKind::Minor ? x < 0 : x + widths_.Width(label) / 2 <= 0)
            return;
        lines_ += std::to_string(x) + ' ' + std::to_string(static_cast<int>(kind)) + " '" + label + "'\n";
    }
    static std::string Label(ATimePosition& value)
    {
        std::string label = " ";
        label += FormatForDisplay(value, false);
        label += ' ';
        return label;
    }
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

    const ARulerFrame& frame_;
    ATextWidth& widths_;
    int64_t columnStart_ = 0;  // the picture's left edge
    int64_t base_ = 0;         // where the period being ruled begins
    int64_t start_ = 0;        // the span within the period
    int64_t end_ = 0;
    std::string lines_;
};

struct AMapCase {
    const char* name;
    ATempoMap map;
};

std::vector<AMapCase> MapCases()
{
    std::vector<AMapCase> cases;
    cases.push_back({"one 4/4 segment", ExampleTempoMap()});
    cases.push_back({"meter change at bar 3", TwoSegmentTempoMap()});
    cases.push_back({"tempo and meter changes, every beat unit",
                     ChainedTempoMap(48000, 48000,
                                   {{1, 1200, 4, 2}, {5, 973, 4, 2}, {9, 1405, 7, 3}, {13, 600, 6, 3},
                                    {17, 1800, 5, 2}, {21, 2400, 3, 1}, {25, 450, 2, 0}, {29, 1200, 9, 4},
                                    {33, 1200, 5, 5}, {37, 1317, 3, 6}, {41, 1200, 4, 2}})});
    {
        std::vector<ATempoChange> changes;
        for (uint16_t bar = 1; bar <= 60; ++bar)
            changes.push_back({bar, static_cast<uint16_t>(700 + 37 * bar), static_cast<uint8_t>(2 + bar % 5),
                             static_cast<uint8_t>(bar % 3 == 0 ? 3 : 2)});
        cases.push_back({"a change at every bar", ChainedTempoMap(24000, 44100, changes)});
    }
    cases.push_back({"fast tempo up to bar 9999", ChainedTempoMap(0, 48000, {{1, 9999, 4, 2}, {9990, 2500, 3, 2}})});
    cases.push_back({"slowest tempo: positions past 32 bits", ChainedTempoMap(48000, 48000, {{1, 1, 4, 2}})});
    cases.push_back({"first beat ten minutes in", ChainedTempoMap(48000 * 600, 48000, {{1, 1200, 4, 2}, {4, 900, 6, 3}})});
    cases.push_back({"map at another rate than the project", ChainedTempoMap(4410, 44100, {{1, 1100, 3, 2}, {2, 1300, 4, 2}})});
    {
        ATempoMap map = ChainedTempoMap(48000, 48000, {{1, 1200, 4, 2}, {3, 1000, 3, 2}, {6, 1400, 5, 3}});
        std::swap(map.segments[1], map.segments[2]);
        cases.push_back({"segments out of order", map});
    }
    {
        ATempoMap map = ChainedTempoMap(48000, 48000, {{1, 1200, 4, 2}, {3, 1000, 3, 2}, {3, 1400, 5, 3}, {7, 800, 4, 2}});
        cases.push_back({"two segments at one bar", map});
    }
    {
        ATempoMap map = ChainedTempoMap(48000, 48000, {{1, 1200, 4, 2}, {4, 1000, 3, 2}, {8, 1400, 5, 3}});
        map.segments[1].clockStart += 7;  // clocks that do not follow from the bars
        map.segments[2].clockStart -= 30;
        cases.push_back({"clock starts that disagree with the bars", map});
    }
    {
        ATempoMap map = ChainedTempoMap(48000, 48000, {{1, 1200, 4, 2}, {3, 1200, 4, 2}, {5, 1200, 4, 2}, {7, 1200, 4, 2}});
        map.segments[0].beatsPerBar = 0;
        map.segments[1].beatUnit = 9;
        map.segments[2].tempo = 0;
        map.segments[3].beatsPerBar = 150;  // beats with three digits
        cases.push_back({"out-of-range meters and tempo", map});
    }
    {
        ATempoMap map = ChainedTempoMap(48000, 48000, {{1, 1200, 120, 6}});
        cases.push_back({"beats past two digits from bar 1", map});
    }
    {
        ATempoMap map = ExampleTempoMap();
        map.segments[0].barStart = 0;
        map.segments[0].clockStart = 0;
        cases.push_back({"bar 0 at clock 0", map});
    }
    {
        ATempoMap map = ChainedTempoMap(48000, 48000, {{1, 1200, 4, 2}, {3, 1000, 3, 2}});
        map.count = 150;  // counts as 100: the rest of the slots are zero
        cases.push_back({"count above 100", map});
    }
    {
        ATempoMap map = TwoSegmentTempoMap();
        map.sampleRate = 0;
        cases.push_back({"no sample rate", map});
    }
    cases.push_back({"no segments", ATempoMap{}});
    return cases;
}

// The ticks as the plain ruling lists them, the text before the first beat
// left out.
std::string BarListing(const std::vector<ARulerTick>& ticks)
{
    std::ostringstream out;
    for (const ARulerTick& t : ticks) {
        if (t.kind != ATickKind::Text)
            out << t.x << ' ' << static_cast<int>(t.kind) << " '" << t.Label() << "'\n";
    }
    return out.str();
}

// Where the span is centred: the project start, the first beat, each of the
// first segments' starts, mid-project, and bar 9999.
std::vector<int64_t> Centres(ATempoMap& map)
{
    std::vector<int64_t> centres = {0, map.firstBeat, int64_t{48000} * 300 + 12345};
    for (uint16_t i = 0; i < std::min<uint16_t>(map.CountInUse(), 6); ++i)
        centres.push_back(int64_t{map.firstBeat} + map.segments[i].sampleStart);
    ATimePosition lastBar;
    lastBar.FromPackedDecimal(0x99990101);
    centres.push_back(lastBar.SampleCount());
    return centres;
}

// Rules a span around `centre` at every zoom both ways, each from the same
// search hint, which maps out of order depend on; `shift` moves the centre
// by a different amount at each zoom. The labels ruled count.
size_t ExpectSameTicksAtEveryZoom(ATestTimeSettings& settings, int64_t centre, const std::function<int64_t()>& shift,
                                  const std::function<uint16_t(int32_t)>& hintAt)
{
    AFixedWidths widths;
    std::vector<ARulerTick> walked;
    size_t labels = 0;
    for (int32_t zoom = kZoomClosest; zoom <= kZoomWidest; ++zoom) {
        ARulerFrame frame;
        frame.pixelsPerSample = PixelsPerSampleAt(zoom);
        frame.sampleRate = 48000;
        frame.pictureWidth = 3 * 900 + 2 * 60;
        const ASpan span = SpanAround(centre + shift(), 48000, VisibleSeconds(900, 48000, frame.pixelsPerSample));
        frame.spanStart = span.start;
        frame.spanEnd = span.end;
        const uint16_t hint = hintAt(zoom);
        settings.tempoMap.searchHint = hint;
        const std::string plain = APlainBarRuling(frame, widths).Run();
        settings.tempoMap.searchHint = hint;
        ComputeRulerTicks(frame, widths, walked);
        EXPECT_EQ(BarListing(walked), plain) << "centre " << centre << " zoom " << zoom;
        EXPECT_EQ(TicksOffThePicture(walked, frame.pictureWidth, widths), "") << "centre " << centre << " zoom " << zoom;
        EXPECT_LE(walked.size(), RulerTickBound(frame.pictureWidth)) << "centre " << centre << " zoom " << zoom;
        if (::testing::Test::HasFailure())
            return labels;
        labels += static_cast<size_t>(std::count_if(walked.begin(), walked.end(),
                                                    [](const ARulerTick& t) { return t.kind == ATickKind::Major; }));
    }
    return labels;
}

// A map of one to six segments a few bars apart, with random tempi and
// meters (now and then more than 99 beats to the bar), and one of: nothing
// more, two segments swapped, clock starts off by up to 30 clocks, bar starts
// off by up to two bars.
ATempoMap RandomMap(std::mt19937& random)
{
    std::vector<ATempoChange> changes;
    const unsigned count = 1 + random() % 6;
    uint16_t bar = 1;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned beatsLimit = random() % 4 == 0 ? 130 : 9;
        changes.push_back({bar, static_cast<uint16_t>(300 + random() % 2000), static_cast<uint8_t>(1 + random() % beatsLimit),
                         static_cast<uint8_t>(random() % 7)});
        bar = static_cast<uint16_t>(bar + 1 + random() % 4);
    }
    ATempoMap map = ChainedTempoMap(random() % 200000, 48000, changes);
    switch (random() % 4) {
    case 1:
        if (map.count > 2)
            std::swap(map.segments[random() % map.count], map.segments[random() % map.count]);
        break;
    case 2:
        for (uint16_t i = 1; i < map.count; ++i)
            map.segments[i].clockStart += static_cast<uint32_t>(static_cast<int>(random() % 61) - 30);
        break;
    case 3:
        for (uint16_t i = 1; i < map.count; ++i)
            map.segments[i].barStart = static_cast<uint16_t>(map.segments[i].barStart + static_cast<int>(random() % 5) - 2);
        break;
    default:
        break;
    }
    return map;
}

}  // namespace

TEST(BarRulingEquivalence, TheWalkGivesThePlainRulingsTicksForEveryMapCentreAndZoom)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    settings.barsDisplay = true;
    for (const AMapCase& c : MapCases()) {
        SCOPED_TRACE(c.name);
        settings.tempoMap = c.map;
        const std::vector<int64_t> centres = Centres(settings.tempoMap);
        const uint16_t hints = std::max<uint16_t>(1, c.map.count);
        size_t labels = 0;
        for (int64_t centre : centres) {
            labels += ExpectSameTicksAtEveryZoom(
                settings, centre, [] { return int64_t{0}; },
                [hints](int32_t zoom) { return static_cast<uint16_t>((zoom + 6) % hints); });
            if (HasFailure())
                return;
        }
        // Every map with segments rules something to compare.
        if (settings.tempoMap.CountInUse() > 0) {
            EXPECT_GT(labels, centres.size() * 10);
        }
    }
}

TEST(BarRulingEquivalence, TheWalkGivesThePlainRulingsTicksForRandomMapsAndSpans)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    settings.barsDisplay = true;
    std::mt19937 random(15);
    for (int i = 0; i < 40; ++i) {
        const ATempoMap map = RandomMap(random);
        SCOPED_TRACE("map " + std::to_string(i));
        settings.tempoMap = map;
        for (int64_t centre : Centres(settings.tempoMap)) {
            ExpectSameTicksAtEveryZoom(
                settings, centre, [&random] { return static_cast<int64_t>(random() % 96000); },
                [&random, &map](int32_t) { return static_cast<uint16_t>(random() % map.count); });
            if (HasFailure())
                return;
        }
    }
}

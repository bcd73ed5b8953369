#include "time_position.h"
#include "time/time_settings_fake.h"
#include "time_text.h"
#include "frame_rates.h"
#include "ruler_check.h"
#include "ruler_ticks.h"
#include "timeline_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Six pixels a character, as a stand-in for the ruler's font.
class AFixedWidths : public ATextWidth {
public:
    int Width(std::string_view text) override
    {
        ++calls;
        return 6 * static_cast<int>(text.size());
    }
    int calls = 0;
};

constexpr int32_t kWindow = 900;
constexpr int32_t kLabelWidth = 60;
// Three windows match the span, which reaches a window and a half either side of the centre; the
// rest is one label's width at each end. 3 x 900 + 2 x 60 = 2820 pixels.
constexpr int32_t kPicture = 3 * kWindow + 2 * kLabelWidth;

// The span may begin before sample 0 when the centre is near the start; several tests depend on
// that.
ARulerFrame FrameAround(int64_t centre, int32_t zoom, uint32_t rate)
{
    ARulerFrame frame;
    frame.pixelsPerSample = PixelsPerSampleAt(zoom);
    frame.sampleRate = rate;
    frame.pictureWidth = kPicture;
    // Reads frame.pixelsPerSample, so the scale has to be set first.
    const ASpan span = SpanAround(centre, rate, VisibleSeconds(kWindow, rate, frame.pixelsPerSample));
    frame.spanStart = span.start;
    frame.spanEnd = span.end;
    return frame;
}

std::vector<ARulerTick> Ticks(const ARulerFrame& frame)
{
    AFixedWidths widths;
    std::vector<ARulerTick> ticks;
    ComputeRulerTicks(frame, widths, ticks);
    return ticks;
}

std::vector<ARulerTick> Majors(const std::vector<ARulerTick>& ticks)
{
    std::vector<ARulerTick> majors;
    for (const ARulerTick& t : ticks)
        if (t.kind == ATickKind::Major)
            majors.push_back(t);
    return majors;
}

// Takes off the one space that a major label carries on each side, and checks that both are there.
// The parser and the expected texts work with the bare label.
std::string Trimmed(const ARulerTick& tick)
{
    std::string text(tick.Label());
    EXPECT_GE(text.size(), 2u);
    EXPECT_EQ(text.front(), ' ');
    EXPECT_EQ(text.back(), ' ');
    return text.substr(1, text.size() - 2);
}

// Reads the label under the current settings, so the same text gives another position after a
// change of rate, frame rate code or tempo map.
int64_t ParsedPosition(const std::string& label)
{
    ATimePosition value;
    ParseForDisplay(value, label);
    return value.SampleCount();
}

// The column is the distance from the span's start, scaled and then cut to a whole pixel: 1000
// samples at 1/256 pixel each are 3.9, so column 3. Comparisons with tick.x are exact, so rounding
// here instead would make them fail.
int32_t ColumnOf(const ARulerFrame& frame, int64_t position)
{
    return static_cast<int32_t>(static_cast<double>(position - frame.spanStart) * frame.pixelsPerSample);
}

}  // namespace

TEST(RulerTicks, TwoSecondStepWithNineMinorTicksAtTheDefaultZoomAt44100)
{
    ATestTimeSettings settings;
    settings.SetRate(44100);
    // The centre is at one minute and the span reaches about 7.8 seconds either side. It begins
    // near 52.2 seconds, which is why the first label is still in minute 0.
    const ARulerFrame frame = FrameAround(44100 * 60, kDefaultZoom, 44100);
    EXPECT_NEAR(VisibleSeconds(kWindow, 44100, frame.pixelsPerSample), 5.22, 0.01);
    const std::vector<ARulerTick> ticks = Ticks(frame);
    const std::vector<ARulerTick> majors = Majors(ticks);
    ASSERT_GE(majors.size(), 5u);
    for (size_t i = 1; i < majors.size(); ++i)
        EXPECT_EQ(ParsedPosition(Trimmed(majors[i])) - ParsedPosition(Trimmed(majors[i - 1])), 2 * 44100);
    EXPECT_EQ(Trimmed(majors[0]).substr(0, 6), "00:00:");
    // Nine minor ticks between two labels.
    int minors = 0;
    // The comparisons are strict, so the two major ticks do not count. Nine ticks cut the 2
    // seconds into ten parts of 0.2 seconds, or 8820 samples.
    for (const ARulerTick& t : ticks)
        minors += t.kind == ATickKind::Minor && t.x > majors[1].x && t.x < majors[2].x ? 1 : 0;
    EXPECT_EQ(minors, 9);
}

// At every frame rate and zoom the labels exist (they read back to the
// position their tick stands at), rise from left to right, are spaced by
// one step, and the minor ticks follow the first of them.
TEST(RulerTicks, LabelsReadBackToTheirTicksAtEveryFrameRateAndZoom)
{
    ATestTimeSettings settings;
    for (uint32_t rate : {44100u, 48000u}) {
        settings.SetRate(rate);
        for (uint8_t code = 1; code <= 9; ++code) {
            settings.frameRateCode = code;
            for (int32_t zoom = kZoomClosest; zoom <= kZoomWidest; ++zoom) {
                // 754 seconds is 12 min 34 s; the extra 12345 samples keep the centre off a whole
                // second. At the widest zoom the span still reaches back before 0.
                const ARulerFrame frame = FrameAround(int64_t{rate} * 754 + 12345, zoom, rate);
                const std::vector<ARulerTick> ticks = Ticks(frame);
                const std::vector<ARulerTick> majors = Majors(ticks);
                // The cast makes the code print as a number; a uint8_t would be streamed as a
                // character.
                SCOPED_TRACE(testing::Message() << "rate " << rate << " code " << int(code) << " zoom " << zoom);
                // Has to stop the test on failure, because majors.front() is read below.
                ASSERT_GE(majors.size(), 3u);
                ASSERT_LE(majors.size(), 24u);
                // Starts below 0 so that a first label at position 0 still counts as rising.
                int64_t previous = -1;
                for (const ARulerTick& major : majors) {
                    const int64_t at = ParsedPosition(Trimmed(major));
                    EXPECT_EQ(ColumnOf(frame, at), major.x) << major.Label();
                    EXPECT_GT(at, previous) << major.Label();
                    previous = at;
                }
                for (const ARulerTick& t : ticks) {
                    if (t.kind == ATickKind::Minor) {
                        EXPECT_GT(t.x, majors.front().x);
                    }
                }
            }
        }
    }
}

TEST(RulerTicks, DropFrameMinuteStepSkipsTheMissingLabelsFromTheProjectStart)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    settings.frameRateCode = 4;  // 29.97D
    // Zoom 7 in a 900-pixel window: one minute per label; the span begins
    // before 0.
    const ARulerFrame frame = FrameAround(0, 7, 48000);
    ASSERT_LT(frame.spanStart, 0);
    const std::vector<ARulerTick> majors = Majors(Ticks(frame));
    ASSERT_GE(majors.size(), 3u);
    EXPECT_EQ(Trimmed(majors[0]), "00:00:00:00");
    EXPECT_EQ(majors[0].x, ColumnOf(frame, 0));
    // Drop-frame timecode leaves out frames 00 and 01 at the start of each minute except every
    // tenth. 00:01:00:00 therefore does not exist, and the tick for minute 1 carries the first
    // label that does, 00:01:00:02.
    EXPECT_EQ(Trimmed(majors[1]), "00:01:00:02");
    EXPECT_EQ(Trimmed(majors[2]), "00:02:00:02");
}

// Past the wrap the clock starts again at 00:00:00:00, where the wrap length
// of the frame rate and the sample rate says (a wrap length capped at 32
// bits falls between two labels), and the ruler shows what the clock shows:
// every label is the clock's label at its column, in the period that puts it
// there. Whether the picture crosses the wrap or lies wholly past it, its
// ticks stay on it and within the picture's width.
TEST(RulerTicks, PastTheWrapTheLabelsAreTheClocksLabelsAtTheirColumns)
{
    const struct {
        uint8_t code;
        uint32_t rate;
    } rules[] = {{2, 48000}, {4, 48000}, {7, 44100}, {9, 48000}, {3, 44100}, {2, 96000}};
    ATestTimeSettings settings;
    AFixedWidths widths;
    for (const auto& r : rules) {
        settings.SetRate(r.rate);
        settings.frameRateCode = r.code;
        const int64_t wrap = kWrapLengths[r.code - 1][settings.sampleRateIndex];
        // Centred on the wrap; and one hour into a project whose timecode
        // starts half an hour before it.
        const struct {
            int64_t centre;
            int64_t origin;
        } places[] = {{wrap, 0}, {int64_t{r.rate} * 3600, -(wrap - int64_t{r.rate} * 1800)}};
        for (const auto& place : places) {
            settings.absoluteOrigin = place.origin;
            for (int32_t zoom : {kZoomClosest, -3, kDefaultZoom, 8, kZoomWidest}) {
                SCOPED_TRACE(testing::Message() << "code " << int(r.code) << " rate " << r.rate << " centre "
                                                << place.centre << " zoom " << zoom);
                const ARulerFrame frame = FrameAround(place.centre, zoom, r.rate);
                const std::vector<ARulerTick> ticks = Ticks(frame);
                ASSERT_LE(ticks.size(), RulerTickBound(kPicture));
                EXPECT_EQ(TicksOffThePicture(ticks, kPicture, widths), "");
                const std::vector<ARulerTick> majors = Majors(ticks);
                ASSERT_GE(majors.size(), 2u);
                const int64_t shownStart = ToDisplayPosition(frame.spanStart);
                int64_t previous = INT64_MIN;
                for (const ARulerTick& major : majors) {
                    const std::string label = Trimmed(major);
                    ATimePosition typed;
                    ParseForDisplay(typed, label);
                    int64_t shown = typed.SampleCount();
                    while (shown + wrap <= shownStart + (major.x + 1) / frame.pixelsPerSample)
                        shown += wrap;
                    EXPECT_EQ(static_cast<int32_t>((shown - shownStart) * frame.pixelsPerSample), major.x) << label;
                    ATimePosition clock;
                    clock.SetSamples(shown);
                    EXPECT_EQ(FormatForDisplay(clock, false).substr(0, 11), label.substr(0, 11)) << shown;
                    EXPECT_GT(shown, previous) << label;
                    previous = shown;
                }
                // The clock's own 00:00:00:00 at the wrap, in the middle of
                // the picture centred on it.
                if (place.origin == 0) {
                    const int32_t wrapColumn = static_cast<int32_t>((wrap - shownStart) * frame.pixelsPerSample);
                    bool found = false;
                    for (const ARulerTick& major : majors)
                        found = found || (Trimmed(major).substr(0, 11) == "00:00:00:00" && major.x == wrapColumn);
                    EXPECT_TRUE(found);
                }
            }
        }
    }
}

TEST(RulerTicks, AnUnknownFrameRateRulesNoTicks)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    for (uint8_t code : {uint8_t{0}, uint8_t{10}, uint8_t{255}}) {
        settings.frameRateCode = code;
        for (int32_t zoom = kZoomClosest; zoom <= kZoomWidest; ++zoom)
            EXPECT_TRUE(Ticks(FrameAround(48000 * 90, zoom, 48000)).empty()) << int(code) << " zoom " << zoom;
    }
}

// A settings rate far above the one the labels are counted at chooses a step
// far narrower than the picture's labels can take: the labels stay as far
// apart as bar labels, and the ruling within the picture's width.
TEST(RulerTicks, ARateUnlikeTheCountingRateKeepsTheLabelsApart)
{
    ATestTimeSettings settings;
    settings.SetRate(96000);
    AFixedWidths widths;
    for (uint32_t rate : {384000u, 10000000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        for (int32_t zoom : {kZoomClosest, kDefaultZoom, kZoomWidest}) {
            SCOPED_TRACE(testing::Message() << "rate " << rate << " zoom " << zoom);
            const ARulerFrame frame = FrameAround(96000 * 90, zoom, rate);
            const std::vector<ARulerTick> ticks = Ticks(frame);
            EXPECT_LE(ticks.size(), RulerTickBound(kPicture));
            EXPECT_EQ(TicksOffThePicture(ticks, kPicture, widths), "");
            const std::vector<ARulerTick> majors = Majors(ticks);
            ASSERT_GE(majors.size(), 2u);
            for (size_t i = 1; i < majors.size(); ++i)
                EXPECT_GE(majors[i].x - majors[i - 1].x, 69) << majors[i].Label();
        }
    }
}

// A span far wider than the picture (a frame the window never makes, but
// one whose columns pass 32 bits, up to a position near the end of the
// 32-bit count) ends at the picture's right edge, in timecode and in bars.
TEST(RulerTicks, TheRightEdgeEndsTheWalkWhateverTheSpan)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    settings.tempoMap = ExampleTempoMap();
    AFixedWidths widths;
    for (bool bars : {false, true}) {
        settings.barsDisplay = bars;
        for (int32_t zoom : {kZoomClosest, -3, kDefaultZoom}) {
            SCOPED_TRACE(testing::Message() << "bars " << bars << " zoom " << zoom);
            ARulerFrame frame = FrameAround(48000 * 90, zoom, 48000);
            frame.spanEnd = 0xF0000000;
            const std::vector<ARulerTick> ticks = Ticks(frame);
            EXPECT_LE(ticks.size(), RulerTickBound(kPicture));
            EXPECT_EQ(TicksOffThePicture(ticks, kPicture, widths), "");
            EXPECT_GE(Majors(ticks).size(), 3u);
        }
    }
}

TEST(RulerTicks, StepTableRowsAndTheFinestStep)
{
    // Steps are packed timecode with subframes in the lowest pair: 0x1000000000 is 10 hours,
    // 0x020000 is 2 seconds, 0x0100 is one frame and 0x20 is 20 subframes. The inputs 0.05 and
    // 0.0249 lie on either side of the change to subframe steps, and an input of 0 still gives a
    // step of one subframe.
    EXPECT_EQ(ChooseTimecodeStep(100000).step, 0x0000001000000000u);
    EXPECT_EQ(ChooseTimecodeStep(2.7).step, 0x020000u);
    EXPECT_EQ(ChooseTimecodeStep(0.05).step, 0x0100u);
    EXPECT_FALSE(ChooseTimecodeStep(0.05).subframes);
    EXPECT_EQ(ChooseTimecodeStep(0.0249).step, 0x20u);
    EXPECT_TRUE(ChooseTimecodeStep(0.0249).subframes);
    EXPECT_EQ(ChooseTimecodeStep(0).step, 0x01u);
}

// Switches the ruler to bars and beats. GoogleTest builds a new fixture for each test, so a test
// may replace the tempo map without affecting the next one.
class BarRuling : public testing::Test {
protected:
    void SetUp() override
    {
        settings.SetRate(48000);
        settings.tempoMap = TwoSegmentTempoMap();  // 4/4 from bar 1, 3/4 from bar 3, first beat at 48000
        settings.barsDisplay = true;
    }
    ATestTimeSettings settings;
};

TEST_F(BarRuling, BeatLabelsFollowTheMeterChange)
{
    // Zoom 0: 375 pixels a beat, so every beat is labelled.
    const ARulerFrame frame = FrameAround(240000, 0, 48000);
    const std::vector<ARulerTick> ticks = Ticks(frame);
    std::vector<std::string> labels;
    for (const ARulerTick& t : Majors(ticks)) {
        labels.push_back(Trimmed(t));
        EXPECT_EQ(ColumnOf(frame, ParsedPosition(labels.back())), t.x) << labels.back();
    }
    // The last two beats of bar 2, all three of bar 3 and the first of bar 4, so the list runs
    // across the change from 4/4 to 3/4.
    const std::vector<std::string> expected = {"0002.03.01", "0002.04.01", "0003.01.01", "0003.02.01",
                                               "0003.03.01", "0004.01.01"};
    for (const std::string& label : expected)
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "0003.04.01"), labels.end()) << "a fourth beat in 3/4";
    // Minor ticks every few clocks between the labels.
    int minors = 0;
    for (const ARulerTick& t : ticks)
        minors += t.kind == ATickKind::Minor ? 1 : 0;
    EXPECT_GT(minors, 40);
}

TEST_F(BarRuling, BeforeTheFirstBeatTheTextRepeatsUpToIt)
{
    const ARulerFrame frame = FrameAround(0, kDefaultZoom, 48000);
    const std::vector<ARulerTick> ticks = Ticks(frame);
    // The span starts at -345600, so the first beat at sample 48000 falls in column 393600 / 256 =
    // 1537. Text ticks have to stay left of it, and the first major tick stands exactly on it.
    const int32_t firstBeat = ColumnOf(frame, 48000);
    int texts = 0;
    for (const ARulerTick& t : ticks) {
        if (t.kind != ATickKind::Text)
            continue;
        ++texts;
        EXPECT_EQ(t.Label(), kBeforeFirstBeat);
        EXPECT_LT(t.x, firstBeat);
    }
    EXPECT_GE(texts, 2);
    const std::vector<ARulerTick> majors = Majors(ticks);
    ASSERT_FALSE(majors.empty());
    EXPECT_EQ(Trimmed(majors[0]), "0001.01.01");
    EXPECT_EQ(majors[0].x, firstBeat);
}

TEST_F(BarRuling, TheLastBarIsMarked)
{
    ATimePosition last;
    // Bar 9999, beat 1, clock 1, the highest bar that four digits can hold. The frame is centred
    // on it, so half of the span lies beyond the last label.
    last.FromPackedDecimal(0x99990101);
    const int64_t at = last.SampleCount();
    const ARulerFrame frame = FrameAround(at, 6, 48000);
    const std::vector<ARulerTick> majors = Majors(Ticks(frame));
    bool found = false;
    // Text and column must match on the same tick; a 9999 label in another place does not count.
    for (const ARulerTick& t : majors)
        found = found || (Trimmed(t) == "9999.01.01" && t.x == ColumnOf(frame, at));
    EXPECT_TRUE(found);
}

TEST_F(BarRuling, AnEmptyMapDrawsNoRunAwayTicks)
{
    settings.tempoMap = ATempoMap{};
    const std::vector<ARulerTick> ticks = Ticks(FrameAround(480000, kDefaultZoom, 48000));
    EXPECT_LE(ticks.size(), 64u);
}

// Widths that stop a run-away ruling: past a budget of labels every label is
// so wide to the left that the ruling ends at the next one.
class ABudgetedWidths : public ATextWidth {
public:
    int Width(std::string_view text) override
    {
        // The count goes up before the comparison, so call 100001 is the first to get the negative
        // width.
        return ++calls > kBudget ? -(1 << 30) : 6 * static_cast<int>(text.size());
    }
    static constexpr int kBudget = 100000;
    int calls = 0;
};

TEST_F(BarRuling, BarsOfMoreThan99BeatsDoNotBringASegmentRoundAgain)
{
    // The bar of 100 beats prints its beat 100 as 00, so the span's end
    // normalises below itself; the second segment's clocks start 27 early.
    ATempoMap& map = settings.tempoMap;
    map = ATempoMap{};
    map.firstBeat = 192956;
    map.sampleRate = 48000;
    map.count = 2;
    map.segments[0] = TempoSegment{1, 0, 1, 1573, 9, 2, {}};
    map.segments[1] = TempoSegment{621, 494343, 4, 1988, 100, 2, {}};
    map.searchHint = 1;
    ARulerFrame frame;
    frame.pixelsPerSample = PixelsPerSampleAt(12);
    frame.sampleRate = 48000;
    frame.pictureWidth = kPicture;
    // The span is written out instead of taken from FrameAround. It is 707788800 samples long,
    // which is 2700 x 262144, and lies on both sides of 0.
    frame.spanStart = -353634955;
    frame.spanEnd = 354153845;
    ABudgetedWidths widths;
    std::vector<ARulerTick> ticks;
    ComputeRulerTicks(frame, widths, ticks);
    // Staying under the budget shows that the ruling ended by itself and not through the negative
    // widths. The last check rules out passing with no labels at all.
    EXPECT_LT(widths.calls, ABudgetedWidths::kBudget);
    EXPECT_LT(ticks.size(), 1000u);
    EXPECT_FALSE(Majors(ticks).empty());
}

// A bar far longer than the picture, seen from its middle: the labelled
// pass's step is measured from the bar's start, billions of columns to the
// left, and still comes out as the picture's spacing needs, so the clocks
// around the middle are labelled where they lie.
TEST_F(BarRuling, ABarFarWiderThanThePictureIsLabelledInItsMiddle)
{
    settings.tempoMap = ChainedTempoMap(48000, 48000, {{1, 1, 99, 2}});  // 0.1 beats a minute
    AFixedWidths widths;
    for (int32_t zoom : {kZoomClosest, -3, kDefaultZoom}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        const ARulerFrame frame = FrameAround(48000 + int64_t{28800000} * 49, zoom, 48000);
        const std::vector<ARulerTick> ticks = Ticks(frame);
        EXPECT_EQ(TicksOffThePicture(ticks, kPicture, widths), "");
        const std::vector<ARulerTick> majors = Majors(ticks);
        ASSERT_FALSE(majors.empty());
        for (const ARulerTick& t : majors)
            EXPECT_EQ(ColumnOf(frame, ParsedPosition(Trimmed(t))), t.x) << t.Label();
    }
}

// Bar positions are the count's low 32 bits, and the clock shows a position
// past them with the bars of those bits; so does the ruler, on either side
// of the boundary, measuring no more labels than the picture has room for.
TEST_F(BarRuling, PastThe32BitCountTheLabelsAreTheClocks)
{
    settings.tempoMap = ChainedTempoMap(48000, 48000, {{1, 260, 4, 2}});  // bar 9693 at the boundary
    const int64_t period = int64_t{1} << 32;
    for (int64_t centre : {period, period + 48000 * 300, 2 * period + 48000 * 7}) {
        for (int32_t zoom : {-3, kDefaultZoom, 8}) {
            SCOPED_TRACE(testing::Message() << "centre " << centre << " zoom " << zoom);
            const ARulerFrame frame = FrameAround(centre, zoom, 48000);
            AFixedWidths widths;
            std::vector<ARulerTick> ticks;
            ComputeRulerTicks(frame, widths, ticks);
            EXPECT_LE(widths.calls, static_cast<int>(RulerTickBound(kPicture)));
            EXPECT_EQ(TicksOffThePicture(ticks, kPicture, widths), "");
            const std::vector<ARulerTick> majors = Majors(ticks);
            ASSERT_GE(majors.size(), 2u);
            for (const ARulerTick& t : majors) {
                int64_t at = ParsedPosition(Trimmed(t));
                while (ColumnOf(frame, at + period) <= t.x)
                    at += period;
                EXPECT_EQ(ColumnOf(frame, at), t.x) << t.Label();
                ATimePosition clock;
                clock.SetSamples(at);
                EXPECT_EQ(FormatForDisplay(clock, false), Trimmed(t)) << at;
            }
        }
    }
}

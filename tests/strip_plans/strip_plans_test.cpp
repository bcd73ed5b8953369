// What the status strip and the meter bridge show for a state: the plans
// the window paints, checked without a display. Both builds run them.

#include "meter_plan.h"
#include "status_texts.h"
#include "frame_rates.h"
#include "strip_plan.h"
#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr ARgb kLilac{180, 140, 250};
constexpr ARgb kAqua{115, 245, 225};
constexpr ARgb kSalmon{240, 145, 145};
constexpr ARgb kGrey{190, 190, 190};

// The fills of a plan applied to a small picture, one letter per pixel.
std::vector<std::string> Picture(int width, int height, const std::vector<AFill>& fills,
                                 char (*letter)(const ARgb&))
{
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (const AFill& f : fills)
        for (int y = f.rect.top; y < f.rect.bottom; ++y)
            for (int x = f.rect.left; x < f.rect.right; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height)
                    rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = letter(f.colour);
    return rows;
}

}  // namespace

TEST(StatusTexts, SampleRateShowsOnlyTheDigitsItNeeds)
{
    const struct {
        uint32_t rate;
        const char* text;
    } cases[] = {{48000, "48 kHz"}, {44100, "44.1 kHz"}, {44056, "44.056 kHz"}, {96000, "96 kHz"},
                 {88200, "88.2 kHz"}, {0, "0 kHz"},     {22050, "22.050 kHz"}};
    for (const auto& c : cases)
        EXPECT_EQ(SampleRateText(c.rate), c.text) << c.rate;
}

TEST(StatusTexts, FormatAndRelativeSwitch)
{
    EXPECT_EQ(FormatText(24, "25 fps"), "24 Bit, 25 fps");
    EXPECT_EQ(FormatText(16, ""), "16 Bit, Unknown");
    EXPECT_EQ(FormatText(16, FrameRateNameOf(10)), "16 Bit, Unknown");
    EXPECT_STREQ(RelativeText(true, false), "Relative");
    EXPECT_STREQ(RelativeText(false, false), "Absolute");
    EXPECT_STREQ(RelativeText(true, true), "");
    EXPECT_STREQ(RelativeText(false, true), "");
}

TEST(StatusTexts, AutoRecordLedFollowsRecordingArmingAndBlink)
{
    using L = AAutoRecordLed;
    const struct {
        bool recording, armed, phase;
        L led;
    } cases[] = {{true, false, false, L::RedOn},  {true, true, false, L::RedOn},   {false, false, true, L::GreenOff},
                 {false, true, true, L::RedOn},   {false, true, false, L::GreenOn}};
    for (const auto& c : cases)
        EXPECT_EQ(AutoRecordLed(c.recording, c.armed, c.phase), c.led) << c.recording << c.armed << c.phase;
    EXPECT_TRUE(KeyboardForwarding(true, false));
    EXPECT_FALSE(KeyboardForwarding(true, true));
    EXPECT_FALSE(KeyboardForwarding(false, false));
}

TEST(StatusTexts, TrafficAverageHalvesAndSaturates)
{
    EXPECT_EQ(AddTraffic(0, 300), 150u);
    EXPECT_EQ(AddTraffic(0, 50000), kTrafficFull);
    EXPECT_EQ(AddTraffic(150, 0), 75u);
    EXPECT_EQ(AddTraffic(20480, 20479), 20479u);  // just below the full sum
    EXPECT_EQ(AddTraffic(20480, 20480), kTrafficFull);
    EXPECT_EQ(AddTraffic(20480, 0xFFFFFFFFu), kTrafficFull);  // no wrap-around
}

// A thread that looks every 40 ms takes ten traffic steps a second, none
// closer than two looks apart; one held up for a second takes one step,
// not the ten it missed.
TEST(StatusTexts, TrafficStepsFallTenTimesASecondFromFortyMillisecondLooks)
{
    ATrafficSteps steps;
    int taken = 0;
    uint64_t last = 0;
    for (uint64_t now = 1000; now < 11000; now += 40) {
        if (!steps.Due(now))
            continue;
        if (taken > 0) {
            EXPECT_GE(now - last, 80u) << now;
            EXPECT_LE(now - last, 120u) << now;
        }
        last = now;
        ++taken;
    }
    EXPECT_GE(taken, 99);
    EXPECT_LE(taken, 100);

    EXPECT_TRUE(steps.Due(last + 1000));
    EXPECT_FALSE(steps.Due(last + 1040));
    EXPECT_FALSE(steps.Due(last + 1080));
    EXPECT_TRUE(steps.Due(last + 1120));
}

// ---------------------------------------------------------------------------
// Meter bridge.

TEST(MeterPlan, ScaleLawGivesTheRowOfEachValue)
{
    const struct {
        int32_t db;
        int row;
    } cases[] = {{-1000, 110}, {-65, 110}, {-60, 110}, {-59, 109}, {-55, 107}, {-50, 104}, {-45, 99},
                 {-40, 94},    {-30, 74},  {-20, 54},  {-10, 34},  {-7, 28},   {-4, 23},   {-3, 18},
                 {-2, 14},     {-1, 9},    {0, 5},     {1, 5},     {100, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(MeterRow(c.db), c.row) << c.db;
}

TEST(MeterPlan, PlacesFollowTheBridgePicture)
{
    const struct {
        int index, left, width, label;
    } cases[] = {{0, 27, 10, 1},    {11, 203, 10, 12}, {12, 234, 10, 1},  {23, 410, 10, 12}, {24, 441, 10, 13},
                 {35, 617, 10, 24}, {36, 648, 10, 1},  {43, 760, 10, 8},  {44, 786, 10, 1},  {47, 834, 10, 4},
                 {48, 859, 6, 1},   {49, 866, 6, 0},   {50, 875, 6, 2},   {51, 882, 6, 0},   {55, 914, 6, 0},
                 {56, 936, 10, 1},  {59, 984, 10, 4},  {60, 0, 0, 0},     {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        const AMeterPlace p = MeterPlace(c.index);
        EXPECT_EQ(p.left, c.left) << c.index;
        EXPECT_EQ(p.width, c.width) << c.index;
        EXPECT_EQ(p.label, c.label) << c.index;
    }
}

TEST(MeterPlan, StandardRangesLightThreeBandsBelowTheBlackTop)
{
    const std::vector<ABand> expected = {{54, 110, kLilac}, {9, 54, kAqua}, {5, 9, kSalmon}};
    EXPECT_EQ(BarBands(StandardColourRanges()), expected);
    // A range wholly above full scale lights nothing; one reaching past it
    // stops at the 0 dB row.
    EXPECT_TRUE(BarBands({{1, 10, kSalmon}}).empty());
    EXPECT_EQ(BarBands({{-10, 6, kAqua}}), (std::vector<ABand>{{5, 34, kAqua}}));
}

TEST(MeterPlan, FrameTakesBlackLitAndPeakRows)
{
    const struct {
        int32_t level, peak;
        AMeterFrame frame;
    } cases[] = {
        // Silence: nothing lit, the marker falls below the last row.
        {-65, -65, {false, 0, 110, 110, 0}},
        {-20, -10, {false, 0, 54, 34, 4}},
        // The marker near the bottom is cut by the meter's end.
        {-65, -59, {false, 0, 110, 109, 1}},
        // Over: the overload picture whatever the peak.
        {1, -65, {true, 0, 110, 110, 0}},
        // Back from over with the peak still over: the top rows keep their
        // red, the marker sits at 0 dB.
        {-10, 1, {false, 4, 34, 5, 4}},
        {0, 0, {false, 0, 5, 5, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeterFrame(c.level, c.peak), c.frame) << c.level << " " << c.peak;
}

TEST(MeterPlan, OnlyMetersThatFitWholeAreVisible)
{
    const int compact = 798;  // the compact bridge's client width
    EXPECT_TRUE(MeterVisible(MeterPlace(0), 0, compact));
    EXPECT_TRUE(MeterVisible(MeterPlace(43), 0, compact));
    EXPECT_FALSE(MeterVisible(MeterPlace(44), 0, compact));
    EXPECT_FALSE(MeterVisible(MeterPlace(59), 0, compact));
    EXPECT_FALSE(MeterVisible(MeterPlace(0), kMeterScrollRight, compact));
    EXPECT_FALSE(MeterVisible(MeterPlace(11), kMeterScrollRight, compact));
    EXPECT_TRUE(MeterVisible(MeterPlace(12), kMeterScrollRight, compact));
    EXPECT_TRUE(MeterVisible(MeterPlace(59), kMeterScrollRight, compact));
    for (int i = 0; i < kBridgeMeterCount; ++i)
        EXPECT_TRUE(MeterVisible(MeterPlace(i), 0, 1023)) << i;
    // The right edge keeps ten pixels free.
    EXPECT_TRUE(MeterVisible(MeterPlace(59), 0, 1004));
    EXPECT_FALSE(MeterVisible(MeterPlace(59), 0, 1003));
}

TEST(MeterPlan, LabelsShowArmedTracksWhiteOnRed)
{
    const uint32_t track3 = 1u << 2;
    AMeterLabel l = MeterLabel(14, 0, track3);
    ASSERT_TRUE(l.drawn);
    EXPECT_EQ(l.text, "3");
    EXPECT_EQ(l.box, (ARect{265, 134, 276, 145}));
    EXPECT_EQ(l.fill, kAlarmRed);
    EXPECT_EQ(l.ink, kWhite);
    EXPECT_EQ(l.textLeft, 268);
    l = MeterLabel(14, 0, 0);
    EXPECT_EQ(l.fill, kBlack);
    EXPECT_EQ(l.ink, kWindowGrey);
    // The same bit does not arm an input or a group meter.
    EXPECT_EQ(MeterLabel(2, 0, track3).fill, kBlack);
    EXPECT_EQ(MeterLabel(38, 0, 0xFFFFFFu).fill, kBlack);
    // Track 24 is bit 23; two digits start one pixel from the left.
    l = MeterLabel(35, kMeterScrollRight, 1u << 23);
    EXPECT_EQ(l.text, "24");
    EXPECT_EQ(l.fill, kAlarmRed);
    EXPECT_EQ(l.box.left, 617 - kMeterScrollRight - 1);
    EXPECT_EQ(l.textLeft, l.box.left + 1);
    // FX return 2 is labelled under its left meter only.
    EXPECT_EQ(MeterLabel(50, 0, 0).text, "2");
    EXPECT_FALSE(MeterLabel(51, 0, 0).drawn);
}

TEST(MeterPlan, EveryPlaceFollowsTheBridgePictureOfTheWindowsScale)
{
    // At 192 DPI the picture is drawn twice as large; the scale's pieces
    // are scaled at their ends, so a level inside a piece gets the finer
    // row (-7 dB: 57, not 2 x 28). 144 DPI rounds each edge on its own.
    const struct {
        int dpi, top, height, row0, rowMinus7, scrollRight;
        AMeterPlace first, returnMeter;
        ARect label14;
        int textLeft14, visibleWidth59;
    } cases[] = {
        {96, 21, 110, 5, 28, 215, {27, 10, 1}, {866, 6, 0}, {265, 134, 276, 145}, 268, 1004},
        {192, 42, 220, 10, 57, 430, {54, 20, 1}, {1732, 12, 0}, {530, 268, 552, 290}, 536, 2008},
        {144, 32, 165, 7, 42, 323, {41, 15, 1}, {1299, 9, 0}, {397, 201, 414, 218}, 402, 1506},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(MeterTop(c.dpi), c.top);
        EXPECT_EQ(MeterHeight(c.dpi), c.height);
        EXPECT_EQ(MeterRow(0, c.dpi), c.row0);
        EXPECT_EQ(MeterRow(-7, c.dpi), c.rowMinus7);
        EXPECT_EQ(MeterRow(-60, c.dpi), c.height);
        EXPECT_EQ(MeterScrollRight(c.dpi), c.scrollRight);
        const AMeterPlace first = MeterPlace(0, c.dpi);
        EXPECT_EQ(first.left, c.first.left);
        EXPECT_EQ(first.width, c.first.width);
        const AMeterPlace ret = MeterPlace(49, c.dpi);
        EXPECT_EQ(ret.left, c.returnMeter.left);
        EXPECT_EQ(ret.width, c.returnMeter.width);
        const AMeterLabel label = MeterLabel(14, 0, 0, c.dpi);
        EXPECT_EQ(label.box, c.label14);
        EXPECT_EQ(label.textLeft, c.textLeft14);
        EXPECT_TRUE(MeterVisible(MeterPlace(59, c.dpi), 0, c.visibleWidth59, c.dpi));
        EXPECT_FALSE(MeterVisible(MeterPlace(59, c.dpi), 0, c.visibleWidth59 - 1, c.dpi));

        const AMeterFrame frame = MeterFrame(-7, 0, c.dpi);
        EXPECT_EQ(frame.litTop, c.rowMinus7);
        EXPECT_EQ(frame.peakTop, c.row0);
        EXPECT_EQ(frame.peakSource, c.row0);
        EXPECT_EQ(frame.peakRows, ScalePixels(kPeakMarkerRows, c.dpi));
        EXPECT_EQ(MeterFrame(-7, 1, c.dpi).blackTop, ScalePixels(kOverloadKeptRows, c.dpi));
        EXPECT_TRUE(MeterFrame(1, 1, c.dpi).over);
        // The lit bar's bands cover the meter from the 0 dB row down.
        const std::vector<ABand> bands = BarBands(StandardColourRanges(), c.dpi);
        ASSERT_EQ(bands.size(), 3u);
        EXPECT_EQ(bands.front().bottom, c.height);
        EXPECT_EQ(bands.back().top, c.row0);
    }
}

// ---------------------------------------------------------------------------
// Status strip.

TEST(StripPlan, TransportNamesForEveryLetter)
{
    const struct {
        char state;
        bool recording;
        const char* text;
        ARgb colour;
    } cases[] = {
        {'C', false, "Play", kAmber},       {'I', false, "Play", kAmber},        {'M', false, "Play", kAmber},
        {'O', false, "Play", kAmber},       {'P', false, "Play", kAmber},        {'V', false, "Play", kAmber},
        {'E', false, "Sync", kAmber},       {'S', false, "Sync", kAmber},        {'F', false, "Fast Forward", kAmber},
        {'J', false, "Jog", kAmber},        {'L', false, "Locate", kAmber},      {'l', false, "Locate", kAmber},
        {'R', true, "Record", kAlarmRed},   {'R', false, "Record", kAmber},      {'W', false, "Rewind", kAmber},
        {'X', false, "Stop", kGrey},        {'p', false, "Play(Wait)", kGrey},   {'r', false, "Play-AutoRec", kAmber},
        {'Q', false, "Unknown", kAlarmRed}, {'\0', false, "Unknown", kAlarmRed}, {'x', true, "Unknown", kAlarmRed},
    };
    for (const auto& c : cases) {
        const ATransportName name = TransportName(c.state, c.recording);
        EXPECT_STREQ(name.text, c.text) << c.state;
        EXPECT_EQ(name.colour, c.colour) << c.state;
    }
    EXPECT_EQ(ClockColour(true), kAlarmRed);
    EXPECT_EQ(ClockColour(false), kAmber);
}

TEST(StripPlan, ClockBorderIsSunkenWithBevelledCorners)
{
    const auto letter = [](const ARgb& c) { return c == kWhite ? 'w' : 'g'; };
    const std::vector<std::string> expected = {
        "gggggw",
        "gggggw",
        "gg..ww",
        "gg..ww",
        "ggwwww",
        "wwwwww",
    };
    EXPECT_EQ(Picture(6, 6, ClockBorder(6, 6), letter), expected);
}

TEST(StripPlan, TheClocksBorderTextBoxAndNameGrowWithTheScale)
{
    const auto letter = [](const ARgb& c) { return c == kWhite ? 'w' : 'g'; };
    const struct {
        int dpi;
        std::vector<std::string> border;  // of a 6 x 6 clock at 96 DPI
        ARect centred;                    // 120 x 35 text of a 96-DPI font
        int nameLeft;
    } cases[] = {
        {96, {"gggggw", "gggggw", "gg..ww", "gg..ww", "ggwwww", "wwwwww"}, {22, 5, 142, 35}, 10},
        // Every pixel of the 96-DPI border doubled: the same bevel.
        {192,
         {"ggggggggggww", "ggggggggggww", "ggggggggggww", "ggggggggggww", "gggg....wwww", "gggg....wwww",
          "gggg....wwww", "gggg....wwww", "ggggwwwwwwww", "ggggwwwwwwww", "wwwwwwwwwwww", "wwwwwwwwwwww"},
         {105, 10, 225, 70}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const int side = ScalePixels(6, c.dpi);
        EXPECT_EQ(Picture(side, side, ClockBorder(side, side, c.dpi), letter), c.border);
        // A 330 x 80 control at 192 DPI; the cut rows scale with the font.
        EXPECT_EQ(ClockTextBox(120, ScalePixels(35, c.dpi), ScalePixels(165, c.dpi), ScalePixels(40, c.dpi), c.dpi),
                  c.centred);
        EXPECT_EQ(TransportNameLeft(c.dpi), c.nameLeft);
    }
}

TEST(StripPlan, ClockTextIsCentredOnlyWhenItFits)
{
    // 165 x 40 control; the font's lowest 5 rows are cut.
    EXPECT_EQ(ClockTextBox(120, 35, 165, 40), (ARect{22, 5, 142, 35}));
    EXPECT_EQ(ClockTextBox(170, 35, 165, 40), (ARect{0, 0, 170, 30}));
    EXPECT_EQ(ClockTextBox(165, 35, 165, 40), (ARect{0, 0, 165, 30}));
    EXPECT_EQ(ClockTextBox(120, 45, 165, 40), (ARect{0, 0, 120, 40}));
}

TEST(StripPlan, SmallBarsFillTheirShareInWholePixels)
{
    const struct {
        int width;
        AFraction fraction;
        int filled;
    } cases[] = {
        {42, FreeDiskFraction(0, 0), 42},            // no disk size: full
        {100, FreeDiskFraction(1, 3), 33},
        {100, FreeDiskFraction(1, 2), 50},
        {100, FreeDiskFraction(2, 3), 67},
        {42, FreeDiskFraction(5, 3), 42},            // more free than the disk: full, not wider
        {100, FreeDiskFraction(UINT64_MAX / 2, UINT64_MAX), 50},  // no wrap-around
        {42, FreeDiskFraction(180000000000ull, 250000000000ull), 30},
        {42, CacheFraction(500), 21},
        {42, CacheFraction(1500), 42},
        {25, TrafficFraction(150), 0},
        {25, TrafficFraction(10240), 12},
        {25, TrafficFraction(20480), 25},
        {0, TrafficFraction(20480), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilledWidth(c.width, c.fraction), c.filled)
            << c.width << " " << c.fraction.numerator << "/" << c.fraction.denominator;
    EXPECT_EQ(FreeDiskFraction(1, 3).numerator, 33u);
    EXPECT_EQ(FreeDiskFraction(2, 3).numerator, 67u);
}

// The clock, the In and the Out times go through the display offsets and
// the display mode.
TEST(StripPlan, ShownTimeFollowsTheDisplayModes)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    settings.frameRateCode = 2;  // 25 fps
    const uint32_t position = 48000 * 83 + 24000;
    EXPECT_EQ(ShownTime(position), "00:01:23:12");
    settings.relativeDisplay = true;
    settings.relativeOffset = int64_t{48000} * 3600;
    EXPECT_EQ(ShownTime(position), "01:01:23:12");
    settings.relativeDisplay = false;
    settings.barsDisplay = true;
    settings.tempoMap = ExampleTempoMap();
    EXPECT_EQ(ShownTime(48000 + 24000 * 5), "0002.02.01");
}

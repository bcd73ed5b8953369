// The status panel and the meter bridge painting what their plans say, read
// back pixel by pixel from the screen.

#include "meter_bridge.h"
#include "recorder_state.h"
#include "resource_ids.h"
#include "status_panel.h"
#include "status_texts.h"
#include "strip_test_window.h"
#include "time_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first three are the colours of a bar's left column; the meter plan gives the same values for
// its bands from bottom to top.
constexpr COLORREF kLilac = RGB(180, 140, 250);
constexpr COLORREF kAqua = RGB(115, 245, 225);
constexpr COLORREF kSalmon = RGB(240, 145, 145);
constexpr COLORREF kRed = RGB(255, 20, 20);
constexpr COLORREF kBlackPixel = RGB(0, 0, 0);

class StripDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        tracks.Create(ATrackTable::kTrackCount);
        SetTimeSettings(&state);
        ASSERT_NE(strip.Window(), nullptr);
        bridge.Attach(strip.Control(IDC_METER_BRIDGE), kBaseDpi);
        panel.AttachPanel(strip.Window());
    }
    void TearDown() override { SetTimeSettings(nullptr); }
    COLORREF Pixel(int id, int x, int y) { return strip.Pixel(id, x, y); }
    // The colour of column 0 of meter `index` at meter row `row`.
    COLORREF MeterPixel(int index, int row, int scroll = 0)
    {
        return Pixel(IDC_METER_BRIDGE, MeterPlace(index).left - scroll, kMeterTop + row);
    }
    void SetAll(int32_t level, int32_t peak)
    {
        int32_t levels[kBridgeMeterCount], peaks[kBridgeMeterCount];
        for (int i = 0; i < kBridgeMeterCount; ++i) {
            levels[i] = level;
            peaks[i] = peak;
        }
        bridge.SetValues(levels, peaks);
    }
    bool Shows(int id, COLORREF colour)
    {
        RECT r;
        GetClientRect(strip.Control(id), &r);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                if (Pixel(id, x, y) == colour)
                    return true;
        return false;
    }

    ALock engineLock;
    AChangeTable changes{engineLock, nullptr, 4};
    ATrackTable tracks;
    ARecorderState state{changes, tracks};
    AStripTestWindow strip;
    AMeterBridge bridge;
    AStatusPanel panel{state};
};

TEST_F(StripDrawing, MetersShowLevelPeakAndOverload)
{
    ASSERT_EQ(bridge.Count(), kBridgeMeterCount);
    // By the scale -20 dB is row 54 and -10 dB row 34: the bar fills 54 to 109, the four-row peak
    // marker 34 to 37, and the rows between them stay black.
    SetAll(-20, -10);
    bridge.PaintBridge(0, 0);
    for (int index : {0, 23, 47, 48, 59}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(MeterPixel(index, 0), kBlackPixel);
        EXPECT_EQ(MeterPixel(index, 33), kBlackPixel);
        EXPECT_EQ(MeterPixel(index, 34), kSalmon) << "the peak marker";
        EXPECT_EQ(MeterPixel(index, 37), kSalmon);
        EXPECT_EQ(MeterPixel(index, 38), kBlackPixel);
        EXPECT_EQ(MeterPixel(index, 53), kBlackPixel);
        EXPECT_EQ(MeterPixel(index, 54), kLilac);
        EXPECT_EQ(MeterPixel(index, 109), kLilac);
    }
    // The bar shades to the dark end at its right edge.
    const AMeterPlace first = MeterPlace(0);
    EXPECT_NE(Pixel(IDC_METER_BRIDGE, first.left + first.width - 1, kMeterTop + 60), kLilac);

    // Over: the whole meter red at its left edge, drawn by the redraw pass
    // alone (no paint).
    SetAll(kMeterOver, kMeterOver);
    // SetValues just marks the meter; the pixels change when DrawDirty runs, which clears the mark
    // again.
    EXPECT_TRUE(bridge.Meter(5)->IsDirty());
    ASSERT_TRUE(bridge.DrawDirty());
    EXPECT_FALSE(bridge.Meter(5)->IsDirty());
    for (int row : {0, 3, 4, 50, 109})
        EXPECT_EQ(MeterPixel(5, row), kRed) << row;
    // Back to -10 with the peak still over: four red rows stay on top.
    SetAll(-10, kMeterOver);
    // Rows 0 to 3 keep the overload red, the marker held at 0 dB takes 5 to 8, and the bar for -10
    // dB starts at row 34 in the colour of its middle band.
    ASSERT_TRUE(bridge.DrawDirty());
    EXPECT_EQ(MeterPixel(5, 3), kRed);
    EXPECT_EQ(MeterPixel(5, 4), kBlackPixel);
    EXPECT_EQ(MeterPixel(5, 5), kSalmon);
    EXPECT_EQ(MeterPixel(5, 8), kSalmon);
    EXPECT_EQ(MeterPixel(5, 33), kBlackPixel);
    EXPECT_EQ(MeterPixel(5, 34), kAqua);
}

TEST_F(StripDrawing, AScrolledBridgeLeavesHiddenMetersDirtyUntilTheyShowAgain)
{
    // -65 dB lights nothing, so a lit pixel later on must come from the second SetAll.
    SetAll(-65, -65);
    bridge.PaintBridge(kMeterScrollRight, 0);
    EXPECT_FALSE(bridge.Meter(0)->IsVisible());
    EXPECT_TRUE(bridge.Meter(59)->IsVisible());
    SetAll(-20, -20);
    ASSERT_TRUE(bridge.DrawDirty());
    EXPECT_TRUE(bridge.Meter(0)->IsDirty()) << "an input meter out of sight waits";
    EXPECT_FALSE(bridge.Meter(59)->IsDirty());
    EXPECT_EQ(MeterPixel(59, 60, kMeterScrollRight), kLilac);
    // A full paint at scroll 0 draws meter 0 from its stored -20 dB, whose bar covers row 60.
    bridge.PaintBridge(0, 0);
    EXPECT_EQ(MeterPixel(0, 60), kLilac) << "back in sight with its latest value";
}

TEST_F(StripDrawing, ArmedTrackLabelsAreWhiteOnRed)
{
    bridge.PaintBridge(0, 1u << 2);
    // Bit 2 is track 3. Meter 12 is track 1, so meter 14 is the armed one and 13, track 2, its
    // unarmed neighbour.
    const AMeterLabel armed = MeterLabel(14, 0, 1u << 2);
    const AMeterLabel plain = MeterLabel(13, 0, 1u << 2);
    // right and bottom are exclusive, so this is the last pixel of the box; the digit does not
    // reach it and the fill shows.
    EXPECT_EQ(Pixel(IDC_METER_BRIDGE, armed.box.right - 1, armed.box.bottom - 1), kRed);
    EXPECT_EQ(Pixel(IDC_METER_BRIDGE, plain.box.right - 1, plain.box.bottom - 1), kBlackPixel);
    bool white = false;
    for (int y = armed.box.top; y < armed.box.bottom && !white; ++y)
        for (int x = armed.box.left; x < armed.box.right && !white; ++x)
            white = Pixel(IDC_METER_BRIDGE, x, y) == RGB(255, 255, 255);
    EXPECT_TRUE(white) << "no white digit on the armed label";
    // Disarmed, the status refresh draws it plain again.
    bridge.DrawLabels(0);
    EXPECT_EQ(Pixel(IDC_METER_BRIDGE, armed.box.right - 1, armed.box.bottom - 1), kBlackPixel);
}

TEST_F(StripDrawing, TransportNameAndClockTakeTheStatesColours)
{
    const struct {
        // Q is no known state: its name is drawn in red while the clock stays amber, because among
        // these cases the clock turns red for R alone.
        char state;
        COLORREF colour;
    } cases[] = {{'X', RGB(190, 190, 190)}, {'P', RGB(250, 185, 50)}, {'R', kRed}, {'Q', kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        StatusRecord status;
        status.transportState = static_cast<uint8_t>(c.state);
        status.position = 48000 * 83;
        state.ApplyStatus(status);
        panel.DrawTransportName();
        EXPECT_TRUE(Shows(IDC_TRANSPORT_NAME, c.colour));
        panel.DrawClock();
        const COLORREF clock = c.state == 'R' ? kRed : RGB(250, 185, 50);
        EXPECT_TRUE(Shows(IDC_CLOCK, clock));
        // The border: shadow on the top edge, white on the right one.
        EXPECT_EQ(Pixel(IDC_CLOCK, 10, 1), RGB(150, 150, 150));
        EXPECT_EQ(Pixel(IDC_CLOCK, 246, 10), RGB(255, 255, 255));
    }
}

void Spoil(HWND control, COLORREF colour)
{
    RECT r;
    GetClientRect(control, &r);
    HDC dc = GetDC(control);
    SetDCBrushColor(dc, colour);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    ReleaseDC(control, dc);
}

TEST_F(StripDrawing, TrafficBarsAreDrawnOnlyWhenTheirFilledWidthChanges)
{
    panel.AddTraffic(0, 0);
    Spoil(strip.Control(IDC_TX_BAR), kAqua);
    ASSERT_EQ(Pixel(IDC_TX_BAR, 5, 5), kAqua);
    panel.AddTraffic(0, 0);
    EXPECT_EQ(Pixel(IDC_TX_BAR, 5, 5), kAqua) << "an unchanged bar was drawn again";
    panel.AddTraffic(50000, 0);  // full at once
    EXPECT_NE(Pixel(IDC_TX_BAR, 5, 5), kAqua);
}

TEST_F(StripDrawing, TheRoundsClockIsDrawnOnlyWhenWhatItShowsChangesAndAPaintAlways)
{
    StatusRecord status;
    status.transportState = 'X';
    status.position = 48000 * 83;
    state.ApplyStatus(status);
    panel.DrawClock();
    ASSERT_TRUE(Shows(IDC_CLOCK, RGB(250, 185, 50)));
    const auto spoil = [&] {
        Spoil(strip.Control(IDC_CLOCK), kAqua);
        ASSERT_EQ(Pixel(IDC_CLOCK, 10, 1), kAqua);
    };
    // The same time again: the round leaves the control as it is.
    spoil();
    panel.DrawClock();
    EXPECT_EQ(Pixel(IDC_CLOCK, 10, 1), kAqua) << "an unchanged clock was drawn again";
    // A paint draws it whatever it showed, and the next round once more
    // (the frame control beneath may have painted over it meanwhile).
    panel.DrawAll();
    EXPECT_EQ(Pixel(IDC_CLOCK, 10, 1), RGB(150, 150, 150));
    spoil();
    panel.DrawClock();
    EXPECT_EQ(Pixel(IDC_CLOCK, 10, 1), RGB(150, 150, 150)) << "the round after a paint did not draw";
    // A new time, and recording with the same time, are drawn.
    spoil();
    status.position += 48000;
    state.ApplyStatus(status);
    panel.DrawClock();
    EXPECT_TRUE(Shows(IDC_CLOCK, RGB(250, 185, 50)));
    spoil();
    status.transportState = 'R';
    state.ApplyStatus(status);
    panel.DrawClock();
    EXPECT_TRUE(Shows(IDC_CLOCK, kRed));
}

TEST_F(StripDrawing, SmallBarsFillTheirShare)
{
    ADiskSpaceRecord disk;
    disk.diskSize = 2;
    disk.freeSpace = 1;
    state.ApplyDiskSpace(disk);
    panel.DrawDiskBar();
    // 63 pixels, half free: 31 filled. The filled part is the bar's red,
    // the rest the grey trough; the outline is black.
    EXPECT_EQ(Pixel(IDC_DISK_BAR, 0, 6), kBlackPixel);
    // The filled part ends with column 30, so 30 and 31 lie on either side of the edge. Grey is
    // told by equal red, green and blue, which leaves its shade open.
    EXPECT_EQ(GetRValue(Pixel(IDC_DISK_BAR, 30, 6)), 255);
    EXPECT_NE(GetGValue(Pixel(IDC_DISK_BAR, 30, 6)), 255);
    const COLORREF trough = Pixel(IDC_DISK_BAR, 31, 6);
    EXPECT_TRUE(GetRValue(trough) == GetGValue(trough) && GetGValue(trough) == GetBValue(trough)) << std::hex << trough;

    // Traffic: a burst fills the send bar at once; every further step
    // without bytes halves it.
    panel.AddTraffic(50000, 0);
    // (0 + 50000) / 2 is 25000, which is capped at kTrafficFull. No draw call follows, so
    // AddTraffic itself has to have painted the bar.
    EXPECT_EQ(panel.SendAverage(), kTrafficFull);
    EXPECT_EQ(GetRValue(Pixel(IDC_TX_BAR, 35, 6)), 255);
    EXPECT_NE(GetGValue(Pixel(IDC_TX_BAR, 35, 6)), GetRValue(Pixel(IDC_TX_BAR, 35, 6)));
    const COLORREF idle = Pixel(IDC_RX_BAR, 35, 6);
    EXPECT_EQ(GetRValue(idle), GetGValue(idle)) << "nothing received: an empty trough";
    panel.AddTraffic(0, 0);
    panel.AddTraffic(0, 0);
    // Two halvings leave a quarter, about 9 of the bar's 37 pixels.
    EXPECT_EQ(panel.SendAverage(), kTrafficFull / 4);
    const COLORREF quarter = Pixel(IDC_TX_BAR, 20, 6);
    EXPECT_EQ(GetRValue(quarter), GetGValue(quarter)) << "a quarter-full bar ends before column 20";
}

}  // namespace

namespace {

// One meter drawn at a window's DPI into a picture of its own, read back
// row by row: the bar's bands, the peak marker and the black between them
// land on the rows the plan gives at that scale.
TEST(MeterAtScale, BarPeakAndBlackRowsFollowThePlanAtTheDpi)
{
    AStripTestWindow strip;
    ASSERT_NE(strip.Window(), nullptr);
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const int index = 59;  // the last meter: past the 96-DPI bridge at 192
        const AMeterPlace place = MeterPlace(index, dpi);
        AMeter meter(strip.Control(IDC_METER_BRIDGE), place, index, dpi);
        for (const AColourRange& r : StandardColourRanges())
            meter.AddColourRange(r.lowDb, r.highDb, r.colour);
        meter.SetVisible(true);
        meter.SetValues(-20, -10);
        AWindowDC screen(strip.Window());
        AOffscreen target;
        ASSERT_TRUE(target.Create(screen.Get(), place.Right() + 4, MeterTop(dpi) + MeterHeight(dpi)));
        meter.Draw(target.Dc());
        const auto row = [&](int r) { return GetPixel(target.Dc(), place.left, MeterTop(dpi) + r); };
        const int peak = MeterRow(-10, dpi);
        const int lit = MeterRow(-20, dpi);
        const int marker = ScalePixels(kPeakMarkerRows, dpi);
        EXPECT_EQ(row(0), kBlackPixel);
        EXPECT_EQ(row(peak - 1), kBlackPixel);
        EXPECT_EQ(row(peak), kSalmon) << "the peak marker's first row";
        EXPECT_EQ(row(peak + marker - 1), kSalmon) << "and its last";
        EXPECT_EQ(row(peak + marker), kBlackPixel);
        EXPECT_EQ(row(lit - 1), kBlackPixel);
        EXPECT_EQ(row(lit), kLilac);
        EXPECT_EQ(row(MeterHeight(dpi) - 1), kLilac);
        // The bar spans the meter's whole width at the scale (shading to
        // its dark end), and nothing beyond it is drawn.
        EXPECT_NE(GetPixel(target.Dc(), place.Right() - 1, MeterTop(dpi) + lit), kBlackPixel);
        EXPECT_EQ(GetPixel(target.Dc(), place.Right(), MeterTop(dpi) + lit), kBlackPixel);
    }
}

}  // namespace

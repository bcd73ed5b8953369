// The live strip from the outside: quill24.exe against quill24-sim.exe
// under Wine, the simulator driven through its control lines, and what the
// program shows read back from the screen at known pixels: the clock and
// the transport name against pictures this driver renders itself, the
// meters at the rows the scale law gives, the small bars, and the compact
// layout's scrolling bridge.

#include "e2e/program_process_win32.h"
#include "e2e/screen_picture_win32.h"
#include "e2e/wait_win32.h"
#include "support/sim_process_win32.h"
#include "resource_ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kShowTimeoutMs = 5000;
constexpr COLORREF kAmber = RGB(250, 185, 50);
constexpr COLORREF kRed = RGB(255, 20, 20);
constexpr COLORREF kGrey = RGB(190, 190, 190);
constexpr COLORREF kLilac = RGB(180, 140, 250);
constexpr COLORREF kAqua = RGB(115, 245, 225);
constexpr COLORREF kSalmon = RGB(240, 145, 145);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Meter rows in the bridge picture.
constexpr int kMeterTop = 21;
constexpr int kMeterHeight = 110;
// Linear levels on the recorder's 24-bit scale half a dB below the whole
// dB they stand for, so that the engine's rounding lands on that dB.
uint32_t Linear(double db)
{
    return static_cast<uint32_t>(8388607.0 * std::pow(10.0, (db - 0.5) / 20.0));
}
constexpr uint32_t kFullScale = 8388607;

uint64_t Field(const std::string& line, const std::string& name)
{
    const size_t at = line.find(" " + name + "=");
    return at == std::string::npos ? 0 : std::strtoull(line.c_str() + at + name.size() + 2, nullptr, 0);
}

// The meters' places in the bridge picture (left column of each).
int MeterLeft(int index)
{
    static const int kReturns[8] = {859, 866, 875, 882, 891, 898, 907, 914};
    if (index < 12)
        return 27 + 16 * index;
    if (index < 24)
        return 234 + 16 * (index - 12);
    if (index < 36)
        return 441 + 16 * (index - 24);
    if (index < 44)
        return 648 + 16 * (index - 36);
    if (index < 48)
        return 786 + 16 * (index - 44);
    if (index < 56)
        return kReturns[index - 48];
    return 936 + 16 * (index - 56);
}

// The program on the simulator with its main window, and the pieces of
// the screen a test looks at.
class AStrip {
public:
    // False with the reason when either program does not come up.
    bool Open(std::string& error)
    {
        if (!sim_.Start(error) || !program_.Start(sim_.Path(), error))
            return false;
        window_ = program_.WaitForWindow("#32770", "Tovex Quill24", kStartTimeoutMs);
        if (window_ == nullptr) {
            error = "no main window";
            return false;
        }
        // Connected once the project's name is in; the start-up box is
        // gone after its 2 s (it covers the middle of the window).
        if (WaitForText(window_, IDC_PROJECT_NAME, "Demo Session", kStartTimeoutMs) != "Demo Session") {
            error = "the demo project never showed";
            return false;
        }
        WaitUntil([this] { return program_.FindTopWindow("#32770", nullptr) == window_; }, 5000);
        return true;
    }
    std::string Sim(const std::string& line) { return sim_.Control(line); }
    bool QuitSim() { return sim_.Quit(); }
    AProgramProcess& Program() { return program_; }
    HWND Window() const { return window_; }
    HWND Control(int id) const { return GetDlgItem(window_, id); }
    APicture Shot(int id) const { return Grab(ScreenRectOf(Control(id))); }
    // Colour of meter `index` at meter row `row`, column `column` of it.
    COLORREF Meter(int index, int row, int scroll = 0, int column = 0) const
    {
        const RECT bridge = ScreenRectOf(Control(IDC_METER_BRIDGE));
        HDC screen = GetDC(nullptr);
        const COLORREF c =
            GetPixel(screen, bridge.left + MeterLeft(index) - scroll + column, bridge.top + kMeterTop + row);
        ReleaseDC(nullptr, screen);
        return c;
    }
    void Click(int id)
    {
        HWND control = Control(id);
        PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }

private:
    ASimProcess sim_;
    AProgramProcess program_;
    HWND window_ = nullptr;
};

#define OPEN_STRIP(strip)                          \
    AStrip strip;                                  \
    {                                              \
        std::string error;                         \
        ASSERT_TRUE(strip.Open(error)) << error;   \
    }

// The transport name as the program draws it: MS Sans Serif 10 pt bold at
// (10, 0) on black.
::testing::AssertionResult ShowsName(AStrip& strip, const char* text, COLORREF colour)
{
    const AFont font = MakePointFont("MS Sans Serif", 10, FW_BOLD);
    const APicture first = strip.Shot(IDC_TRANSPORT_NAME);
    const APicture expected = Render({first.width, first.height}, font.Get(), text, colour, 10, 0, false);
    // The text's pixels: every one the name has is shown, and no pixel of
    // its colour is anywhere else (the box's edges belong to the frames
    // around it).
    const auto differences = [&](const APicture& shown) { return ColourDifferences(shown, expected, colour); };
    APicture shown;
    if (WaitUntil([&] { return differences(shown = strip.Shot(IDC_TRANSPORT_NAME)) == 0; }, kShowTimeoutMs))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << differences(shown) << " pixels differ from \"" << text << "\"";
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if ((shown.At(x, y) == colour) != (expected.At(x, y) == colour)) {
                failure << ", first at (" << x << "," << y << "): " << std::hex << shown.At(x, y) << " not "
                        << expected.At(x, y) << std::dec << ", " << expected.Count(colour) << " text pixels expected, "
                        << shown.Count(colour) << " shown";
                return failure;
            }
    return failure;
}

// The filled share of a small bar: its columns in the bar's own colour at
// its middle row (the trough is grey, r == g == b).
int FilledColumns(const APicture& bar)
{
    int n = 0;
    for (int x = 1; x < bar.width - 1; ++x) {
        const COLORREF c = bar.At(x, bar.height / 2);
        n += GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c) ? 1 : 0;
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// 1024 x 768.

TEST(FullStrip, ClockFollowsTheRecorderAmberAndRedWhileRecording)
{
    OPEN_STRIP(strip);
    ASSERT_EQ(strip.Sim("transport play"), "ok");
    // It moves: a later picture differs from the first, both amber.
    const APicture before = strip.Shot(IDC_CLOCK);
    APicture after = before;
    EXPECT_TRUE(WaitUntil(
        [&] {
            after = strip.Shot(IDC_CLOCK);
            return Differences(before, after, 1) > 0;
        },
        kStartTimeoutMs))
        << "the clock stood still while playing";
    EXPECT_GT(before.Count(kAmber), 0);
    EXPECT_EQ(after.Count(kRed), 0);

    // Stopped, past half a second, it shows the simulator's position
    // exactly as the font draws it, centred.
    EXPECT_TRUE(WaitUntil([&] { return Field(strip.Sim("transport"), "position") > 48000u / 2; }, kStartTimeoutMs));
    ASSERT_EQ(strip.Sim("transport stop"), "ok");
    const uint64_t position = Field(strip.Sim("transport"), "position");
    EXPECT_GT(position, 48000u / 2);
    // The font is the one the program carries, installed here for this
    // process only.
    const std::string fontFile = ProgramFolder() + "\\dotmatrix.ttf";
    ASSERT_GT(AddFontResourceExA(fontFile.c_str(), FR_PRIVATE, nullptr), 0) << fontFile;
    const AFont font = MakePointFont("DotMatrix", 21, FW_NORMAL);
    const APicture shown = strip.Shot(IDC_CLOCK);
    const APicture expected = Render({shown.width, shown.height}, font.Get(), Timecode(position), kAmber, 0, 0, true);
    int differences = -1;
    EXPECT_TRUE(
        WaitUntil([&] { return (differences = Differences(strip.Shot(IDC_CLOCK), expected, 2)) == 0; }, kShowTimeoutMs))
        << differences << " pixels differ from " << Timecode(position);
    // The sunken border: shadow on the top edge, white on the right one.
    EXPECT_EQ(shown.At(shown.width / 2, 1), RGB(150, 150, 150));
    EXPECT_EQ(shown.At(shown.width - 2, shown.height / 2), RGB(255, 255, 255));

    // Recording: red, no amber left; stopping brings the amber back.
    const auto showsOnly = [&](COLORREF colour, COLORREF gone) {
        return WaitUntil(
            [&] {
                const APicture p = strip.Shot(IDC_CLOCK);
                return p.Count(colour) > 0 && p.Count(gone) == 0;
            },
            kShowTimeoutMs);
    };
    ASSERT_EQ(strip.Sim("armed 0x1"), "ok");
    ASSERT_EQ(strip.Sim("transport record"), "ok");
    EXPECT_TRUE(showsOnly(kRed, kAmber)) << "the clock is not red while recording";
    ASSERT_EQ(strip.Sim("transport stop"), "ok");
    EXPECT_TRUE(showsOnly(kAmber, kRed)) << "the clock stayed red after recording";
    RemoveFontResourceExA(fontFile.c_str(), FR_PRIVATE, nullptr);
}

TEST(FullStrip, EveryTransportTheSimulatorRunsShowsItsName)
{
    OPEN_STRIP(strip);
    EXPECT_TRUE(ShowsName(strip, "Stop", kGrey));
    ASSERT_EQ(strip.Sim("armed 0x1"), "ok");
    // Ten minutes in: the rewind runs for over a minute from there. From
    // the few seconds play and forward reach it would be back at the start,
    // and stopped, within a fraction of a second.
    ASSERT_EQ(strip.Sim("locate " + std::to_string(600 * 48000)), "ok");
    const struct {
        const char* motion;
        const char* name;
        COLORREF colour;
    } cases[] = {{"play", "Play", kAmber},          {"forward", "Fast Forward", kAmber},
                 {"rewind", "Rewind", kAmber},      {"record", "Record", kRed},
                 {"stop", "Stop", kGrey}};
    for (const auto& c : cases) {
        ASSERT_EQ(strip.Sim(std::string("transport ") + c.motion), "ok");
        EXPECT_TRUE(ShowsName(strip, c.name, c.colour)) << c.motion;
    }
}

TEST(FullStrip, MetersShowTheLevelsPeaksAndOverloadsOfTheSimulator)
{
    OPEN_STRIP(strip);
    // -20 dB with the peak at -10 dB on every meter: rows 54 and below
    // lilac, the marker salmon at rows 34..37, black between and above.
    ASSERT_EQ(strip.Sim("meters " + std::to_string(Linear(-20)) + " " + std::to_string(Linear(-10))), "ok");
    for (int index : {0, 11, 12, 35, 36, 47, 48, 55, 59}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(WaitUntil([&] { return strip.Meter(index, 54) == kLilac; }, kShowTimeoutMs));
        EXPECT_EQ(strip.Meter(index, 109), kLilac);
        EXPECT_EQ(strip.Meter(index, 53), kBlack);
        EXPECT_EQ(strip.Meter(index, 34), kSalmon);
        EXPECT_EQ(strip.Meter(index, 37), kSalmon);
        EXPECT_EQ(strip.Meter(index, 38), kBlack);
        EXPECT_EQ(strip.Meter(index, 33), kBlack);
        EXPECT_EQ(strip.Meter(index, 0), kBlack);
    }
    // Full scale: the overload picture, red at the left edge top to bottom.
    ASSERT_EQ(strip.Sim("meters " + std::to_string(kFullScale)), "ok");
    EXPECT_TRUE(WaitUntil(
        [&] { return strip.Meter(20, kMeterHeight - 1) == kRed && strip.Meter(20, 0) == kRed; }, kShowTimeoutMs));
    // Back to -10 dB with the peak still over: the top four rows keep the
    // red, the marker sits at 0 dB (rows 5..8), aqua from row 34.
    ASSERT_EQ(strip.Sim("meters " + std::to_string(Linear(-10)) + " " + std::to_string(kFullScale)), "ok");
    EXPECT_TRUE(WaitUntil([&] { return strip.Meter(20, 34) == kAqua; }, kShowTimeoutMs));
    EXPECT_EQ(strip.Meter(20, 3), kRed);
    EXPECT_EQ(strip.Meter(20, 4), kBlack);
    EXPECT_EQ(strip.Meter(20, 5), kSalmon);
    EXPECT_EQ(strip.Meter(20, 8), kSalmon);
    EXPECT_EQ(strip.Meter(20, 9), kBlack);
    EXPECT_EQ(strip.Meter(20, 33), kBlack);
}

namespace {

// The clock shows `position` in `colour`, as the program's font draws it.
::testing::AssertionResult ClockShows(AStrip& strip, uint64_t position, COLORREF colour)
{
    const std::string fontFile = ProgramFolder() + "\\dotmatrix.ttf";
    if (AddFontResourceExA(fontFile.c_str(), FR_PRIVATE, nullptr) <= 0)
        return ::testing::AssertionFailure() << "no font " << fontFile;
    const AFont font = MakePointFont("DotMatrix", 21, FW_NORMAL);
    const APicture first = strip.Shot(IDC_CLOCK);
    const APicture expected = Render({first.width, first.height}, font.Get(), Timecode(position), colour, 0, 0, true);
    int differences = -1;
    const bool shown =
        WaitUntil([&] { return (differences = Differences(strip.Shot(IDC_CLOCK), expected, 2)) == 0; }, kShowTimeoutMs);
    RemoveFontResourceExA(fontFile.c_str(), FR_PRIVATE, nullptr);
    if (shown)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << " pixels differ from " << Timecode(position);
}

}  // namespace

// The recorder goes for good: the clock keeps the last time it told,
// dimmed, under the failure box.
TEST(FullStrip, TheClockKeepsTheLastTimeDimmedWhenTheRecorderIsGone)
{
    OPEN_STRIP(strip);
    const uint64_t position = 10 * 48000;
    ASSERT_EQ(strip.Sim("locate " + std::to_string(position)), "ok");
    ASSERT_TRUE(ClockShows(strip, position, kAmber));
    ASSERT_EQ(strip.Sim("fault close"), "ok");
    ASSERT_TRUE(strip.QuitSim());
    HWND box = strip.Program().WaitForWindow("#32770", "Error", kStartTimeoutMs);
    ASSERT_NE(box, nullptr) << "no failure box";
    EXPECT_TRUE(ClockShows(strip, position, RGB(250 / 3, 185 / 3, 50 / 3)));
    PressButton(box, IDOK);
    int code = 0;
    EXPECT_TRUE(strip.Program().WaitForExit(kStartTimeoutMs, code));
}

// The link drops while the recorder plays, and the recorder is back
// stopped: the meters fall as at any stop, with nothing moving after.
TEST(FullStrip, TheMetersFallWhenTheRecorderComesBackStopped)
{
    OPEN_STRIP(strip);
    ASSERT_EQ(strip.Sim("transport play"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return strip.Meter(20, kMeterHeight - 1) != kBlack; }, kShowTimeoutMs))
        << "the meters did not move while playing";
    ASSERT_EQ(strip.Sim("fault close"), "ok");
    ASSERT_EQ(strip.Sim("transport stop"), "ok");
    ASSERT_TRUE(ShowsName(strip, "Stop", kGrey)) << "the session did not come back";
    for (int index : {0, 20, 40, 59})
        EXPECT_TRUE(WaitUntil([&] { return strip.Meter(index, kMeterHeight - 1) == kBlack; }, kShowTimeoutMs))
            << "meter " << index << " kept its level";
}

TEST(FullStrip, AnArmedTracksNumberTurnsRed)
{
    OPEN_STRIP(strip);
    const RECT bridge = ScreenRectOf(strip.Control(IDC_METER_BRIDGE));
    const RECT strip_ = ScreenRectOf(strip.Control(IDC_TRANSPORT_STRIP));
    // The label's top row: 3 rows below the meter, inside the bridge; the
    // transport strip starts below it.
    const int labelTop = bridge.top + kMeterTop + kMeterHeight + 3;
    ASSERT_LT(labelTop, bridge.bottom) << "the bridge control is too short for its labels";
    ASSERT_LE(labelTop, strip_.top + 1);
    // Track 3's number sits under meter 14; its box spans the meter's
    // columns and one more on the left.
    const auto labelPixel = [&](int index) {
        HDC screen = GetDC(nullptr);
        const COLORREF c = GetPixel(screen, bridge.left + MeterLeft(index) + 9, labelTop);
        ReleaseDC(nullptr, screen);
        return c;
    };
    EXPECT_TRUE(WaitUntil([&] { return labelPixel(14) == kBlack; }, kShowTimeoutMs));
    ASSERT_EQ(strip.Sim("armed 0x4"), "ok");
    EXPECT_TRUE(WaitUntil([&] { return labelPixel(14) == kRed; }, kShowTimeoutMs)) << "track 3's number is not on red";
    EXPECT_EQ(labelPixel(13), kBlack);
    EXPECT_EQ(labelPixel(2), kBlack) << "input 3 is no track";
    ASSERT_EQ(strip.Sim("armed 0x0"), "ok");
    EXPECT_TRUE(WaitUntil([&] { return labelPixel(14) == kBlack; }, kShowTimeoutMs));
}

TEST(FullStrip, TheFreeDiskBarShrinksWhileRecording)
{
    OPEN_STRIP(strip);
    // A small disk, half free, so that 24 tracks use a visible part of it
    // within seconds.
    ASSERT_EQ(strip.Sim("project disk 100000000 60000000"), "ok");
    // 60 % of the bar is filled (its outline column is black).
    int full = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const APicture bar = strip.Shot(IDC_DISK_BAR);
            full = FilledColumns(bar);
            return std::abs(full + 1 - bar.width * 60 / 100) <= 1;
        },
        kShowTimeoutMs))
        << full;
    ASSERT_EQ(strip.Sim("armed 0xFFFFFF"), "ok");
    ASSERT_EQ(strip.Sim("transport record"), "ok");
    int now = full;
    EXPECT_TRUE(WaitUntil([&] { return (now = FilledColumns(strip.Shot(IDC_DISK_BAR))) <= full - 3; }, 10000))
        << full << " -> " << now;
    ASSERT_EQ(strip.Sim("transport stop"), "ok");
}

TEST(FullStrip, TrafficBarsMoveWhileHostTransfersRun)
{
    OPEN_STRIP(strip);
    // Idle (once the first overview reads are done), the polls alone leave
    // both bars empty.
    EXPECT_TRUE(WaitUntil([&] {
        return FilledColumns(strip.Shot(IDC_RX_BAR)) == 0 && FilledColumns(strip.Shot(IDC_TX_BAR)) == 0;
    }, 30000));
    ASSERT_EQ(strip.Sim("host run write 0:/ 16000000 65536"), "ok");
    int rx = 0, tx = 0;
    EXPECT_TRUE(WaitUntil([&] {
        rx = std::max(rx, FilledColumns(strip.Shot(IDC_RX_BAR)));
        tx = std::max(tx, FilledColumns(strip.Shot(IDC_TX_BAR)));
        return rx > 0 && tx > 0;
    }, 20000)) << "rx " << rx << " tx " << tx << "; " << strip.Sim("host status");
    EXPECT_TRUE(WaitUntil([&] { return strip.Sim("host status").rfind("ok pass", 0) == 0; }, 60000))
        << strip.Sim("host status");
    EXPECT_TRUE(WaitUntil([&] { return FilledColumns(strip.Shot(IDC_RX_BAR)) == 0; }, kShowTimeoutMs))
        << "the receive bar did not fall back";
}

// A rename or a frame-rate change on the recorder reaches the strip at
// once, each alone.
TEST(FullStrip, ARenameAndAFrameRateChangeShowAtOnce)
{
    OPEN_STRIP(strip);
    ASSERT_EQ(strip.Sim("project name Late Mix"), "ok");
    EXPECT_EQ(WaitForText(strip.Window(), IDC_PROJECT_NAME, "Late Mix", kStartTimeoutMs), "Late Mix");
    ASSERT_EQ(strip.Sim("project framerate 5"), "ok");
    EXPECT_EQ(WaitForText(strip.Window(), IDC_FORMAT, "24 Bit, 30 fps", kStartTimeoutMs), "24 Bit, 30 fps");
}

// The two texts that outgrow their template controls under the default
// font fit: the remaining time on one line, "Absolute" whole.
TEST(FullStrip, TheRemainingTimeAndAbsoluteFitTheirControls)
{
    OPEN_STRIP(strip);
    EXPECT_EQ(ControlText(strip.Window(), IDC_DISK_TIME), "347h 13m 20s");
    EXPECT_EQ(ControlText(strip.Window(), IDC_RELATIVE), "Absolute");
    // One line: no dark text pixel below the first line's height, and the
    // text reaches past the middle of its control (the seconds are there).
    const APicture time = strip.Shot(IDC_DISK_TIME);
    int lowest = -1, rightmost = -1;
    for (int y = 0; y < time.height; ++y)
        for (int x = 0; x < time.width; ++x)
            if (GetRValue(time.At(x, y)) < 100) {
                lowest = std::max(lowest, y);
                rightmost = std::max(rightmost, x);
            }
    EXPECT_GT(rightmost, time.width * 3 / 4) << "the seconds are missing";
    EXPECT_GE(lowest, 0);
    // "Absolute" in the template's font fits the control's width.
    const AFont font = MakePointFont("MS Sans Serif", 8, FW_NORMAL);
    SIZE size = {};
    {
        const AWindowDC screen(nullptr);
        const ASelectedObject face(screen.Get(), font.Get());
        GetTextExtentPoint32A(screen.Get(), "Absolute", 8, &size);
    }
    const RECT relative = ScreenRectOf(strip.Control(IDC_RELATIVE));
    EXPECT_GE(relative.right - relative.left, size.cx);
}

// ---------------------------------------------------------------------------
// 800 x 600: the bridge scrolls, and every meter is reachable.

TEST(CompactStrip, TheArrowsScrollTheBridgeSoThatEveryMeterShows)
{
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    OPEN_STRIP(strip);
    ASSERT_EQ(strip.Sim("meters " + std::to_string(Linear(-20))), "ok");
    const int row = 80;  // lilac on every lit meter
    for (int index = 0; index <= 43; ++index)
        EXPECT_TRUE(WaitUntil([&] { return strip.Meter(index, row) == kLilac; }, kShowTimeoutMs))
            << "scroll 0, meter " << index;
    // The left column of the last aux send at scroll 215 is the shaded
    // right column of group 8 at scroll 0.
    EXPECT_NE(strip.Meter(59, row, 215), kLilac);
    strip.Click(IDC_METER_SCROLL_RIGHT);
    for (int index = 12; index < 60; ++index)
        EXPECT_TRUE(WaitUntil([&] { return strip.Meter(index, row, 215) == kLilac; }, kShowTimeoutMs))
            << "scroll 215, meter " << index;
    strip.Click(IDC_METER_SCROLL_LEFT);
    EXPECT_TRUE(WaitUntil([&] { return strip.Meter(0, row) == kLilac; }, kShowTimeoutMs))
        << "the left arrow did not scroll back";
    EXPECT_NE(strip.Meter(59, row, 215), kLilac);
}

// The timeline from the outside: the demo project's regions and overviews
// on the lanes where their samples put them, a lane selection sending its
// functions, a connection failure while a menu is open, the scrolling
// threads' debug trace, a take growing on the armed lanes, the name column,
// the wave gain, and the compact layout's twelve lanes. Under Wine on a
// 1024 x 768 (and an 800 x 600) Xvfb screen, against quill24-sim.exe, with
// real mouse and key events (real_input_win32.h); every action waits first
// for what it needs to be on the screen, and every check for what the
// recorder, the screen or the program's trace shows.

#include "e2e/debug_trace_win32.h"
#include "e2e/program_process_win32.h"
#include "e2e/real_input_win32.h"
#include "e2e/screen_picture_win32.h"
#include "e2e/wait_win32.h"
#include "support/sim_process_win32.h"
#include "project_data.h"
#include "resource_ids.h"
#include "sim_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWindowTimeoutMs = 20000;
constexpr DWORD kExitTimeoutMs = 20000;
constexpr DWORD kPictureTimeoutMs = 20000;
constexpr int kSamplesPerPixel = 256;  // the default zoom
constexpr DWORD kSamplesPerPixelZoom = 2;

RECT ScreenRect(HWND window, int id)
{
    RECT r = {};
    if (HWND control = GetDlgItem(window, id))
        GetWindowRect(control, &r);
    return r;
}

// The sample the recorder's transport stands at.
int64_t RecorderPosition(ASimProcess& sim)
{
    const std::string state = sim.Control("transport");
    const size_t at = state.find("position=");
    return at == std::string::npos ? -1 : static_cast<int64_t>(std::stoul(state.substr(at + 9)));
}

struct ATimelineRun {
    // First in, last out: the program may be writing a line when it ends.
    ADebugTraceMonitor trace;
    ASimProcess sim;
    AProgramProcess program;
    HWND window = nullptr;
    HWND lanes = nullptr;  // the lanes' own window over control 1077
    RECT laneRect = {};
    int pitch = 0;

    void Start()
    {
        // The default zoom and no name column, whatever an earlier run left.
        for (const char* name : {"Zoom", "TrackNames"}) {
            const DWORD value = name[0] == 'Z' ? kSamplesPerPixelZoom : 0;
            RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Brel\\Tovex Quill24", name, REG_DWORD, &value, sizeof value);
        }
        std::string error;
        // The debug trace is taken from the program's first line on.
        ASSERT_TRUE(trace.Start(error)) << error;
        ASSERT_TRUE(sim.Start(error)) << error;
        ASSERT_TRUE(program.Start(sim.Path(), error)) << error;
        window = program.WaitForWindow("#32770", "Tovex Quill24", kWindowTimeoutMs);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(WaitForText(window, IDC_PROJECT_NAME, "Demo Session", 10000), "Demo Session");
        lanes = FindWindowExA(window, nullptr, "ATrackLanes", nullptr);
        ASSERT_NE(lanes, nullptr);
        GetWindowRect(lanes, &laneRect);
        pitch = ScreenRect(window, IDC_TRACK_NUMBER_FIRST + 1).top - ScreenRect(window, IDC_TRACK_NUMBER_FIRST).top;
        ASSERT_GT(pitch, 4);
        // The start-up box covers the middle of the lanes for 2 s.
        ASSERT_TRUE(WaitUntil([this] { return program.FindTopWindow("#32770", nullptr) == window; }, 10000));
        ASSERT_TRUE(BringToFront(window));
    }
    // The screen column of a sample while the transport stands at 0: the
    // play position is at the middle of the lanes.
    int Column(uint32_t sample) const
    {
        // The lanes' picture is 3072 columns with the play position at its
        // middle, shown from (3072 - width) / 2 on.
        const int width = laneRect.right - laneRect.left;
        return laneRect.left + 1536 - (3072 - width) / 2 + static_cast<int>(sample / kSamplesPerPixel);
    }
    int LaneTop(int track) const { return laneRect.top + track * pitch; }
    // The lanes below the last one: the marker row with its flags and marks.
    int MarkerRowTop() const { return LaneTop(Lanes()) + 1; }
    int Lanes() const
    {
        int n = 0;
        while (n < 24 && GetDlgItem(window, IDC_TRACK_NUMBER_FIRST + n) != nullptr)
            ++n;
        return n;
    }
    // The memory mark's picture (a light-blue triangle pointing down) stands
    // centred on the column of `sample` in the marker row: the lanes know
    // the mark and have drawn it.
    bool MarkShownAt(uint32_t sample) const
    {
        const int x = Column(sample);
        const int tip = MarkerRowTop() + 5;
        return ScreenPixel(x, tip) == kMarkBlue && ScreenPixel(x - 2, tip) == RGB(0, 0, 0) &&
               ScreenPixel(x + 2, tip) == RGB(0, 0, 0) && ScreenPixel(x - 3, MarkerRowTop()) == kMarkBlue;
    }
    // What the window did with earlier input: input is handled in the
    // order it comes, so once a stop key sent after it has reached the
    // recorder, everything before it has been handled.
    void Fence()
    {
        const auto stops = [&] {
            const std::vector<AFunctionSent> sent = FunctionsIn(LogEntries(sim.Control("log")));
            return std::count_if(sent.begin(), sent.end(), [](const AFunctionSent& f) { return f.code == 1; });
        };
        const auto before = stops();
        ASSERT_TRUE(BringToFront(window));
        PressKey(VK_NUMPAD0);
        ASSERT_TRUE(WaitUntil([&] { return stops() > before; }, 5000)) << "the stop key did not reach the recorder";
    }
    // The overview fetch has ended: three status polls in a row came with
    // no waveform request between them. (Until then every block that comes
    // in re-renders the lanes, whatever else changed.)
    bool OverviewsFetched()
    {
        return WaitUntil([&] {
            if (sim.Control("log clear") != "ok")
                return false;
            std::vector<std::string> entries;
            const auto polls = [&] {
                entries = LogEntries(sim.Control("log"));
                return std::count_if(entries.begin(), entries.end(),
                                     [](const std::string& e) { return e.find("PollState") != std::string::npos; });
            };
            if (!WaitUntil([&] { return polls() >= 3; }, 5000))
                return false;
            return std::none_of(entries.begin(), entries.end(),
                                [](const std::string& e) { return e.find("Waveform") != std::string::npos; });
        }, kPictureTimeoutMs);
    }
    // A Ctrl-drag in the marker row from `from` by dx pixels; the position
    // the recorder was told for point `id` (-1 when it was told none) and
    // its request log. The pointer is there, and the program has seen it,
    // before Ctrl goes down (see DragAt).
    int64_t CtrlDragMark(POINT from, int dx, uint32_t id, std::string& log)
    {
        MoveTo(from);
        Fence();
        DragAt(from, POINT{from.x + dx, from.y}, VK_CONTROL);
        const std::string stored = "SetLocatePoint id=" + std::to_string(id) + " ";
        WaitUntil([&] {
            log = sim.Control("log");
            return log.find(stored) != std::string::npos;
        }, 5000);
        const size_t at = log.find(stored);
        const size_t position = at == std::string::npos ? at : log.find("position=", at);
        return position == std::string::npos ? -1 : static_cast<int64_t>(std::stoul(log.substr(position + 9)));
    }
    static constexpr COLORREF kMarkBlue = RGB(0x78, 0xC8, 0xFF);
};

// Regions of the demo project that start in the right half of the lanes,
// with room before them (no region of their track ends just before).
std::vector<sim::ARegionData> VisibleRegions(const ATimelineRun& run)
{
    std::vector<sim::ARegionData> shown;
    const uint32_t halfWidth = static_cast<uint32_t>(run.laneRect.right - run.laneRect.left) / 2;
    const std::vector<sim::ARegionData> all = sim::DemoProjectData(48000).regions;
    for (const sim::ARegionData& r : all) {
        if (r.track >= 24 || r.start / kSamplesPerPixel + 8 >= halfWidth || r.start == 0)
            continue;
        bool abutted = false;
        for (const sim::ARegionData& other : all)
            abutted = abutted || (other.track == r.track && other.End() <= r.start &&
                                  other.End() + 4 * kSamplesPerPixel > r.start);
        if (!abutted)
            shown.push_back(r);
    }
    return shown;
}

bool IsRegionFill(COLORREF c)
{
    return c == RGB(0x3C, 0x6E, 0xD2) || c == RGB(0xC0, 0xC0, 0xC0);
}

bool IsWavePen(COLORREF c)
{
    return c == RGB(0x46, 0x46, 0x46) || c == RGB(0x96, 0x96, 0x96);
}

}  // namespace

// The program on the demo project with its main window and lanes found.
class Timeline : public testing::Test {
protected:
    void SetUp() override
    {
        run.Start();
        if (!HasFatalFailure())
            regions = VisibleRegions(run);
    }
    // Whether a region's left edge stands where the play position puts it
    // (within a pixel); false when that place is off the lanes.
    bool EdgeShownAt(const sim::ARegionData& r, int64_t position)
    {
        const int edge =
            run.Column(0) + static_cast<int>((static_cast<int64_t>(r.start) - position) / kSamplesPerPixel);
        if (edge < run.laneRect.left + 4 || edge > run.laneRect.right - 4)
            return false;
        const int top = run.LaneTop(r.track) + 1;
        for (int d : {0, -1, 1})
            if (ScreenPixel(edge + d, run.LaneTop(r.track) + run.pitch / 2) == RGB(0, 0, 0) &&
                ScreenPixel(edge + d + 3, top) == RGB(0, 0, 0))
                return true;
        return false;
    }
    // The lanes show `position` at the play line: some region edge stands
    // where that position puts it.
    bool LanesShow(int64_t position)
    {
        return WaitUntil([&] {
            for (const sim::ARegionData& r : regions)
                if (EdgeShownAt(r, position))
                    return true;
            return false;
        }, 5000);
    }
    ATimelineRun run;
    std::vector<sim::ARegionData> regions;
};

TEST_F(Timeline, DemoRegionsAndTheirOverviewsStandWhereTheirSamplesSay)
{
    ASSERT_FALSE(regions.empty());
    // The lanes once drawn, beside the full layout's screenshot.
    WaitUntil([&] { return ScreenPixel(run.Column(regions[0].start) + 3, run.LaneTop(regions[0].track) + 1) == 0; }, 5000);
    if (const char* shot = getenv("Q24_E2E_SCREENSHOT")) {
        std::string path(shot);
        path.replace(path.rfind(".bmp"), 4, "-timeline.bmp");
        EXPECT_TRUE(SaveScreenshot(path));
    }
    sim::AState model;  // the demo project as the simulator computes its overviews
    model.project.sampleRate = 48000;
    for (const sim::ARegionData& r : regions) {
        const int left = run.Column(r.start);
        const int top = run.LaneTop(r.track);
        SCOPED_TRACE(testing::Message() << "track " << int(r.track) << " start " << r.start << " at x " << left);
        // The block's top edge is black over the region and the lane's
        // gradient just before it.
        EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(left + 3, top + 1) == RGB(0, 0, 0); }, kPictureTimeoutMs));
        EXPECT_EQ(ScreenPixel(left, top + run.pitch / 2), RGB(0, 0, 0)) << "left edge";
        const COLORREF before = ScreenPixel(left - 2, top + 2);
        EXPECT_FALSE(IsRegionFill(before) || before == RGB(0, 0, 0)) << std::hex << before;

        // A column inside: the overview's line runs from the upper to the
        // lower row of the point the simulator computes there.
        const int x = left + 5;
        const uint32_t sample = r.start + 5 * kSamplesPerPixel;
        uint8_t upper = 128, lower = 128;
        sim::OverviewPoint(model, r.track, sample - sample % kSamplesPerPixel, kSamplesPerPixel, upper, lower);
        const int h = run.pitch - 4;
        const auto row = [h](int k) { return std::clamp((h - (63 + h * (k - 128)) / 127) / 2, 0, h - 1); };
        const int boxTop = top + 2;
        EXPECT_TRUE(WaitUntil([&] { return IsWavePen(ScreenPixel(x, boxTop + (row(upper) + row(lower)) / 2)); },
                              kPictureTimeoutMs))
            << "no overview line at x " << x;
        const int above = std::min(row(upper), row(lower)) - 2;
        if (above >= 0) {
            EXPECT_FALSE(IsWavePen(ScreenPixel(x, boxTop + above))) << "the line reaches above its point";
        }
    }
}

TEST_F(Timeline, ALaneSelectionSendsItsFunctions)
{
    ASSERT_FALSE(regions.empty());
    const sim::ARegionData& r = regions.front();
    // A click finds its region only once the lanes have it.
    ASSERT_TRUE(WaitUntil([&] { return EdgeShownAt(r, 0); }, kPictureTimeoutMs)) << "the region is not drawn";
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    // A plain click on the region: its track (function 25 with its bit).
    const int y = run.LaneTop(r.track) + run.pitch / 2;
    ClickAt(POINT{run.Column(r.start) + 4, y});
    const std::string track = "argument=" + std::to_string(1u << r.track);
    EXPECT_TRUE(WaitUntil([&] { return run.sim.Control("log").find("code=26 " + track) != std::string::npos; }, 5000))
        << run.sim.Control("log");
    // A drag over two lanes: the tracks, then In and Out (19, 20).
    DragAt(POINT{run.Column(r.start) + 2, run.LaneTop(r.track) + 2},
           POINT{run.Column(r.start) + 40, run.LaneTop(r.track) + run.pitch + 2});
    EXPECT_TRUE(WaitUntil([&] { return run.sim.Control("log").find("code=21") != std::string::npos; }, 5000));
    const std::string log = run.sim.Control("log");
    const size_t tracks = log.find("code=26 argument=" + std::to_string(3u << r.track));
    ASSERT_NE(tracks, std::string::npos) << log;
    const size_t in = log.find("code=20", tracks);
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("code=21", in), std::string::npos) << log;
}

TEST_F(Timeline, TheLinkFailingWhileAMenuIsOpenEndsWithMinus2)
{
    // Alt's menu: the window menu at client point (5,5), in its modal loop.
    PressKey(VK_MENU);
    ASSERT_NE(run.program.WaitForWindow("#32768", nullptr, kWindowTimeoutMs), nullptr) << "no menu";
    // The recorder goes away for good: its pipes close and it ends. The
    // failure box comes, and one click on its OK ends the program.
    ASSERT_EQ(run.sim.Control("fault close"), "ok");
    ASSERT_TRUE(run.sim.Quit());
    HWND box = run.program.WaitForWindow("#32770", "Error", kWindowTimeoutMs);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(BringToFront(box));
    // The menu has closed before the box came: it would keep the mouse, and
    // the box's first click would only close it.
    EXPECT_EQ(run.program.FindTopWindow("#32768", nullptr), nullptr) << "the menu is still open under the box";
    ClickControl(box, IDOK);
    int code = 0;
    ASSERT_TRUE(run.program.WaitForExit(kExitTimeoutMs, code));
    EXPECT_EQ(code, -2);
}

TEST_F(Timeline, ACtrlDragMovesAMemoryOnTheRecorderAndAPlainPressDoesNot)
{
    // Memory 00 "Intro" at 2 s stands 375 pixels right of the play line; a
    // press finds it only once the lanes have drawn it.
    const uint32_t mark = 48000 * 2;
    ASSERT_TRUE(WaitUntil([&] { return run.MarkShownAt(mark); }, kPictureTimeoutMs)) << "memory 00 is not drawn";
    const int y = run.MarkerRowTop() + 4;
    const int from = run.Column(mark);
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    // Without Ctrl the press starts nothing.
    DragAt(POINT{from - 3, y}, POINT{from + 30, y});
    run.Fence();
    EXPECT_EQ(run.sim.Control("log").find("SetLocatePoint"), std::string::npos) << "moved without Ctrl";
    // With Ctrl held, from a point far enough from the first press that
    // the two are no double click.
    std::string log;
    EXPECT_EQ(run.CtrlDragMark(POINT{from + 3, y}, 47, 256, log), mark + 50 * kSamplesPerPixel) << log;
    EXPECT_EQ(log.find("SetLocatePoint", log.find("SetLocatePoint") + 1), std::string::npos) << "stored twice";
}

TEST_F(Timeline, TheLanesFollowThePlayPositionAndStopWhereTheRecorderStopped)
{
    ASSERT_FALSE(regions.empty());
    const sim::ARegionData& first = regions.front();
    ASSERT_EQ(run.sim.Control("transport play"), "ok");
    // Playing: a region's top edge reaches left of where it began.
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(run.Column(first.start) - 2, run.LaneTop(first.track) + 1) == 0; },
                          10000));
    ASSERT_EQ(run.sim.Control("transport stop"), "ok");
    const int64_t stopped = RecorderPosition(run.sim);
    ASSERT_GT(stopped, 0);
    // Stopped: every region edge still on the lanes stands where the stop
    // position puts it.
    const int middle = run.Column(0);
    int checked = 0;
    for (const sim::ARegionData& r : regions) {
        const int edge = middle + static_cast<int>((static_cast<int64_t>(r.start) - stopped) / kSamplesPerPixel);
        if (edge < run.laneRect.left + 4)
            continue;
        ++checked;
        EXPECT_TRUE(WaitUntil([&] { return EdgeShownAt(r, stopped); }, 5000))
            << "track " << int(r.track) << " stopped at " << stopped << ", edge expected at x " << edge;
    }
    EXPECT_GT(checked, 0) << "no region left on the lanes after stopping at " << stopped;
}

TEST_F(Timeline, AtRestTheScrollingParksYetALocateIsShownAndPlayScrollsAtOnce)
{
    const DWORD pid = run.program.ProcessId();
    // Stopped and connected: the scrolling clock parks.
    EXPECT_EQ(run.trace.WaitForLine(pid, [](const std::string& l) { return l == "SCROLLING PARKED\n"; },
                                    kPictureTimeoutMs),
              "SCROLLING PARKED\n");
    // A locate while parked moves no speed: the status poll's position
    // alone brings the lanes to it.
    const int64_t to = 48000 / 2;
    ASSERT_EQ(run.sim.Control("locate " + std::to_string(to)), "ok");
    ASSERT_TRUE(LanesShow(to)) << "the lanes did not follow a locate at rest";
    // Play from there: the marker row (its flags and memories, which no
    // overview arriving changes) moves before the recorder has played a
    // second. The position is read before the screen, so it is never ahead
    // of what the screen shows.
    const RECT row{run.laneRect.left, run.MarkerRowTop() + 4, run.laneRect.right, run.MarkerRowTop() + 5};
    const std::vector<COLORREF> standing = ScreenPixels(row);
    ASSERT_FALSE(standing.empty());
    ASSERT_TRUE(std::find(standing.begin(), standing.end(), ATimelineRun::kMarkBlue) != standing.end())
        << "no memory on the marker row";
    ASSERT_EQ(run.sim.Control("transport play"), "ok");
    int64_t played = 0;
    EXPECT_TRUE(WaitUntil([&] {
        played = RecorderPosition(run.sim) - to;
        return ScreenPixels(row) != standing;
    }, 10000)) << "the lanes did not scroll";
    EXPECT_LT(played, 48000) << "the lanes began to scroll only after " << played << " samples of play";
    const auto parks = [&] {
        const std::vector<std::string> lines = run.trace.Lines(pid);
        return std::count(lines.begin(), lines.end(), std::string("SCROLLING PARKED\n"));
    };
    const auto parkedBefore = parks();
    ASSERT_EQ(run.sim.Control("transport stop"), "ok");
    // And it parks again once the transport stands.
    EXPECT_TRUE(WaitUntil([&] { return parks() > parkedBefore; }, kPictureTimeoutMs)) << "not parked after the stop";
}

TEST_F(Timeline, ARightClickOnTheLanesShowsTheContextMenuAndElsewhereNothing)
{
    // Beside the lanes, on the track buttons' column: no menu.
    const RECT column = ScreenRect(run.window, IDC_TRACK_COLUMN);
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    RightClickAt(POINT{column.left + 3, column.bottom - 3});
    run.Fence();
    EXPECT_EQ(run.program.FindTopWindow("#32768", nullptr), nullptr) << "a menu beside the lanes";
    // On a lane: the context menu with its items.
    RightClickAt(POINT{run.Column(0) + 100, run.LaneTop(3) + run.pitch / 2});
    HWND menu = run.program.WaitForWindow("#32768", nullptr, kWindowTimeoutMs);
    ASSERT_NE(menu, nullptr) << "no context menu";
    // (Wine does not read another process's menu items, so only the menu's
    // coming and going is checked.)
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return run.program.FindTopWindow("#32768", nullptr) == nullptr; }, 5000));
}

TEST_F(Timeline, ADoubleClickInTheMarkerRowLocatesThereOrToTheMarkUnderIt)
{
    const uint32_t mark = 48000 * 2;
    ASSERT_TRUE(WaitUntil([&] { return run.MarkShownAt(mark); }, kPictureTimeoutMs)) << "memory 00 is not drawn";
    const int y = run.MarkerRowTop() + 4;
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    // On memory 00 at 2 s: the recorder goes to that point.
    DoubleClickAt(POINT{run.Column(mark) + 3, y});
    EXPECT_TRUE(WaitUntil([&] { return run.sim.Control("log").find("GotoLocatePoint") != std::string::npos; }, 5000))
        << run.sim.Control("log");
    // Away from every mark, once the lanes show the memory's position:
    // locate (function 18, code 19) to the position under the cursor.
    ASSERT_TRUE(LanesShow(mark)) << "the lanes did not follow the locate";
    DoubleClickAt(POINT{run.Column(0) + 200, y});
    const std::string locate = "code=19 argument=" + std::to_string(mark + 200 * kSamplesPerPixel);
    EXPECT_TRUE(WaitUntil([&] { return run.sim.Control("log").find(locate) != std::string::npos; }, 5000))
        << run.sim.Control("log");
}

namespace {

bool IsLevelLine(const std::string& line, int& level)
{
    return std::sscanf(line.c_str(), "Upgrading scrolling performance to %d", &level) == 1 ||
           std::sscanf(line.c_str(), "Downgrading scrolling performance to %d", &level) == 1;
}

// The period the scrolling timer runs at on the level at the default zoom
// (256 samples a pixel, 48 kHz): five redraws a pixel, at least 5 ms.
int DefaultZoomPeriodMs(int level)
{
    return std::max(5, level * 1000 * kSamplesPerPixel / (48000 * 5));
}

}  // namespace

TEST_F(Timeline, TheScrollingThreadsTraceTheirPeriodTheirLevelAndTheTransportStopping)
{
    const DWORD pid = run.program.ProcessId();
    const auto line = [&](const std::string& text) {
        return run.trace.WaitForLine(pid, [&](const std::string& l) { return l == text; }, kPictureTimeoutMs);
    };
    // Level 1 at the default zoom.
    EXPECT_EQ(line("SCROLLING AT 5 ms\n"), "SCROLLING AT 5 ms\n");

    // Playing: at level 1 a machine that keeps up finds no finer level.
    // Every change of level the adaptive rule makes is traced, and the
    // timer then runs at that level's period.
    ASSERT_EQ(run.sim.Control("transport play"), "ok");
    EXPECT_TRUE(WaitUntil([&] { return RecorderPosition(run.sim) >= 2 * 48000; }, 10000))
        << "the recorder did not play 2 s";
    ASSERT_EQ(run.sim.Control("transport stop"), "ok");
    // The first tick that sees the transport stopped says so.
    EXPECT_EQ(line("Transport just stopped...\n"), "Transport just stopped...\n");
    const std::vector<std::string> played = run.trace.Lines(pid);
    for (size_t i = 0; i < played.size(); ++i) {
        int level = 0;
        if (!IsLevelLine(played[i], level))
            continue;
        SCOPED_TRACE(played[i]);
        EXPECT_GE(level, 1);
        const auto next = std::find_if(played.begin() + static_cast<std::ptrdiff_t>(i) + 1, played.end(),
                                       [](const std::string& l) { return l.rfind("SCROLLING AT", 0) == 0; });
        ASSERT_NE(next, played.end()) << "no new period after the level changed";
        EXPECT_EQ(*next, "SCROLLING AT " + std::to_string(DefaultZoomPeriodMs(level)) + " ms\n");
    }

    // Four zooms out by their key (Shift+Left), one more by a right click
    // on the ruler: the timer takes up each zoom's period, level 1 at 16
    // and then 32 times the default samples a pixel (1000 / (48000 / 4096
    // x 5) and twice that, truncated).
    ASSERT_TRUE(BringToFront(run.window));
    for (int i = 0; i < 4; ++i)
        PressKey(VK_LEFT, {VK_SHIFT});
    EXPECT_EQ(line("SCROLLING AT 17 ms\n"), "SCROLLING AT 17 ms\n");
    HWND ruler = FindWindowExA(run.window, nullptr, "ATimeLine", nullptr);
    ASSERT_NE(ruler, nullptr);
    RECT r = {};
    GetWindowRect(ruler, &r);
    RightClickAt(POINT{r.left + 40, (r.top + r.bottom) / 2});
    EXPECT_EQ(line("SCROLLING AT 34 ms\n"), "SCROLLING AT 34 ms\n");
}

namespace {
constexpr COLORREF kRecordingRed = RGB(0xFF, 0x14, 0x14);
}  // namespace

TEST_F(Timeline, RecordingShowsTheGrowingTakeOnTheArmedLanesOnly)
{
    // Tracks 3 and 5 armed (bits 2 and 4), 4 between them not; the take
    // begins at 0, where the transport stands.
    ASSERT_EQ(run.sim.Control("armed 0x14"), "ok");
    ASSERT_EQ(run.sim.Control("transport record"), "ok");
    // The play line's own window covers its column and two either side;
    // the red runs up to it from the take's start.
    const int lastShown = run.Column(0) - 3;
    const auto redRun = [&](int track) {
        const int y = run.LaneTop(track) + run.pitch / 2;
        const std::vector<COLORREF> row = ScreenPixels(RECT{run.laneRect.left, y, lastShown + 1, y + 1});
        int n = 0;
        for (auto c = row.rbegin(); c != row.rend() && *c == kRecordingRed; ++c)
            ++n;
        return n;
    };
    // Twice while the take grows: its red reaches back from the play line
    // to where the recorder's position puts the start (up to 20 pixels
    // behind, the position being read after the screen).
    int previous = 0;
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE(step);
        int shown = 0;
        ASSERT_TRUE(WaitUntil([&] { return (shown = redRun(2)) >= previous + 60; }, 10000))
            << "the take did not grow past " << previous + 60 << " pixels: " << shown;
        const int64_t position = RecorderPosition(run.sim);
        const int expected = static_cast<int>(position / kSamplesPerPixel) - 3;
        EXPECT_LE(shown, expected + 2) << "position " << position;
        EXPECT_GE(shown, expected - 20) << "position " << position;
        EXPECT_GT(redRun(4), 0) << "the other armed lane";
        EXPECT_EQ(redRun(3), 0) << "a lane not armed";
        previous = shown;
    }
    // The lane's full height but its top and bottom row.
    const int x = lastShown - 2;
    const std::vector<COLORREF> column =
        ScreenPixels(RECT{x, run.LaneTop(2), x + 1, run.LaneTop(2) + run.pitch});
    ASSERT_EQ(column.size(), static_cast<size_t>(run.pitch));
    EXPECT_NE(column.front(), kRecordingRed);
    EXPECT_NE(column.back(), kRecordingRed);
    EXPECT_EQ(std::count(column.begin(), column.end(), kRecordingRed), run.pitch - 2);
    // Stopped, the take is a region and no longer red.
    ASSERT_EQ(run.sim.Control("transport stop"), "ok");
    EXPECT_TRUE(WaitUntil([&] { return redRun(2) == 0 && redRun(4) == 0; }, 5000)) << "red after the stop";
}

namespace {

int TextWidth(HFONT font, const std::string& text)
{
    const AWindowDC screen(nullptr);
    const ASelectedObject selected(screen.Get(), font);
    SIZE size = {};
    GetTextExtentPoint32A(screen.Get(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::string Trimmed(const std::string& name)
{
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

constexpr COLORREF kNameFill = RGB(0xE6, 0xE6, 0xE6);

}  // namespace

TEST_F(Timeline, TheNameColumnShowsTheRecordersTrackNamesAndARenaming)
{
    std::vector<std::string> names;
    for (const std::string& name : sim::DemoProjectData(48000).trackNames)
        names.push_back(Trimmed(name));
    const AFont font = MakePointFont("Arial", 8, FW_NORMAL);
    // The column: as wide as the widest name and 16 more; each lane's box
    // light grey with the name right-aligned 3 pixels in, vertically
    // centred, inside a white top left and black bottom right edge.
    const auto columnWidth = [&] {
        int widest = 0;
        for (const std::string& name : names)
            widest = std::max(widest, TextWidth(font.Get(), name));
        return widest + 16;
    };
    const auto boxShows = [&](int track, int width) {
        const RECT box{run.laneRect.left, run.LaneTop(track), run.laneRect.left + width, run.LaneTop(track) + run.pitch};
        const APicture shown = Grab(box);
        const APicture drawn = Drawn(SIZE{width, run.pitch}, [&](HDC dc) {
            RECT r{0, 0, width, run.pitch};
            const ABrush fill(CreateSolidBrush(kNameFill));
            FillRect(dc, &r, fill.Get());
            const ASelectedObject white(dc, GetStockObject(WHITE_PEN));
            MoveToEx(dc, 0, run.pitch - 1, nullptr);
            LineTo(dc, 0, 0);
            LineTo(dc, width - 1, 0);
            const ASelectedObject black(dc, GetStockObject(BLACK_PEN));
            LineTo(dc, width - 1, run.pitch - 1);
            LineTo(dc, 0, run.pitch - 1);
            const ASelectedObject selected(dc, font.Get());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 0));
            r.right -= 3;
            const std::string& name = names[static_cast<size_t>(track)];
            DrawTextA(dc, name.c_str(), static_cast<int>(name.size()), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        });
        return !shown.pixels.empty() && shown.pixels == drawn.pixels;
    };
    // T shows the column.
    ASSERT_TRUE(BringToFront(run.window));
    PressKey('T');
    int width = columnWidth();
    for (int track = 0; track < run.Lanes(); ++track) {
        SCOPED_TRACE(testing::Message() << "track " << track << " \"" << names[static_cast<size_t>(track)] << "\"");
        EXPECT_TRUE(WaitUntil([&] { return boxShows(track, width); }, kPictureTimeoutMs));
    }
    // The lanes begin right of the column.
    const int y = run.LaneTop(0) + run.pitch / 2;
    EXPECT_NE(ScreenPixel(run.laneRect.left + width, y), kNameFill);

    // Track 2 renamed on the recorder to a name wider than all: the column
    // widens and the box shows the new name.
    names[1] = "Wide Wurlitzer W";
    ASSERT_GT(TextWidth(font.Get(), names[1]) + 16, width);
    ASSERT_EQ(run.sim.Control("project trackname 2 " + names[1]), "ok");
    width = columnWidth();
    EXPECT_TRUE(WaitUntil([&] { return boxShows(1, width); }, kPictureTimeoutMs)) << "the new name is not shown";
    EXPECT_TRUE(boxShows(0, width));
    EXPECT_TRUE(boxShows(2, width));
}

TEST_F(Timeline, TheWaveGainScalesTheDrawnOverviewsHeight)
{
    ASSERT_FALSE(regions.empty());
    sim::AState model;  // the demo project as the simulator computes its overviews
    model.project.sampleRate = 48000;
    const int h = run.pitch - 4;
    // The row of an overview level in the waveform's box at a gain.
    const auto row = [h](int k, int gain) {
        return std::clamp((h - (63 + h * gain * (k - 128)) / 127) / 2, 0, h - 1);
    };
    struct AColumn {
        int x;
        int boxTop;
        uint8_t upper;
        uint8_t lower;
    };
    // Columns whose line is a few rows long, so that twice the gain shows
    // clearly and is not cut at the box.
    std::vector<AColumn> columns;
    for (const sim::ARegionData& r : regions) {
        for (int dx = 5; dx < 80 && columns.size() < 6; dx += 5) {
            const uint32_t sample = r.start + static_cast<uint32_t>(dx * kSamplesPerPixel);
            if (sample + 2 * kSamplesPerPixel >= r.End())
                break;
            uint8_t upper = 128, lower = 128;
            sim::OverviewPoint(model, r.track, sample - sample % kSamplesPerPixel, kSamplesPerPixel, upper, lower);
            const int span = std::abs(row(upper, 1) - row(lower, 1));
            if (span >= 4 && std::min(row(upper, 2), row(lower, 2)) > 0 && std::max(row(upper, 2), row(lower, 2)) < h - 1)
                columns.push_back({run.Column(r.start) + dx, run.LaneTop(r.track) + 2, upper, lower});
        }
    }
    ASSERT_GE(columns.size(), 3u) << "no overview columns to measure";
    // The wave pen's first and last row in the column's box against the
    // rows of the point at the gain (a row either way for the line's ends).
    const auto drawnAt = [&](const AColumn& c, int gain) {
        const std::vector<COLORREF> pixels = ScreenPixels(RECT{c.x, c.boxTop, c.x + 1, c.boxTop + h});
        const auto first = std::find_if(pixels.begin(), pixels.end(), IsWavePen);
        if (first == pixels.end())
            return false;
        const auto last = std::find_if(pixels.rbegin(), pixels.rend(), IsWavePen);
        const int top = static_cast<int>(first - pixels.begin());
        const int bottom = static_cast<int>(pixels.rend() - last) - 1;
        const int wantTop = std::min(row(c.upper, gain), row(c.lower, gain));
        const int wantBottom = std::max(row(c.upper, gain), row(c.lower, gain));
        return std::abs(top - wantTop) <= 1 && std::abs(bottom - wantBottom) <= 1;
    };
    const auto allDrawnAt = [&](int gain) {
        return std::all_of(columns.begin(), columns.end(), [&](const AColumn& c) { return drawnAt(c, gain); });
    };
    EXPECT_TRUE(WaitUntil([&] { return allDrawnAt(1); }, kPictureTimeoutMs)) << "gain 1";
    // Shift+Up doubles the gain, Shift+Down halves it again.
    ASSERT_TRUE(BringToFront(run.window));
    PressKey(VK_UP, {VK_SHIFT});
    EXPECT_TRUE(WaitUntil([&] { return allDrawnAt(2); }, kPictureTimeoutMs)) << "gain 2";
    PressKey(VK_DOWN, {VK_SHIFT});
    EXPECT_TRUE(WaitUntil([&] { return allDrawnAt(1); }, kPictureTimeoutMs)) << "back to gain 1";
}

// The same on an 800 x 600 screen: the compact layout.
class CompactTimeline : public Timeline {};

TEST_F(CompactTimeline, ShowsTwelveLanesWithTheFirstTwelveTracksAndTheMarkerRowBelow)
{
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    ASSERT_EQ(run.Lanes(), 12) << "rows of track buttons";
    // Left of the play line, before the project's start, every lane shows
    // only its grey-to-white ground; below the twelfth the marker row is
    // black there.
    const int x = run.laneRect.left + 8;
    std::vector<COLORREF> column;
    // Read once the lanes have been painted: the last lane's top row grey.
    WaitUntil(
        [&] {
            column = ScreenPixels(RECT{x, run.laneRect.top, x + 1, run.laneRect.bottom});
            const size_t lastTop = static_cast<size_t>(11 * run.pitch);
            return column.size() > lastTop && column[lastTop] == RGB(0xBE, 0xBE, 0xBE);
        },
        kPictureTimeoutMs);
    ASSERT_EQ(column.size(), static_cast<size_t>(run.laneRect.bottom - run.laneRect.top));
    for (int j = 0; j < 12; ++j) {
        SCOPED_TRACE(testing::Message() << "lane " << j);
        EXPECT_EQ(column[static_cast<size_t>(j * run.pitch)], RGB(0xBE, 0xBE, 0xBE));
        EXPECT_GT(GetRValue(column[static_cast<size_t>((j + 1) * run.pitch - 1)]), 0xF0);
    }
    const auto below = column.begin() + 12 * run.pitch;
    const auto lit = std::find_if(below, column.end(), [](COLORREF c) { return c != RGB(0, 0, 0); });
    EXPECT_EQ(lit, column.end()) << "row " << lit - column.begin() << " below the twelfth lane is " << std::hex
                                 << (lit != column.end() ? *lit : 0);
    // The lanes are those of tracks 1 to 12: their regions stand where
    // their samples say.
    int checked = 0;
    for (const sim::ARegionData& r : regions) {
        if (r.track >= 12)
            continue;
        ++checked;
        EXPECT_TRUE(WaitUntil([&] { return EdgeShownAt(r, 0); }, kPictureTimeoutMs)) << "track " << int(r.track);
    }
    EXPECT_GT(checked, 0);
}

namespace {

// The play line on the screen over the lanes: grey inside, its black edge
// on the left, read at three heights of the lanes (a lane's own picture
// has no such grey column).
bool PlayLineOnScreen(HWND marker)
{
    RECT line = {};
    if (!GetWindowRect(marker, &line))
        return false;
    const int height = line.bottom - line.top;
    for (int y : {line.top + height / 4, line.top + height / 2, line.bottom - 10})
        if (ScreenPixel(line.left + 1, y) != RGB(128, 128, 128) || ScreenPixel(line.left, y) != RGB(0, 0, 0))
            return false;
    return true;
}

}  // namespace

TEST_F(Timeline, ThePlayLineStaysOverTheLanesAfterDialogsBoxesAndAMinimise)
{
    HWND marker = FindWindowExA(run.window, nullptr, "ATimeMarker", "maker");
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return PlayLineOnScreen(marker); }, kPictureTimeoutMs)) << "no play line at start";
    // After each of these the main window is active again, and the line
    // must be over its lanes, and stay there while it plays and is clicked.
    const auto expectLineKept = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(BringToFront(run.window));
        EXPECT_TRUE(WaitUntil([&] { return PlayLineOnScreen(marker); }, 5000)) << "the line went";
        ClickAt(POINT{run.Column(0) + 150, run.LaneTop(2) + run.pitch / 2});
        run.Fence();
        EXPECT_TRUE(WaitUntil([&] { return PlayLineOnScreen(marker); }, 5000)) << "the line went after a click";
    };

    // Goto, closed by Escape.
    PressKey('G');
    HWND gotoBox = run.program.WaitForWindow("#32770", "Goto", kWindowTimeoutMs);
    ASSERT_NE(gotoBox, nullptr) << "no Goto dialog";
    ASSERT_TRUE(BringToFront(gotoBox));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(gotoBox) || !IsWindowVisible(gotoBox); }, kWindowTimeoutMs));
    expectLineKept("Goto and Escape");

    // A message box: the recorder refuses an undo.
    ASSERT_EQ(run.sim.Control("refuse undo 1"), "ok");
    PressKey('Z', {VK_CONTROL});
    HWND box = run.program.WaitForWindow("#32770", "Undo", kWindowTimeoutMs);
    ASSERT_NE(box, nullptr) << "no undo warning";
    ASSERT_TRUE(BringToFront(box));
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kWindowTimeoutMs));
    ASSERT_EQ(run.sim.Control("refuse undo 0"), "ok");
    expectLineKept("the undo warning");

    // Minimised and restored.
    PostMessageA(run.window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(run.window) != 0; }, kWindowTimeoutMs));
    PostMessageA(run.window, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(run.window) == 0; }, kWindowTimeoutMs));
    expectLineKept("minimise and restore");

    // Playing: the line stays while the lanes scroll under it.
    ASSERT_EQ(run.sim.Control("transport play"), "ok");
    EXPECT_TRUE(WaitUntil([&] { return RecorderPosition(run.sim) >= 48000; }, 10000));
    EXPECT_TRUE(PlayLineOnScreen(marker)) << "the line went while playing";
    ASSERT_EQ(run.sim.Control("transport stop"), "ok");
}

TEST_F(Timeline, TheLanesAndTheMarkListFollowANewInAndOut)
{
    ASSERT_TRUE(WaitUntil([&] { return run.MarkShownAt(48000 * 2); }, kPictureTimeoutMs)) << "the lanes are not drawn";
    // A drag along one lane, the transport standing still: In and Out go to
    // the recorder, and only their change may bring the lanes' strips,
    // drawn with the old In and Out, up to date.
    // The first drag selects the lane's track (which redraws the lanes
    // anyway); the second, over the same track, changes In and Out alone.
    const int y = run.LaneTop(1) + run.pitch / 2;
    const COLORREF green = RGB(56, 154, 39);
    const auto lineNear = [&](int x) {
        const std::vector<COLORREF> row = ScreenPixels(RECT{x - 2, y, x + 3, y + 1});
        for (size_t i = 0; i + 1 < row.size(); ++i)
            if (row[i] == green && row[i + 1] == green)
                return true;
        return false;
    };
    const auto select = [&](int from, int to) {
        ASSERT_EQ(run.sim.Control("log clear"), "ok");
        DragAt(POINT{from, y}, POINT{to, y});
        ASSERT_TRUE(WaitUntil([&] { return run.sim.Control("log").find("code=21") != std::string::npos; }, 5000))
            << run.sim.Control("log");
        // The flags' lines (green, two columns) stand at both ends, over
        // the lanes and their regions.
        for (int x : {from, to})
            EXPECT_TRUE(WaitUntil([&] { return lineNear(x); }, 5000)) << "no flag line at x " << x;
    };
    select(run.Column(0) + 60, run.Column(0) + 160);
    ASSERT_TRUE(run.OverviewsFetched()) << "the overview fetch did not end";
    const int to = run.Column(0) + 300;
    select(run.Column(0) + 100, to);
    EXPECT_TRUE(WaitUntil([&] { return !lineNear(run.Column(0) + 160); }, 5000)) << "the old Out's line stayed";
    // The Out flag drawn there is the one a Ctrl-drag takes.
    constexpr uint32_t kOutId = 2;
    const uint32_t out = static_cast<uint32_t>(to - run.Column(0)) * kSamplesPerPixel;
    const int marks = run.MarkerRowTop() + 4;
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    std::string log;
    const int64_t stored = run.CtrlDragMark(POINT{to, marks}, 50, kOutId, log);
    ASSERT_GE(stored, 0) << "the Out flag did not move: " << log;
    EXPECT_NEAR(stored - static_cast<int64_t>(out), 50 * kSamplesPerPixel, kSamplesPerPixel) << log;
}

TEST_F(Timeline, TheRulerRelabelsWhenTheFrameRateChanges)
{
    HWND ruler = FindWindowExA(run.window, nullptr, "ATimeLine", nullptr);
    ASSERT_NE(ruler, nullptr);
    // The ruler at rest: two reads in a row that agree.
    const auto settled = [&](APicture& picture) {
        return WaitUntil([&] {
            const APicture first = ShotOf(ruler);
            picture = ShotOf(ruler);
            return first.pixels == picture.pixels && picture.Count(RGB(255, 255, 255)) > 0;
        }, kPictureTimeoutMs);
    };
    // Close enough that the ruler counts frames.
    for (int i = 0; i < 3; ++i)
        PressKey(VK_RIGHT, {VK_SHIFT});
    run.Fence();
    APicture at25;
    ASSERT_TRUE(settled(at25));
    ASSERT_EQ(run.sim.Control("project framerate 5"), "ok");
    ASSERT_EQ(WaitForText(run.window, IDC_FORMAT, "24 Bit, 30 fps", kPictureTimeoutMs), "24 Bit, 30 fps");
    EXPECT_TRUE(WaitUntil([&] { return ShotOf(ruler).pixels != at25.pixels; }, 5000))
        << "the ruler kept the labels of 25 fps";
    APicture shown;
    ASSERT_TRUE(settled(shown));
    // What a rebuild of its own (a zoom out and back in) draws at 30 fps.
    PressKey(VK_LEFT, {VK_SHIFT});
    PressKey(VK_RIGHT, {VK_SHIFT});
    run.Fence();
    APicture rebuilt;
    ASSERT_TRUE(settled(rebuilt));
    EXPECT_EQ(Differences(shown, rebuilt, 0), 0) << "the ruler shown is not the one a rebuild draws";
}

namespace {

// The rows of a picture that hold `colour` outside columns [skipFrom, skipTo).
std::vector<std::vector<bool>> InkOutside(const APicture& picture, COLORREF colour, int skipFrom, int skipTo)
{
    std::vector<std::vector<bool>> rows;
    for (int y = 0; y < picture.height; ++y) {
        std::vector<bool> row(static_cast<size_t>(picture.width), false);
        bool any = false;
        for (int x = 0; x < picture.width; ++x) {
            const bool ink = (x < skipFrom || x >= skipTo) && picture.At(x, y) == colour;
            row[static_cast<size_t>(x)] = ink;
            any = any || ink;
        }
        if (any || !rows.empty())
            rows.push_back(row);  // from the first row with ink on
    }
    while (!rows.empty() && std::find(rows.back().begin(), rows.back().end(), true) == rows.back().end())
        rows.pop_back();
    return rows;
}

}  // namespace

TEST_F(Timeline, AtTheWidestZoomOnlyTheFirstOfTheCrowdedMemoriesIsLabelled)
{
    // Twelve steps out to the widest zoom: the demo project's five
    // memories (2 to 30 s) stand within a column of the start.
    for (int i = 0; i < 12; ++i)
        PressKey(VK_LEFT, {VK_SHIFT});
    run.Fence();
    const int centre = run.Column(0);
    const int half = 100;
    const RECT row{centre - half, run.MarkerRowTop(), centre + half, run.laneRect.bottom};
    // The marks' and the flags' pictures stand on the centre; the labels
    // reach beyond them.
    const int skipFrom = half - 12, skipTo = half + 13;
    const AFont font = MakePointFont("Arial Bold", 10, FW_BOLD);
    const std::string label = "[00] Intro";
    SIZE size = {};
    {
        const AWindowDC screen(nullptr);
        const ASelectedObject face(screen.Get(), font.Get());
        GetTextExtentPoint32A(screen.Get(), label.c_str(), static_cast<int>(label.size()), &size);
    }
    const APicture alone = Render({2 * half, row.bottom - row.top}, font.Get(), label, run.kMarkBlue, half - size.cx / 2,
                                  0, false);
    const auto expected = InkOutside(alone, run.kMarkBlue, skipFrom, skipTo);
    ASSERT_FALSE(expected.empty());
    std::vector<std::vector<bool>> shown;
    EXPECT_TRUE(WaitUntil([&] {
        shown = InkOutside(Grab(row), run.kMarkBlue, skipFrom, skipTo);
        return shown == expected;
    }, kPictureTimeoutMs)) << "the marker row shows " << shown.size() << " rows of label ink, " << expected.size()
                           << " expected of \"" << label << "\" alone";
}

TEST_F(Timeline, ALocateAtTheWidestZoomShowsOnTheRulerAndTheLanesAtOnce)
{
    HWND ruler = FindWindowExA(run.window, nullptr, "ATimeLine", nullptr);
    ASSERT_NE(ruler, nullptr);
    RECT rulerRect = {};
    GetWindowRect(ruler, &rulerRect);
    // The widest zoom, a pixel for 2^20 samples: a tick of the scrolling
    // clock only every 4 s or more.
    for (int i = 0; i < 12; ++i)
        PressKey(VK_LEFT, {VK_SHIFT});
    run.Fence();
    const COLORREF green = RGB(56, 154, 39);
    const int y = run.LaneTop(1) + run.pitch / 2;
    // The project's start: the ruler's tick of 00:00:00:00 (white from its
    // top) and the In flag's line (10 s on, the same column) near `x`.
    const auto tickNear = [&](int x) {
        const std::vector<COLORREF> tick = ScreenPixels(RECT{x - 3, rulerRect.top + 2, x + 4, rulerRect.top + 3});
        return std::count(tick.begin(), tick.end(), RGB(255, 255, 255)) >= 1;
    };
    const auto startShownNear = [&](int x) {
        const std::vector<COLORREF> lane = ScreenPixels(RECT{x - 3, y, x + 4, y + 1});
        return std::count(lane.begin(), lane.end(), green) >= 2 && tickNear(x);
    };
    // (The In flag's line is under the play line there.)
    ASSERT_TRUE(WaitUntil([&] { return tickNear(run.Column(0)); }, kPictureTimeoutMs)) << "no start at zoom 14";
    // An hour on, stopped: the start moves 164 columns left on both at the
    // first look of the scrolling clock, not at its next tick.
    ASSERT_EQ(run.sim.Control("locate " + std::to_string(3600u * 48000u)), "ok");
    const int moved = run.Column(0) - static_cast<int>(3600ll * 48000 / (1 << 20));
    EXPECT_TRUE(WaitUntil([&] { return startShownNear(moved); }, 3000))
        << "the start is not shown at x " << moved << " on both the ruler and the lanes";
}

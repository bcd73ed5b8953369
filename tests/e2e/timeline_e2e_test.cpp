// The timeline from the outside: the demo project's regions and overviews
// on the lanes where their samples put them, a lane selection sending its
// functions, and a connection failure while a menu is open. Under Wine on a
// 1024 x 768 Xvfb screen, against quill24-sim.exe, with real mouse and key
// events (real_input_win32.h); every action waits first for what it needs
// to be on the screen, and every check for what the recorder or the
// screen shows.

#include "e2e/program_process_win32.h"
#include "e2e/real_input_win32.h"
#include "resource_ids.h"
#include "link/sim_process_win32.h"
#include "sim_state.h"
#include "project_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr DWORD kWindowTimeoutMs = 20000;
constexpr DWORD kExitTimeoutMs = 20000;
constexpr DWORD kPictureTimeoutMs = 20000;
constexpr int kSamplesPerPixel = 256;  // the default zoom
constexpr DWORD kSamplesPerPixelZoom = 2;

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(50);
    }
    return true;
}

RECT ScreenRect(HWND window, int id)
{
    RECT r = {};
    if (HWND control = GetDlgItem(window, id))
        GetWindowRect(control, &r);
    return r;
}

COLORREF ScreenPixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

struct ATimelineRun {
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
    // the two are no double click. The pointer is there, and the program
    // has seen it, before Ctrl goes down (see DragAt).
    MoveTo(POINT{from + 3, y});
    run.Fence();
    DragAt(POINT{from + 3, y}, POINT{from + 50, y}, VK_CONTROL);
    std::string log;
    EXPECT_TRUE(WaitUntil([&] {
        log = run.sim.Control("log");
        return log.find("SetLocatePoint id=256") != std::string::npos;
    }, 5000)) << log;
    const size_t at = log.find("position=", log.find("SetLocatePoint id=256"));
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(std::stoul(log.substr(at + 9)), mark + 50 * kSamplesPerPixel) << log;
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
    const std::string state = run.sim.Control("transport");
    const size_t at = state.find("position=");
    ASSERT_NE(at, std::string::npos) << state;
    const int64_t stopped = static_cast<int64_t>(std::stoul(state.substr(at + 9)));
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

// Figures of the timeline under Wine on a 1024 x 768 screen, playing the
// simulator's demo project with waveforms: the program's CPU at zoom 4 (the
// widest zoom whose scrolling period is the 5 ms floor at 48 kHz) and at the
// default zoom 2, the scrolling level the adaptive rule reached after 30 s
// of play (the program writes it to "Scroll" when it ends), the time from a
// zoom key (real Shift+Right and Shift+Left) to lanes redrawn at the new
// scale on the screen, the time from a locate (stopped, at zooms 4, 12 and
// 14) to the lanes and the ruler moving on the screen, and how often the
// lanes on the screen move while playing (and how long they stood still at
// most, and how often for more than two frames of the display), also at the
// default zoom over a project of 1,024 regions a lane in the strip
// ("project dense" of the simulator).
// It reports figures and never fails on them.
//
//   bench/e2e/timeline_figures.sh <windows tree>
// Wine does not report another process's CPU times; the script reads them
// from Linux while this program says "measuring".

#include "demo_session_win32.h"
#include "e2e/program_process_win32.h"
#include "e2e/real_input_win32.h"
#include "support/sim_process_win32.h"
#include "resource_ids.h"
#include "win32_owners.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kKey = "Software\\Brel\\Tovex Quill24";

void WriteNumber(const char* name, DWORD value)
{
    RegSetKeyValueA(HKEY_CURRENT_USER, kKey, name, REG_DWORD, &value, sizeof value);
}

DWORD ReadNumber(const char* name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    RegGetValueA(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

// Rows across the lanes, as the screen shows them: a zoom redraws all of
// them.
std::vector<COLORREF> LaneRows(const RECT& lanes)
{
    std::vector<COLORREF> rows;
    for (int k = 1; k <= 3; ++k) {
        const int y = lanes.top + (lanes.bottom - lanes.top) * k / 4;
        const std::vector<COLORREF> row = ScreenPixels(RECT{lanes.left, y, lanes.right, y + 1});
        rows.insert(rows.end(), row.begin(), row.end());
    }
    return rows;
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The lanes' window as the screen shows it, but for the columns at its
// right end that a scroll uncovers. Rows alone would not do: a row across
// lanes with nothing recorded near the play position looks the same
// however far it scrolls. And under Wine the scrolled window can reach the
// screen a moment before the strip it uncovered is copied in; that moment
// is no frame of its own.
constexpr int kUncoveredColumns = 32;

std::vector<COLORREF> ScrolledLanes(const RECT& lanes)
{
    return ScreenPixels(RECT{lanes.left, lanes.top, lanes.right - kUncoveredColumns, lanes.bottom});
}

struct AScreenFrames {
    double perSecond = 0;  // changes of the lanes on the screen
    double readsPerSecond = 0;  // how often the screen was read meanwhile
    double longestStillMs = 0;  // the longest time between two changes
    int stalls = 0;  // times still for longer than two frames of the display and two pixels of play
};

// How often the lanes on the screen change while the transport plays: the
// frames of the scrolling that reach the screen, as far as reading it as
// fast as it answers can see them.
AScreenFrames ScreenFrames(HWND window, int zoom, int seconds)
{
    HWND lanesWindow = FindWindowExA(window, nullptr, "ATrackLanes", nullptr);
    RECT lanes = {};
    GetWindowRect(lanesWindow, &lanes);
    std::vector<COLORREF> shown = ScrolledLanes(lanes);
    LARGE_INTEGER start, now;
    QueryPerformanceCounter(&start);
    const AWindowDC screen(nullptr);
    const int refresh = screen ? GetDeviceCaps(screen.Get(), VREFRESH) : 0;
    const double frameMs = 1000.0 / (refresh > 23 ? refresh : 60);
    // The lanes move a pixel every this long at normal speed (48 kHz).
    const double pixelMs = 1000.0 * static_cast<double>(1 << (zoom + 6)) / 48000.0;
    const double stallMs = 2 * std::max(frameMs, pixelMs);
    int changes = 0;
    int reads = 0;
    double longest = 0;
    int stalls = 0;
    LARGE_INTEGER changed = start, read = start;
    do {
        const std::vector<COLORREF> pixels = ScrolledLanes(lanes);
        ++reads;
        QueryPerformanceCounter(&now);
        if (pixels != shown) {
            shown = pixels;
            ++changes;
            // Still for as long as the reads saw it so: from the last change
            // to the last read before this one (a pause of this reader, the
            // machine being loaded, is no pause of the lanes).
            const double still = Milliseconds(changed, read);
            longest = std::max(longest, still);
            stalls += still > stallMs ? 1 : 0;
            changed = now;
        }
        read = now;
    } while (Milliseconds(start, now) < 1000.0 * seconds);
    const double elapsed = Milliseconds(start, now) / 1000.0;
    return AScreenFrames{changes / elapsed, reads / elapsed, longest, stalls};
}

struct AZoomRedraw {
    double firstMs = -1;  // the first change of the lanes on the screen
    double lastMs = -1;   // the last one, the waveforms at the new scale in
};

// A zoom key (Shift+Right in, Shift+Left out) pressed with the transport
// stopped: the lanes on the screen watched until they have stood still for
// kSettledMs after a change.
AZoomRedraw ZoomKeyToRedraw(HWND window, const RECT& lanes, WORD arrow)
{
    constexpr double kSettledMs = 700;
    constexpr double kGiveUpMs = 5000;
    AZoomRedraw redraw;
    if (!BringToFront(window))
        return redraw;
    std::vector<COLORREF> shown = LaneRows(lanes);
    LARGE_INTEGER pressed, now, changed = {};
    QueryPerformanceCounter(&pressed);
    PressKey(arrow, {VK_SHIFT});
    for (;;) {
        const std::vector<COLORREF> rows = LaneRows(lanes);
        QueryPerformanceCounter(&now);
        if (rows != shown) {
            shown = rows;
            changed = now;
            redraw.lastMs = Milliseconds(pressed, now);
            if (redraw.firstMs < 0)
                redraw.firstMs = redraw.lastMs;
        }
        if ((changed.QuadPart != 0 && Milliseconds(changed, now) >= kSettledMs) ||
            Milliseconds(pressed, now) >= kGiveUpMs)
            return redraw;
        Sleep(1);
    }
}

void PrintSpread(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf("zoom key to %s (Shift+Right/Left, stopped): median %.0f ms, mean %.0f ms, max %.0f ms over %zu presses\n",
                what, times[times.size() / 2], sum / static_cast<double>(times.size()), times.back(), times.size());
}

void MeasureZoomKeys(HWND window)
{
    constexpr int kPresses = 8;  // in and out in turn: the zoom ends where it began
    HWND lanesWindow = FindWindowExA(window, nullptr, "ATrackLanes", nullptr);
    RECT lanes = {};
    GetWindowRect(lanesWindow, &lanes);
    std::vector<double> first, last;
    for (int i = 0; i < kPresses; ++i) {
        const AZoomRedraw redraw = ZoomKeyToRedraw(window, lanes, i % 2 == 0 ? VK_RIGHT : VK_LEFT);
        if (redraw.firstMs >= 0) {
            first.push_back(redraw.firstMs);
            last.push_back(redraw.lastMs);
        }
    }
    if (first.empty()) {
        std::printf("zoom key to redrawn lanes: no change seen in %d presses\n", kPresses);
        return;
    }
    PrintSpread("the lanes' first redraw", first);
    PrintSpread("the lanes settled", last);
    if (first.size() < kPresses)
        std::printf("zoom key: %zu of %d presses changed nothing on the screen\n", kPresses - first.size(), kPresses);
}

struct ALocateRedraw {
    double lanesMs = -1;  // the first change of the lanes on the screen
    double rulerMs = -1;  // and of the ruler
};

// A locate with the transport stopped (the simulator's own, as from the
// recorder's keys) to the lanes and the ruler changing on the screen.
ALocateRedraw LocateToRedraw(ASimProcess& sim, const RECT& lanes, const RECT& ruler, uint32_t position)
{
    constexpr double kGiveUpMs = 10000;
    ALocateRedraw redraw;
    const std::vector<COLORREF> lanesBefore = LaneRows(lanes);
    const std::vector<COLORREF> rulerBefore = ScreenPixels(ruler);
    LARGE_INTEGER asked, now;
    QueryPerformanceCounter(&asked);
    sim.Control("locate " + std::to_string(position));
    while (redraw.lanesMs < 0 || redraw.rulerMs < 0) {
        const bool lanesMoved = LaneRows(lanes) != lanesBefore;
        const bool rulerMoved = ScreenPixels(ruler) != rulerBefore;
        QueryPerformanceCounter(&now);
        const double ms = Milliseconds(asked, now);
        if (lanesMoved && redraw.lanesMs < 0)
            redraw.lanesMs = ms;
        if (rulerMoved && redraw.rulerMs < 0)
            redraw.rulerMs = ms;
        if (ms >= kGiveUpMs)
            break;
        Sleep(1);
    }
    return redraw;
}

// Locates to an hour in and back, stopped, at the run's zoom and at the
// two widest, where the scrolling clock's period runs to seconds.
void MeasureLocates(ASimProcess& sim, HWND window, int startZoom)
{
    constexpr int kLocates = 6;
    HWND lanesWindow = FindWindowExA(window, nullptr, "ATrackLanes", nullptr);
    HWND rulerWindow = FindWindowExA(window, nullptr, "ATimeLine", nullptr);
    RECT lanes = {}, ruler = {};
    GetWindowRect(lanesWindow, &lanes);
    GetWindowRect(rulerWindow, &ruler);
    int zoom = startZoom;
    for (int wanted : {startZoom, 12, 14}) {
        if (!BringToFront(window))
            return;
        for (; zoom < wanted; ++zoom)
            PressKey(VK_LEFT, {VK_SHIFT});
        Sleep(1500);  // the zoom's pictures are in
        std::vector<double> lanesMs, rulerMs, apartMs;
        int unseen = 0;
        for (int i = 0; i < kLocates; ++i) {
            const ALocateRedraw redraw = LocateToRedraw(sim, lanes, ruler, i % 2 == 0 ? 3600u * 48000u : 0u);
            if (redraw.lanesMs < 0 || redraw.rulerMs < 0) {
                ++unseen;
                continue;
            }
            lanesMs.push_back(redraw.lanesMs);
            rulerMs.push_back(redraw.rulerMs);
            apartMs.push_back(redraw.lanesMs > redraw.rulerMs ? redraw.lanesMs - redraw.rulerMs
                                                             : redraw.rulerMs - redraw.lanesMs);
            Sleep(300);
        }
        const auto line = [zoom](const char* what, std::vector<double> times) {
            if (times.empty())
                return;
            std::sort(times.begin(), times.end());
            std::printf("locate at zoom %d, %s: median %.0f ms, max %.0f ms over %zu locates\n", zoom, what,
                        times[times.size() / 2], times.back(), times.size());
        };
        line("to the lanes' first change on the screen", lanesMs);
        line("to the ruler's", rulerMs);
        line("the two apart by", apartMs);
        if (unseen > 0)
            std::printf("locate at zoom %d: %d of %d locates not seen on both within 10 s\n", zoom, unseen, kLocates);
    }
    sim.Control("locate 0");
    for (; zoom > startZoom; --zoom)
        PressKey(VK_RIGHT, {VK_SHIFT});
}

// One run at a zoom: play for `seconds`, then end the program through the
// exit question; false when something did not come up.
bool PlayAt(int zoom, int seconds, bool measureZoom, bool dense = false)
{
    WriteNumber("Zoom", static_cast<DWORD>(zoom));
    ASimProcess sim;
    AProgramProcess program;
    HWND window = StartOnTheDemo(sim, program);
    if (window == nullptr)
        return false;
    if (dense) {
        // Over 1,024 regions a lane in a 3072-pixel strip at the default
        // zoom, on tracks longer than the play and the half window beside
        // it, a pitch of no whole number of pixels: lanes with nothing on
        // them, or with a pattern a frame's move repeats, look the same
        // however far they scroll.
        sim.Control("project dense 2300 512 700");
        const DWORD begun = GetTickCount();
        while (sim.Control("project changes") != "ok 0" && GetTickCount() - begun < 300000)
            Sleep(100);
        std::printf("dense project: regions read in %lu ms (%s)\n", GetTickCount() - begun,
                    sim.Control("project changes").c_str());
    }
    Sleep(2000);  // the overviews are in
    if (measureZoom) {
        MeasureZoomKeys(window);
        MeasureLocates(sim, window, zoom);
    }
    sim.Control("transport play");
    std::printf("measuring zoom %d playing for %d s\n", zoom, seconds);
    std::fflush(stdout);
    // The CPU is read from Linux over the first 22 s; the screen is watched
    // after that, so that its reads do not count there.
    constexpr int kWatchSeconds = 3;
    Sleep(static_cast<DWORD>(seconds - kWatchSeconds - 1) * 1000);
    const AScreenFrames frames = ScreenFrames(window, zoom, kWatchSeconds);
    Sleep(1000);
    std::printf("zoom %d%s: lanes on the screen while playing: %.0f changes a second (the screen read %.0f times a "
                "second), longest still %.0f ms, %d stalls (still for longer than two display frames and two pixels of play) "
                "in %d s (aim: none)\n",
                zoom, dense ? ", 1,024 regions a lane" : "", frames.perSecond, frames.readsPerSecond,
                frames.longestStillMs, frames.stalls, kWatchSeconds);
    std::printf("measured\n");
    std::fflush(stdout);
    sim.Control("transport stop");
    PostMessageA(window, WM_CLOSE, 0, 0);
    HWND box = program.WaitForWindow("#32770", "Tovex", 10000);
    if (box != nullptr)
        PressButton(box, IDYES);
    int code = 0;
    program.WaitForExit(20000, code);
    std::printf("zoom %d: scrolling level after %d s of play: %lu\n", zoom, seconds, ReadNumber("Scroll"));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // "dense": the many-regions run alone.
    const bool denseOnly = argc > 1 && std::string(argv[1]) == "dense";
    const bool ok = denseOnly ? PlayAt(2, 30, false, true)
                              : PlayAt(4, 30, true) && PlayAt(2, 30, false) && PlayAt(2, 30, false, true);
    WriteNumber("Zoom", 2);
    return ok ? 0 : 1;
}

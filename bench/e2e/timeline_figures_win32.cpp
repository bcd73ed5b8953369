// Figures of the timeline under Wine on a 1024 x 768 screen, playing the
// simulator's demo project with waveforms: the program's CPU at zoom 4 (the
// widest zoom whose scrolling period is the 5 ms floor at 48 kHz) and at the
// default zoom 2, the scrolling level the adaptive rule reached after 30 s
// of play (the program writes it to "Scroll" when it ends), and the time
// from a zoom (a click on the ruler) to lanes redrawn at the new scale.
// It reports figures and never fails on them.
//
//   bench/e2e/timeline_figures.sh <windows tree>
// Wine does not report another process's CPU times; the script reads them
// from Linux while this program says "measuring".

#include "e2e/program_process_win32.h"
#include "link/sim_process_win32.h"
#include "resource_ids.h"
#include "win32_owners.h"

#include <cstdio>
#include <string>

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

COLORREF ScreenPixel(int x, int y)
{
    const AWindowDC screen(nullptr);
    return GetPixel(screen.Get(), x, y);
}

// One run at a zoom: play for `seconds`, then end the program through the
// exit question; false when something did not come up.
bool PlayAt(int zoom, int seconds, bool measureZoom)
{
    WriteNumber("Zoom", static_cast<DWORD>(zoom));
    ASimProcess sim;
    std::string error;
    if (!sim.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    AProgramProcess program;
    if (!program.Start(sim.Path(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    HWND window = program.WaitForWindow("#32770", "Tovex Quill24", 20000);
    if (window == nullptr || WaitForText(window, IDC_PROJECT_NAME, "Demo Session", 20000) != "Demo Session") {
        std::fprintf(stderr, "the program did not show the demo project\n");
        return false;
    }
    Sleep(4000);  // the start-up box has closed and the overviews are in
    if (measureZoom) {
        // A click on the ruler zooms in: the lanes' middle row changes when
        // the picture at the new scale reaches the screen.
        HWND ruler = FindWindowExA(window, nullptr, "ATimeLine", nullptr);
        HWND lanes = FindWindowExA(window, nullptr, "ATrackLanes", nullptr);
        RECT r = {};
        GetWindowRect(lanes, &r);
        const int y = r.top + 13 * 22 / 2;
        COLORREF before[64];
        for (int i = 0; i < 64; ++i)
            before[i] = ScreenPixel(r.left + (r.right - r.left) / 2 + 8 * i, y);
        LARGE_INTEGER frequency, t0, t1;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&t0);
        PostMessageA(ruler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        bool changed = false;
        for (int k = 0; k < 4000 && !changed; ++k) {
            for (int i = 0; i < 64 && !changed; ++i)
                changed = ScreenPixel(r.left + (r.right - r.left) / 2 + 8 * i, y) != before[i];
            if (!changed)
                Sleep(1);
        }
        QueryPerformanceCounter(&t1);
        std::printf("zoom click to redrawn lanes: %s%.0f ms\n", changed ? "" : "no change seen in ",
                    1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(frequency.QuadPart));
        PostMessageA(ruler, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));  // back to the zoom asked for
        Sleep(500);
    }
    sim.Control("transport play");
    std::printf("measuring zoom %d playing for %d s\n", zoom, seconds);
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(seconds) * 1000);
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

int main()
{
    const bool ok = PlayAt(4, 30, true) && PlayAt(2, 30, false);
    WriteNumber("Zoom", 2);
    return ok ? 0 : 1;
}

// Figures of the strip's two hot drawers under Wine: one pass of the
// 60 dirty meters and one DrawClock, each onto its control on screen,
// as the program's threads draw them. It reports figures and never fails
// on them.
//
//   cmake --build <windows tree> --target strip_draw_figures
//   tests/e2e/run-e2e.sh <windows tree> 1024x768 <windows tree>/tests/ui/strip_draw_figures.exe

#include "change_table.h"
#include "meter_bridge.h"
#include "recorder_state.h"
#include "resource_ids.h"
#include "status_panel.h"
#include "strip_test_window.h"
#include "time_settings.h"
#include "track.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Now()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

void Report(const char* what, std::vector<double>& ms)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms)
        sum += m;
    std::printf("%s: median %.3f ms, mean %.3f ms, 95th %.3f ms over %zu\n", what, ms[ms.size() / 2],
                sum / static_cast<double>(ms.size()), ms[ms.size() * 95 / 100], ms.size());
}

}  // namespace

int main()
{
    ALock engineLock;
    AChangeTable changes(engineLock, nullptr, 4);
    ATrackTable tracks;
    tracks.Create(ATrackTable::kTrackCount);
    ARecorderState state(changes, tracks);
    SetTimeSettings(&state);
    AStripTestWindow window;
    if (window.Window() == nullptr) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    AMeterBridge bridge;
    bridge.Attach(window.Control(IDC_METER_BRIDGE), kBaseDpi);
    AStatusPanel panel(state);
    panel.AttachPanel(window.Window());
    bridge.PaintBridge(0, 0);

    // Levels that differ on every pass, so all 60 meters are dirty each
    // time, sweeping the whole scale with peaks above them.
    constexpr int kPasses = 2000;
    std::vector<double> passes;
    int32_t levels[kBridgeMeterCount], peaks[kBridgeMeterCount];
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int i = 0; i < kBridgeMeterCount; ++i) {
            levels[i] = -65 + (pass + i) % 66;
            peaks[i] = std::min(0, levels[i] + 6);
        }
        bridge.SetValues(levels, peaks);
        const double t0 = Now();
        bridge.DrawDirty();
        passes.push_back(1000.0 * (Now() - t0));
    }
    Report("a pass over 60 dirty meters", passes);

    std::vector<double> clocks;
    StatusRecord status;
    status.transportState = 'P';
    for (int i = 0; i < kPasses; ++i) {
        status.position = 48000u * 3600u + 1920u * static_cast<uint32_t>(i);
        state.ApplyStatus(status);
        const double t0 = Now();
        panel.DrawClock();
        clocks.push_back(1000.0 * (Now() - t0));
    }
    Report("DrawClock", clocks);
    SetTimeSettings(nullptr);
    return 0;
}

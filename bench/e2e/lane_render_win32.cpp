// The render time of one 3072-pixel strip of the 24 lanes with their
// waveforms, under Wine: the demo project read by the engine from the
// in-process simulator with every overview fetched at the default zoom,
// drawn into a lanes window of the full layout's size. It reports figures
// and never fails on them.
//
//   cmake --build <windows tree> --target lane_render_figures
//   tests/e2e/run-e2e.sh <windows tree> 1024x768 <windows tree>/tests/e2e/lane_render_figures.exe

#include "engine.h"
#include "sim_link.h"
#include "sim_recorder.h"
#include "time_settings.h"
#include "track_list_draw.h"
#include "wave_cache.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLanesWidth = 913;   // the lanes control of the full layout
constexpr int kLanesHeight = 535;
constexpr int kLaneHeight = 21;
constexpr int kRounds = 40;

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main()
{
    sim::ARecorder recorder;
    ASimLink link(recorder);
    AEngine engine(link, 16);
    SetTimeSettings(&engine.State());
    engine.State().SetWaveResolution(256);
    engine.State().SetWaveHalfSpan(kLanesWidth * 128);
    engine.SetWaveformFetchEnabled(true);
    if (!engine.Start()) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    const auto regions = static_cast<int32_t>(recorder.State().data.regions.size());
    const auto complete = [&] {
        return engine.Overviews().regionCount.load() == regions && engine.Overviews().Complete() && engine.State().WaveProgress() == 1000;
    };
    const DWORD start = GetTickCount();
    while (!complete() && GetTickCount() - start < 120000)
        Sleep(20);
    std::printf("overviews complete: %s (%u of %u blocks)\n", complete() ? "yes" : "no",
                engine.Overviews().blocksReceived.load(), engine.Overviews().blocksWanted.load());

    HWND main = CreateWindowExA(0, "STATIC", "lanes", WS_POPUP | WS_VISIBLE, 0, 0, kLanesWidth, kLanesHeight, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, kLanesWidth, kLanesHeight, main, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    {
        ATrackListDraw lanes(engine);
        if (!lanes.Create(main, placeholder, kLaneHeight)) {
            std::fprintf(stderr, "no lanes window\n");
            return 1;
        }
        lanes.SetScale(1.0 / 256);
        AStrip strip;
        strip.any = true;
        strip.from = 0;
        strip.to = int64_t{kLanePictureWidth} * 256;
        strip.width = kLanePictureWidth;
        std::vector<ALocatePoint> points;
        engine.CopyLocatePoints(points);
        const auto figures = [&](bool waveforms, const char* what) {
            std::vector<double> times;
            for (int i = 0; i < kRounds + 2; ++i) {
                LARGE_INTEGER t0, t1;
                QueryPerformanceCounter(&t0);
                lanes.Render(strip, waveforms, points);
                QueryPerformanceCounter(&t1);
                if (i >= 2)  // the first rounds make the fonts and warm the caches
                    times.push_back(Milliseconds(t0, t1));
            }
            std::sort(times.begin(), times.end());
            double sum = 0;
            for (double t : times)
                sum += t;
            std::printf("render of one 3072-px strip, 24 lanes %s: median %.2f ms, mean %.2f ms, "
                        "min %.2f ms, max %.2f ms over %d rounds\n",
                        what, times[times.size() / 2], sum / static_cast<double>(times.size()), times.front(),
                        times.back(), kRounds);
        };
        figures(true, "with waveforms");
        // What the regions, marks and copies cost alone.
        figures(false, "without waveforms");
    }
    DestroyWindow(main);
    engine.Stop();
    SetTimeSettings(nullptr);
    return 0;
}

// The render time of one 3072-pixel strip of the 24 lanes with their
// waveforms, under Wine: the demo project read by the engine from the
// in-process simulator with every overview fetched at the default zoom,
// drawn into a lanes window of the full layout's size; then the same for a
// project of long tracks crossed by 1,024 regions a lane in the strip (its
// overviews fetched around the strip's start, as the program fetches them
// around the play position), each figure beside its aim. It reports
// figures and never fails on them.
//
//   cmake --build <windows tree> --target lane_render_figures
//   tests/e2e/run-e2e.sh <windows tree> 1024x768 <windows tree>/tests/e2e/lane_render_figures.exe

#include "engine.h"
#include "sim_link.h"
#include "sim_recorder.h"
#include "time_settings.h"
#include "track.h"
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

// Regions of `length` samples every `pitch` samples on every track, from 0
// on, `perTrack` of them.
std::vector<sim::ARegionData> DenseRegions(uint32_t perTrack, uint32_t length, uint32_t pitch)
{
    std::vector<sim::ARegionData> regions;
    uint32_t id = 1;
    for (uint8_t t = 0; t < 24; ++t)
        for (uint32_t k = 0; k < perTrack; ++k)
            regions.push_back(sim::ARegionData{t, k * pitch, length, 0, id++});
    return regions;
}

// One project's figures; `dense` replaces the demo's regions, and the
// strip drawn is the one from `from` on.
int Figures(const char* project, const std::vector<sim::ARegionData>* dense, int64_t from, double aimMs)
{
    sim::ARecorder recorder;
    if (dense != nullptr)
        recorder.Change([&](sim::AState& s) { s.data.regions.clear(); });
    ASimLink link(recorder);
    AEngine engine(link, 16);
    SetTimeSettings(&engine.State());
    engine.State().SetWaveResolution(256);
    engine.State().SetWaveHalfSpan(kLanesWidth * 128);
    engine.SetWaveformFetchEnabled(dense == nullptr);
    if (!engine.Start()) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    if (dense != nullptr) {
        // Once the engine has read the (empty) project, which would clear
        // regions given before.
        const DWORD begun = GetTickCount();
        while (!engine.Overviews().Complete() && GetTickCount() - begun < 10000)
            Sleep(20);
        Sleep(500);
        for (const sim::ARegionData& r : *dense)
            if (ATrack* track = engine.Tracks().Track(r.track))
                track->AddRegion(ARegionTemplate{r.start, r.length, r.offset, r.id, kShadeNormal});
    }
    const auto regions = static_cast<int32_t>(dense != nullptr ? dense->size() : recorder.State().data.regions.size());
    const auto complete = [&] {
        return (dense != nullptr || engine.Overviews().regionCount.load() == regions) && engine.Overviews().Complete() &&
               engine.State().WaveProgress() == 1000;
    };
    const auto read = [&] {
        uint32_t n = 0;
        for (uint32_t t = 0; t < 24; ++t)
            if (ATrack* track = engine.Tracks().Track(t))
                n += track->RegionCount();
        return n;
    };
    const DWORD patience = dense != nullptr ? 0 : 120000;
    const DWORD start = GetTickCount();
    while (!complete() && GetTickCount() - start < patience)
        Sleep(20);
    std::printf("%s, %u of %d regions read: overviews complete: %s (%u of %u blocks)\n", project, read(), regions,
                complete() ? "yes" : "no", engine.Overviews().blocksReceived.load(), engine.Overviews().blocksWanted.load());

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
        strip.from = from;
        strip.to = from + int64_t{kLanePictureWidth} * 256;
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
            std::printf("  render of one 3072-px strip, 24 lanes %s: median %.2f ms, mean %.2f ms, "
                        "min %.2f ms, max %.2f ms over %d rounds",
                        what, times[times.size() / 2], sum / static_cast<double>(times.size()), times.front(),
                        times.back(), kRounds);
            if (aimMs > 0)
                std::printf(" (aim <= %.0f ms)", aimMs);
            std::printf("\n");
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

}  // namespace

int main()
{
    if (Figures("demo project", nullptr, 0, 0) != 0)
        return 1;
    // 1,024 regions a lane in the strip (two of every three pixels a
    // region), on tracks two strips long.
    const std::vector<sim::ARegionData> dense = DenseRegions(2 * 1024, 512, 768);
    return Figures("1,024 regions a lane in the strip", &dense, int64_t{kLanePictureWidth} * 256, 4);
}

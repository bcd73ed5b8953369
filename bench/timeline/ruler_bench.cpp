// The ruler's ticks and labels for one window (909 pixels, the full
// layout's lanes) at every zoom, in timecode at 25 and 29.97D fps and in
// bars with a meter change, at 48 kHz:
//   cmake --build build/native --target ruler_bench && build/native/bench/timeline/ruler_bench

#include "ruler_ticks.h"
#include "time/time_settings_fake.h"
#include "timeline_scale.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t kWindow = 909;
constexpr int32_t kLabelWidth = 60;

class AFixedWidths : public ATextWidth {
public:
    int Width(std::string_view text) override { return 6 * static_cast<int>(text.size()); }
};

void Ruling(benchmark::State& run, uint8_t frameRate, bool bars)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    settings.frameRateCode = frameRate;
    if (bars) {
        settings.tempoMap = TwoSegmentTempoMap();
        settings.barsDisplay = true;
    }
    const auto zoom = static_cast<int32_t>(run.range(0));
    ARulerFrame frame;
    frame.pixelsPerSample = PixelsPerSampleAt(zoom);
    frame.sampleRate = 48000;
    frame.pictureWidth = 3 * kWindow + 2 * kLabelWidth;
    const ASpan span = SpanAround(int64_t{48000} * 300, 48000, VisibleSeconds(kWindow, 48000, frame.pixelsPerSample));
    frame.spanStart = span.start;
    frame.spanEnd = span.end;
    AFixedWidths widths;
    std::vector<ARulerTick> ticks;
    for (auto _ : run) {
        ComputeRulerTicks(frame, widths, ticks);
        benchmark::DoNotOptimize(ticks.data());
    }
    run.counters["ticks"] = static_cast<double>(ticks.size());
}

void Timecode25(benchmark::State& run) { Ruling(run, 2, false); }
void Timecode2997Drop(benchmark::State& run) { Ruling(run, 4, false); }
void BarsWithMeterChange(benchmark::State& run) { Ruling(run, 2, true); }

}  // namespace

BENCHMARK(Timecode25)->DenseRange(kZoomClosest, kZoomWidest)->Unit(benchmark::kMicrosecond);
BENCHMARK(Timecode2997Drop)->DenseRange(kZoomClosest, kZoomWidest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BarsWithMeterChange)->DenseRange(kZoomClosest, kZoomWidest)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

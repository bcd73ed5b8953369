// The ruler's ticks and labels for one 1024-pixel window at every zoom, at
// 48 kHz: in timecode at each frame rate, and in bars with one meter change
// and with a tempo map that changes tempo and meter every four bars.
//   cmake --build build/bench --target ruler_bench && build/bench/bench/timeline/ruler_bench
// The picture the ruling fills is three windows and two labels wide, as the
// ruler's window draws it.

#include "frame_rates.h"
#include "ruler_ticks.h"
#include "time/time_settings_fake.h"
#include "timeline_scale.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kWindow = 1024;
constexpr int32_t kLabelWidth = 60;
constexpr uint32_t kRate = 48000;

class AFixedWidths : public ATextWidth {
public:
    int Width(std::string_view text) override { return 6 * static_cast<int>(text.size()); }
};

// A hundred segments, four bars each, tempo and meter changing every time.
ATempoMap ChangingTempoMap()
{
    std::vector<ATempoChange> changes;
    for (uint16_t i = 0; i < ATempoMap::kMaxSegments; ++i)
        changes.push_back({static_cast<uint16_t>(1 + 4 * i), static_cast<uint16_t>(900 + 97 * (i % 7)),
                         static_cast<uint8_t>(2 + i % 6), static_cast<uint8_t>(i % 3 == 0 ? 3 : 2)});
    return ChainedTempoMap(kRate, kRate, changes);
}

void Ruling(benchmark::State& run, ATestTimeSettings& settings)
{
    settings.SetRate(kRate);
    const auto zoom = static_cast<int32_t>(run.range(0));
    ARulerFrame frame;
    frame.pixelsPerSample = PixelsPerSampleAt(zoom);
    frame.sampleRate = kRate;
    frame.pictureWidth = 3 * kWindow + 2 * kLabelWidth;
    const ASpan span = SpanAround(int64_t{kRate} * 300, kRate, VisibleSeconds(kWindow, kRate, frame.pixelsPerSample));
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

void Timecode(benchmark::State& run, uint8_t frameRate)
{
    ATestTimeSettings settings;
    settings.frameRateCode = frameRate;
    Ruling(run, settings);
}

void Bars(benchmark::State& run, const ATempoMap& map)
{
    ATestTimeSettings settings;
    settings.tempoMap = map;
    settings.barsDisplay = true;
    Ruling(run, settings);
}

const int kRegistered = [] {
    for (uint8_t code = kFirstFrameRateCode; code <= kLastFrameRateCode; ++code)
        benchmark::RegisterBenchmark((std::string("Timecode/") + kFrameRates[code - 1].name).c_str(),
                                     [code](benchmark::State& run) { Timecode(run, code); })
            ->DenseRange(kZoomClosest, kZoomWidest)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BarsWithMeterChange",
                                 [](benchmark::State& run) { Bars(run, TwoSegmentTempoMap()); })
        ->DenseRange(kZoomClosest, kZoomWidest)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BarsChangingEveryFourBars",
                                 [](benchmark::State& run) { Bars(run, ChangingTempoMap()); })
        ->DenseRange(kZoomClosest, kZoomWidest)
        ->Unit(benchmark::kMicrosecond);
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();

// The ruler's ticks and labels for one 1024-pixel window at every zoom, at
// 48 kHz: in timecode at each frame rate, and in bars with one meter change
// and with a tempo map that changes tempo and meter every four bars.
// And what a misbehaving recorder can put in front of the ruling, each run
// once: a shown position past the 24-hour wrap (a project whose timecode
// starts at 23:30:00:00, one hour in), a frame-rate code the tables do not
// know, and a sample rate far above any the recorder runs, held with the
// index the rate falls in. "ticks" is what the ruling made, "tickBytes" the
// storage it holds.
//   cmake --build build/bench --target ruler_bench && build/bench/bench/timeline/ruler_bench
// The picture the ruling fills is three windows and two labels wide, as the
// ruler's window draws it.

#include "frame_rates.h"
#include "ruler_ticks.h"
#include "scroll_timing.h"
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

void Ruling(benchmark::State& run, ATestTimeSettings& settings, int64_t centre = int64_t{kRate} * 300,
            uint32_t rate = kRate)
{
    if (settings.sampleRate != rate)
        settings.SetRate(rate);
    const auto zoom = static_cast<int32_t>(run.range(0));
    ARulerFrame frame;
    frame.pixelsPerSample = PixelsPerSampleAt(zoom);
    frame.sampleRate = rate;
    frame.pictureWidth = 3 * kWindow + 2 * kLabelWidth;
    const ASpan span = SpanAround(centre, rate, VisibleSeconds(kWindow, rate, frame.pixelsPerSample));
    frame.spanStart = span.start;
    frame.spanEnd = span.end;
    AFixedWidths widths;
    std::vector<ARulerTick> ticks;
    for (auto _ : run) {
        ComputeRulerTicks(frame, widths, ticks);
        benchmark::DoNotOptimize(ticks.data());
    }
    run.counters["ticks"] = static_cast<double>(ticks.size());
    run.counters["tickBytes"] = static_cast<double>(ticks.capacity() * sizeof(ARulerTick));
}

// One hour into a project whose timecode starts at 23:30:00:00.
void PastTheWrap(benchmark::State& run)
{
    ATestTimeSettings settings;
    settings.SetRate(kRate);
    settings.absoluteOrigin = -int64_t{kRate} * (23 * 3600 + 1800);
    Ruling(run, settings, int64_t{kRate} * 3600);
}

// Half a second on from a status reply of position 0xFFFFFFFF at the
// fastest speed it can carry, as the scrolling extrapolates it.
void ExtrapolatedFar(benchmark::State& run)
{
    ATestTimeSettings settings;
    settings.SetRate(kRate);
    Ruling(run, settings, ExtrapolatedPosition(0xFFFFFFFFu, kStalePositionSeconds, kRate, 0x7FFFFFFF / 65536.0));
}

void UnknownFrameRate(benchmark::State& run)
{
    ATestTimeSettings settings;
    settings.frameRateCode = 10;
    Ruling(run, settings);
}

void RecorderRate(benchmark::State& run, uint32_t rate)
{
    ATestTimeSettings settings;
    Ruling(run, settings, int64_t{kRate} * 300, rate);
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
    benchmark::RegisterBenchmark("TimecodePastTheWrap", PastTheWrap)
        ->DenseRange(kZoomClosest, kZoomWidest)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TimecodeExtrapolatedFar", ExtrapolatedFar)
        ->DenseRange(kZoomClosest, kZoomWidest)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TimecodeUnknownFrameRate", UnknownFrameRate)
        ->DenseRange(kZoomClosest, kZoomWidest)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (uint32_t rate : {384000u, 10000000u, 100000000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
        benchmark::RegisterBenchmark(("TimecodeAtRecorderRate/" + std::to_string(rate)).c_str(),
                                     [rate](benchmark::State& run) { RecorderRate(run, rate); })
            ->Arg(kDefaultZoom)
            ->Arg(kZoomWidest)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();

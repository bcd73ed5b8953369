// The time layer's hot paths, in ns per call, each with its heap allocations
// per call ("allocs"): the clock's and the ruler's formatting in timecode and
// in bars, parsing a typed time, and the ruler's walk through the tempo map.
// A plain snprintf timecode formatter runs alongside for comparison.

#include "tempo_map.h"
#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"

#include "time/allocation_counter.h"
#include "time/time_settings_fake.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// A three-segment map at 48 kHz, the kind a song has.
ATempoMap SongMap()
{
    ATempoMap map = TwoSegmentTempoMap();
    map.count = 3;
    map.segments[2] = TempoSegment{1 + 192 + 72 * 20, 192000 + 36000 * 20, 23, 1000, 6, 3, {0, 0}};
    return map;
}

class ASettingsScope {
public:
    ASettingsScope(uint8_t code, bool bars)
    {
        settings_.SetRate(48000);
        settings_.frameRateCode = code;
        settings_.barsDisplay = bars;
        settings_.tempoMap = SongMap();
    }
    ATestTimeSettings& Settings() { return settings_; }

private:
    ATestTimeSettings settings_;
};

void ReportAllocations(benchmark::State& state, std::size_t before)
{
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
}

// Positions a clock refresh apart (40 ms at 48 kHz) over the first hours.
constexpr int64_t kStep = 1920;
constexpr int64_t kSpan = 48000LL * 3600 * 5;

void FormatForDisplayAt(benchmark::State& state, uint8_t code, bool bars, bool subframes)
{
    ASettingsScope scope(code, bars);
    int64_t samples = 0;
    const std::size_t before = Allocations();
    for (auto _ : state) {
        ATimePosition p;
        p.SetSamples(samples);
        std::string text = FormatForDisplay(p, subframes);
        benchmark::DoNotOptimize(text.data());
        samples = (samples + kStep) % kSpan;
    }
    ReportAllocations(state, before);
}

void BM_SetSamplesFormatTimecode25(benchmark::State& state) { FormatForDisplayAt(state, 2, false, true); }
void BM_SetSamplesFormatTimecode25NoSubframes(benchmark::State& state) { FormatForDisplayAt(state, 2, false, false); }
void BM_SetSamplesFormatTimecode2997Drop(benchmark::State& state) { FormatForDisplayAt(state, 4, false, true); }
void BM_SetSamplesFormatBars(benchmark::State& state) { FormatForDisplayAt(state, 2, true, false); }

void ParseAt(benchmark::State& state, bool bars, const char* text)
{
    ASettingsScope scope(2, bars);
    const std::size_t before = Allocations();
    for (auto _ : state) {
        ATimePosition p;
        ParseForDisplay(p, text);
        benchmark::DoNotOptimize(p.SampleCount());
    }
    ReportAllocations(state, before);
}

void BM_ParseForDisplayTimecode(benchmark::State& state) { ParseAt(state, false, "01:02:03:04.05"); }
void BM_ParseForDisplayBars(benchmark::State& state) { ParseAt(state, true, "0012.03.05"); }

// The ruler: one label position after another, a tenth of a beat apart,
// each turned into a clock count and a bar.beat.clock under the lock.
void BM_RulerWalkClocksAtBarBeatClockOf(benchmark::State& state)
{
    ASettingsScope scope(2, true);
    ATimeSettings& settings = scope.Settings();
    uint32_t position = 0;
    const std::size_t before = Allocations();
    for (auto _ : state) {
        ATimeSettingsGuard guard(settings);
        ATempoMap& map = settings.TempoMap();
        BarBeatClock where;
        map.BarBeatClockOf(map.ClocksAt(position, RoundingMode::Down), where);
        benchmark::DoNotOptimize(where);
        position = (position + 2400) % 2000000;
    }
    ReportAllocations(state, before);
}

// What a typical formatter does: the same integer arithmetic, then snprintf
// into a string.
void BM_SnprintfTimecodeBaseline(benchmark::State& state)
{
    int64_t samples = 0;
    const std::size_t before = Allocations();
    for (auto _ : state) {
        const uint64_t hundredths = static_cast<uint64_t>(samples) * 25 * 100 / 48000;
        const uint64_t frames = hundredths / 100;
        char buffer[32];
        const int n = std::snprintf(buffer, sizeof(buffer), "%02u:%02u:%02u:%02u.%02u",
                                    static_cast<unsigned>(frames / 90000), static_cast<unsigned>(frames / 1500 % 60),
                                    static_cast<unsigned>(frames / 25 % 60), static_cast<unsigned>(frames % 25),
                                    static_cast<unsigned>(hundredths % 100));
        std::string text(buffer, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(text.data());
        samples = (samples + kStep) % kSpan;
    }
    ReportAllocations(state, before);
}

}  // namespace

BENCHMARK(BM_SetSamplesFormatTimecode25);
BENCHMARK(BM_SetSamplesFormatTimecode25NoSubframes);
BENCHMARK(BM_SetSamplesFormatTimecode2997Drop);
BENCHMARK(BM_SetSamplesFormatBars);
BENCHMARK(BM_ParseForDisplayTimecode);
BENCHMARK(BM_ParseForDisplayBars);
BENCHMARK(BM_RulerWalkClocksAtBarBeatClockOf);
BENCHMARK(BM_SnprintfTimecodeBaseline);

BENCHMARK_MAIN();

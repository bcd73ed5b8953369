// How long the demo project's overviews take to complete at zoom 2 (256
// samples a point) through a running engine against the in-process
// simulator, next to the least the protocol allows: at most 6 requests
// outstanding, and a fetch cycle every 40 ms.
//
// Each run is split in two: until every region has its cache (the region
// changes are read and the fetch may begin), then the fetch itself. The
// counters give the means of both, and the spread of the whole over the
// runs (min, median, 90th percentile, max).

#include "engine.h"
#include "wave_cache.h"
#include "sim_link.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void OverviewsCompleteAtZoom2(benchmark::State& state)
{
    double blocks = 0;
    std::vector<double> totals;
    double startSum = 0;
    double fetchSum = 0;
    for (auto _ : state) {
        sim::ARecorder recorder;
        ASimLink link(recorder);
        const int32_t regions = int32_t(recorder.State().data.regions.size());
        AEngine engine(link, 16);
        engine.State().SetWaveResolution(256);
        engine.State().SetWaveHalfSpan(400 * 256);
        engine.SetWaveformFetchEnabled(true);
        const auto start = Clock::now();
        if (!engine.Start()) {
            state.SkipWithError("the engine did not start");
            return;
        }
        const auto deadline = start + std::chrono::seconds(60);
        auto fetchStart = start;
        bool fetching = false;
        while (!(engine.Overviews().regionCount.load() == regions && engine.Overviews().Complete()) && Clock::now() < deadline) {
            if (!fetching && engine.Overviews().regionCount.load() == regions && engine.Overviews().cacheCount.load() == regions) {
                fetching = true;
                fetchStart = Clock::now();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto end = Clock::now();
        blocks = engine.Overviews().blocksWanted.load();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        totals.push_back(Ms(end - start));
        startSum += Ms(fetchStart - start);
        fetchSum += Ms(end - fetchStart);
        engine.Stop();
    }
    std::sort(totals.begin(), totals.end());
    const size_t n = totals.size();
    state.counters["blocks"] = blocks;
    // Six blocks per 40 ms cycle at best.
    state.counters["bound_ms"] = blocks / 6 * 40;
    state.counters["until_fetch_ms"] = startSum / double(n);
    state.counters["fetch_ms"] = fetchSum / double(n);
    state.counters["min_ms"] = totals.front();
    state.counters["median_ms"] = totals[n / 2];
    state.counters["p90_ms"] = totals[std::min(n - 1, n * 9 / 10)];
    state.counters["max_ms"] = totals.back();
}

}  // namespace

BENCHMARK(OverviewsCompleteAtZoom2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();

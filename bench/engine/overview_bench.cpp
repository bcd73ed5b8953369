// How long the demo project's overviews take to complete at zoom 2 (256
// samples a point) through a running engine against the in-process
// simulator, next to the least the protocol allows: at most 6 requests
// outstanding, and a fetch cycle every 40 ms.

#include "engine.h"
#include "wave_cache.h"
#include "sim_link.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

static void OverviewsCompleteAtZoom2(benchmark::State& state)
{
    double blocks = 0;
    for (auto _ : state) {
        sim::ARecorder recorder;
        ASimLink link(recorder);
        const int32_t regions = int32_t(recorder.State().data.regions.size());
        AEngine engine(link, 16);
        engine.State().SetWaveResolution(256);
        engine.State().SetWaveHalfSpan(400 * 256);
        engine.SetWaveformFetchEnabled(true);
        const auto start = std::chrono::steady_clock::now();
        if (!engine.Start()) {
            state.SkipWithError("the engine did not start");
            return;
        }
        const auto deadline = start + std::chrono::seconds(60);
        while (!(Overviews().regionCount.load() == regions && WavesComplete()) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        blocks = Overviews().blocksWanted.load();
        state.SetIterationTime(seconds);
        engine.Stop();
    }
    state.counters["blocks"] = blocks;
    // Six blocks per 40 ms cycle at best.
    state.counters["bound_ms"] = blocks / 6 * 40;
}
BENCHMARK(OverviewsCompleteAtZoom2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();

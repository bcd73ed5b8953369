// How soon the overviews come through a running engine against the
// in-process simulator at zoom 2 (256 samples a point), on the demo project
// and on big projects of many regions over long tracks (the simulator's
// "project large"), next to the least the protocol allows in the same run:
// at most 6 requests outstanding and a fetch cycle every 40 ms, so
// ceil(blocks / 6) x 40 ms.
//
// Counters of each run (means over the iterations):
//   visible_ms        from the start until every block the screen shows
//                     (the position 0 and the half span the timeline
//                     gives at 1024 pixels, 800 points) is in, on every
//                     track; aim: visible_aim_ms (1 s) whatever the size;
//   visible_bound_ms  the protocol's least for those blocks;
//   regions_known_ms  until every region is known;
//   until_fetch_ms    until every region has its cache (the fetch begins);
//   total_ms          until every overview is complete;
//   bound_ms          the protocol's least for every block;
//   of_bound          bound_ms / total_ms; aim: of_bound_aim (0.95);
//   fetch_of_bound    the same for the fetch alone (from until_fetch_ms).

#include "engine.h"
#include "sim_control.h"
#include "sim_link.h"
#include "wave_cache.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kResolution = 256;
constexpr int64_t kHalfSpan = 400 * kResolution;
constexpr double kVisibleAimMs = 1000;
constexpr double kOfBoundAim = 0.95;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double BoundMs(double blocks)
{
    return std::ceil(blocks / kMaxWaveRequests) * 40;
}

// The screen's span at position 0: [0, half span].
constexpr uint64_t kVisibleEnd = uint64_t(kHalfSpan) + 1;

// Whether every point of the screen's span that lies in a region is in,
// and how many blocks that span covers.
bool VisibleComplete(AEngine& engine, uint32_t& blocks)
{
    bool complete = true;
    blocks = 0;
    std::vector<WavePoint> points;
    for (uint32_t t = 0; t < engine.Tracks().Count(); ++t) {
        ATrack& track = *engine.Tracks().Track(t);
        ALockGuard guard(track.Lock());
        for (uint32_t i = 0; i < track.RegionCount(); ++i) {
            ARegion& region = *track.Region(i);
            const uint64_t start = region.Start(), end = start + region.Length();
            if (start >= kVisibleEnd)
                break;
            const uint64_t last = end < kVisibleEnd ? end : kVisibleEnd;
            if (last <= start)
                continue;
            const uint64_t first = start / kResolution * kResolution;
            blocks += uint32_t((last - 1 - first) / (kResolution * kWavePointsPerBlock) + 1);
            const uint32_t count = uint32_t((last - start + kResolution - 1) / kResolution);
            points.resize(count);
            region.ReadWave(uint32_t(start), count, points.data());
            for (const WavePoint& p : points)
                complete = complete && p.valid == 1;
        }
    }
    return complete;
}

// args: 0 the demo project, else that many regions over tracks of
// state.range(1) seconds.
void OverviewsAtZoom2(benchmark::State& state)
{
    double blocks = 0, visibleBlocks = 0, regionCount = 0;
    double visibleSum = 0, knownSum = 0, untilFetchSum = 0, totalSum = 0;
    size_t runs = 0;
    for (auto _ : state) {
        sim::ARecorder recorder;
        if (state.range(0) != 0) {
            bool quit = false;
            const std::string line =
                "project large " + std::to_string(state.range(0)) + " " + std::to_string(state.range(1));
            if (sim::RunControlLine(recorder, line, quit) != "ok") {
                state.SkipWithError("the simulator did not take the project");
                return;
            }
        }
        ASimLink link(recorder);
        const int32_t regions = int32_t(recorder.State().data.regions.size());
        regionCount = regions;
        AEngine engine(link, 16);
        engine.State().SetWaveResolution(kResolution);
        engine.State().SetWaveHalfSpan(kHalfSpan);
        engine.SetWaveformFetchEnabled(true);
        const auto start = Clock::now();
        if (!engine.Start()) {
            state.SkipWithError("the engine did not start");
            return;
        }
        AOverviewState& overviews = engine.Overviews();
        const auto deadline = start + std::chrono::minutes(15);
        auto fetchStart = start, visibleAt = start, knownAt = start;
        bool fetching = false, visible = false, known = false;
        uint32_t shown = 0;
        while (!(overviews.regionCount.load() == regions && overviews.Complete()) && Clock::now() < deadline) {
            if (!known && overviews.regionCount.load() == regions) {
                known = true;
                knownAt = Clock::now();
            }
            if (!fetching && overviews.regionCount.load() == regions && overviews.cacheCount.load() == regions) {
                fetching = true;
                fetchStart = Clock::now();
            }
            if (fetching && !visible && VisibleComplete(engine, shown)) {
                visible = true;
                visibleAt = Clock::now();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto end = Clock::now();
        if (!visible) {
            VisibleComplete(engine, shown);
            visibleAt = end;
        }
        blocks = overviews.blocksWanted.load();
        visibleBlocks = shown;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        visibleSum += Ms(visibleAt - start);
        knownSum += Ms(knownAt - start);
        untilFetchSum += Ms(fetchStart - start);
        totalSum += Ms(end - start);
        ++runs;
        engine.Stop();
    }
    const double n = double(runs);
    const double total = totalSum / n, untilFetch = untilFetchSum / n;
    state.counters["regions"] = regionCount;
    state.counters["blocks"] = blocks;
    state.counters["visible_blocks"] = visibleBlocks;
    state.counters["visible_ms"] = visibleSum / n;
    state.counters["visible_aim_ms"] = kVisibleAimMs;
    state.counters["visible_bound_ms"] = BoundMs(visibleBlocks);
    state.counters["regions_known_ms"] = knownSum / n;
    state.counters["until_fetch_ms"] = untilFetch;
    state.counters["total_ms"] = total;
    state.counters["bound_ms"] = BoundMs(blocks);
    state.counters["of_bound"] = BoundMs(blocks) / total;
    state.counters["of_bound_aim"] = kOfBoundAim;
    state.counters["fetch_of_bound"] = BoundMs(blocks) / (total - untilFetch);
}

}  // namespace

// The demo project; 6,144 regions over tracks of 6 min 15 s and 24,576 over
// tracks of 25 min (a block or so each region, 6,144 and 24,576 blocks).
BENCHMARK(OverviewsAtZoom2)->Args({0, 0})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OverviewsAtZoom2)->Args({6144, 375})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OverviewsAtZoom2)->Args({24576, 1500})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();

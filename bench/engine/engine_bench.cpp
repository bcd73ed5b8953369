// The engine's hot paths: one status-poll round against the in-process
// simulator (exchange, mapping into the model, notification), and one
// change notification across 16 subscribers.

#include "engine.h"
#include "sim_link.h"
#include "transport.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

static void StatusPollRound(benchmark::State& state)
{
    sim::ARecorder recorder;
    recorder.Change([](sim::AState& s) { sim::SetMotion(s, 'P', sim::kNormalSpeed); });
    ASimLink link(recorder);
    link.Open();
    AEngine engine(link, 16);
    for (auto _ : state) {
        uint32_t flags = 0;
        benchmark::DoNotOptimize(engine.PollStatus(flags));
        recorder.ClearLog();
    }
}
BENCHMARK(StatusPollRound)->Unit(benchmark::kMicrosecond);

static void NotifyChangeSixteenSubscribers(benchmark::State& state)
{
    ALock lock;
    AChangeTable table(lock, nullptr, 16);
    // Sixteen threads claim the records, as the program's readers do.
    std::vector<std::thread> readers;
    for (int i = 0; i < 16; ++i)
        readers.emplace_back([&] { table.FetchChanges(0); });
    for (auto& t : readers)
        t.join();
    uint32_t bit = 0;
    for (auto _ : state) {
        table.NotifyChange(bit, true);
        bit = (bit + 1) % 31;
    }
}
BENCHMARK(NotifyChangeSixteenSubscribers)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();

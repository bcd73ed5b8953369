// The status poll's round trip through the link to the simulated recorder
// in the same process: the program's marshalling, the link's lock and
// exchange, and the simulator's decoding and encoding, without a pipe.

#include "command.h"
#include "sim_link.h"
#include "sim_recorder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr uint16_t kOpPollState = 0x79;
// StatusRecord (53 bytes) and the result byte.
constexpr uint32_t kPollReplyFields = 54;

void PollStateInProcess(benchmark::State& state)
{
    sim::ARecorder recorder;
    ASimLink link(recorder);
    if (!link.Open()) {
        state.SkipWithError("the simulated recorder refused the link");
        return;
    }
    uint8_t result = 0xFF;
    for (auto _ : state) {
        ACommandCall call(kOpPollState);
        call.reply.PutZeros(kPollReplyFields);
        call.Run(&link);
        call.reply.Skip(kPollReplyFields - 1);
        call.reply.Get8(&result);
        benchmark::DoNotOptimize(result);
    }
    if (result != 0 || !link.IsOpen())
        state.SkipWithError("the poll did not answer");
    recorder.ClearLog();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PollStateInProcess);

void PollStateMarshallingOnly(benchmark::State& state)
{
    // No link at all: what the command costs the program before any transport.
    uint8_t result = 0xFF;
    for (auto _ : state) {
        ACommandCall call(kOpPollState);
        call.reply.PutZeros(kPollReplyFields);
        call.Run(nullptr);
        call.reply.Skip(kPollReplyFields - 1);
        call.reply.Get8(&result);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PollStateMarshallingOnly);

} // namespace

BENCHMARK_MAIN();

// Whatever reaches the simulator: requests in any pieces and control lines.
// It answers every request with a reply that starts with a sound header
// (unless a fault was armed) and never crashes on a line.
//
// Input: a first byte choosing requests (even) or control lines (odd); for
// requests, pieces of [length (1 byte)] [bytes].

#include "sim_control.h"
#include "sim_recorder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    sim::ARecorder recorder;
    if (data[0] & 1) {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            bool quit = false;
            const std::string answer = sim::RunControlLine(recorder, text.substr(start, end - start), quit);
            if (answer.rfind("ok", 0) != 0 && answer.rfind("error ", 0) != 0)
                std::abort();
            start = end + 1;
        }
        return 0;
    }
    sim::ARequestAssembler assembler;
    sim::AReplyPlan plan;
    for (size_t at = 1; at < size;) {
        const size_t n = data[at] < size - at - 1 ? data[at] : size - at - 1;
        ++at;
        if (assembler.Add(data + at, n)) {
            recorder.Answer(assembler.Request().data(), assembler.Request().size(), assembler.Parts(), plan);
            assembler.Reset();
            if (plan.bytes.size() < 16 || plan.bytes[0] != 0xA5 || (plan.bytes[3] & 0x80) == 0)
                std::abort();
        }
        at += n;
    }
    return 0;
}

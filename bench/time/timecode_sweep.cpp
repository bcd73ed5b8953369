// The long sweep behind the exactness test: every frame of the wrap period at
// every frame-rate code and sample rate, each held against the exact model at
// its first and last sample, with its label typed back as text, plus the
// spread of positions around the wrap, the 32-bit clamp and below 0. Prints
// one line per rate pair and the disagreements it found; exits with 1 if there
// were any.
//
//   timecode_sweep [text-every]   typed text for one frame in text-every (1)

#include "frame_rates.h"

#include "time/time_settings_fake.h"
#include "time/timecode_sweep.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const uint64_t textEvery = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    ATestTimeSettings settings;
    uint64_t frames = 0;
    uint64_t failures = 0;
    const auto start = std::chrono::steady_clock::now();
    for (uint8_t code = 1; code <= 9; ++code) {
        for (uint8_t index = 0; index < kSampleRateCount; ++index) {
            settings.frameRateCode = code;
            settings.SetRate(exact_model::kRates[index].hz);
            const auto pairStart = std::chrono::steady_clock::now();
            exact_model::ATimecodeSweep sweep(code, index);
            sweep.RunEveryFrame(textEvery > 0 ? textEvery : 1);
            sweep.RunSpread();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - pairStart;
            std::printf("%-12s %6u Hz  %10llu frames  %llu disagreements  %.1f s\n", FrameRateNameOf(code),
                        exact_model::kRates[index].hz, static_cast<unsigned long long>(sweep.FramesChecked()),
                        static_cast<unsigned long long>(sweep.FailureCount()), took.count());
            for (const std::string& failure : sweep.Failures())
                std::printf("  %s\n", failure.c_str());
            std::fflush(stdout);
            frames += sweep.FramesChecked();
            failures += sweep.FailureCount();
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%llu frames, %llu disagreements, %.1f s\n", static_cast<unsigned long long>(frames),
                static_cast<unsigned long long>(failures), took.count());
    return failures == 0 ? 0 : 1;
}

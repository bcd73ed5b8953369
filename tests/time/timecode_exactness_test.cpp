// Every label the time layer makes, held against the exact model: at the first
// and the last sample of every frame of 24 hours at 29.97D and 30D fps at
// 48 kHz, and at a spread of frames at every frame rate and sample rate. A
// label goes back to the position it came from, and a label typed as shown
// lands on the first sample that shows it. bench/time/timecode_sweep runs
// every frame at every rate.

#include "frame_rates.h"

#include "time/timecode_sweep.h"
#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(TimecodeExactness, EveryLabelIsTheExactOneAndGoesBack)
{
    struct Row {
        uint8_t code;
        uint8_t rateIndex;
        bool everyFrame;  // every frame of 24 hours, else a spread
    };
    std::vector<Row> rows = {
        {4, 0, true},  // 29.97D fps at 48000 Hz
        {6, 0, true},  // 30D fps at 48000 Hz
    };
    for (uint8_t code = 1; code <= 9; ++code) {
        for (uint8_t index = 0; index < kSampleRateCount; ++index)
            rows.push_back(Row{code, index, false});
    }

    ATestTimeSettings settings;
    for (const Row& row : rows) {
        settings.frameRateCode = row.code;
        settings.SetRate(exact_model::kRates[row.rateIndex].hz);
        ASSERT_EQ(settings.sampleRateIndex, row.rateIndex);
        exact_model::ATimecodeSweep sweep(row.code, row.rateIndex);
        if (row.everyFrame) {
            // Every frame as fields, one in 16 also as typed text.
            sweep.RunEveryFrame(16);
            EXPECT_EQ(sweep.FramesChecked(), 2589408u) << int(row.code);
        } else {
            sweep.RunSpread();
            EXPECT_GT(sweep.FramesChecked(), 600u) << int(row.code);
        }
        EXPECT_EQ(sweep.FailureCount(), 0u) << int(row.code) << " at " << settings.sampleRate;
        for (const std::string& failure : sweep.Failures())
            ADD_FAILURE() << failure;
    }
}

}  // namespace

// Conversions on the window's threads while the engine's update thread
// replaces the tempo map and the time settings under the state model's lock:
// each conversion sees one map and one frame rate, never a mix.

#include "frame_rates.h"
#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"

#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(TimeConcurrency, ConversionsSeeOneWholeSettingAtATime)
{
    ATestTimeSettings settings;
    settings.SetRate(48000);
    settings.barsDisplay = true;
    settings.absoluteOrigin = 1000;
    settings.freeSpaceBytes = 1058400000;
    settings.tempoMap = TwoSegmentTempoMap();
    // The same map at twice the tempo: 144000 is bar 3 there instead of bar 2.
    ATempoMap fast = TwoSegmentTempoMap();
    fast.segments[0].tempo = fast.segments[1].tempo = 2400;
    fast.segments[1].sampleStart = 96000;
    const ATempoMap slow = settings.tempoMap;

    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            ALockGuard guard(settings.lock);
            settings.tempoMap = (i & 1) != 0 ? fast : slow;
            // Rate and frame rate change together: 25 fps at 48 kHz or 30 fps
            // at 96 kHz, where 144000 samples are 3 s and 1.5 s.
            settings.SetRate((i & 1) != 0 ? 96000 : 48000);
            settings.frameRateCode = (i & 1) != 0 ? 5 : 2;
            settings.tempoMap.sampleRate = 48000;
            // Rewritten with the same values, so that a read made without the
            // lock is a race ThreadSanitizer sees.
            settings.barsDisplay = true;
            settings.relativeDisplay = false;
            settings.absoluteOrigin = 1000;
            settings.relativeOffset = 0;
            settings.freeSpaceBytes = 1058400000;
            settings.bitDepth = 16;
        }
        stop = true;
    });

    std::vector<std::thread> readers;
    std::atomic<int> bad{0};
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                ATimePosition bars;
                bars.SetSamples(144000);
                const std::string b = Format(bars, kBarsPattern);
                if (b != "0002.01.01" && b != "0003.01.01")
                    ++bad;
                ATimePosition timecode;
                timecode.SetSamples(144000);
                const std::string t = Format(timecode, kTimecodeSubframesPattern);
                if (t != "00:00:03:00.00" && t != "00:00:01:15.00")
                    ++bad;
                ATimePosition typed;
                ParseForDisplay(typed, "3.1.1");
                const int64_t s = typed.SampleCount();
                if (s != 240000 && s != 144000)
                    ++bad;
                // The other readers of the settings.
                if (FromDisplayPosition(ToDisplayPosition(s)) != s)
                    ++bad;
                const std::string name = FrameRateName();
                if (name != "25 fps" && name != "30 fps")
                    ++bad;
                const uint32_t nominal = NominalFramesPerSecond();
                if (nominal != 25 && nominal != 30)
                    ++bad;
                const std::string left = RemainingTimeText();  // 48 or 96 kHz
                if (left != "3h 03m 45s" && left != "1h 31m 52s")
                    ++bad;
                // A bar label is one under either map.
                ATimePosition stepped;
                stepped.FromPackedDecimal(bars.ToPackedDecimal());
                if (Format(stepped, kBarsPattern) != b)
                    ++bad;
            }
        });
    }
    writer.join();
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace

#pragma once
// Plain struct-backed time settings for the time layer's tests, fuzz target
// and benchmarks: the fields of the state model that the time layer reads, with
// the state model's defaults, behind a real re-entrant lock. The getters return
// the fields as they are, so a read the time layer makes without holding the
// lock is a data race that ThreadSanitizer reports (the concurrency test
// writes under the lock). It installs itself as the process-wide settings for
// its lifetime.

#include "lock.h"
#include "frame_rates.h"
#include "tempo_map.h"
#include "time_settings.h"

#include <cstddef>
#include <vector>

class ATestTimeSettings final : public ATimeSettings {
public:
    ATestTimeSettings() { SetTimeSettings(this); }
    ~ATestTimeSettings() override { SetTimeSettings(nullptr); }
    ATestTimeSettings(const ATestTimeSettings&) = delete;
    ATestTimeSettings& operator=(const ATestTimeSettings&) = delete;

    // A rate and its index together, as the state model's setter does; the
    // tempo map's rate follows the project's.
    void SetRate(uint32_t rate)
    {
        ALockGuard guard(lock);
        sampleRate = rate;
        sampleRateIndex = SampleRateIndexOf(rate);
        tempoMap.sampleRate = rate;
    }

    void LockTimeSettings() override { lock.Lock(); }
    void UnlockTimeSettings() override { lock.Unlock(); }
    uint32_t SampleRate() override { return sampleRate; }
    uint8_t SampleRateIndex() override { return sampleRateIndex; }
    uint8_t FrameRateCode() override { return frameRateCode; }
    bool BarsDisplay() override { return barsDisplay; }
    bool RelativeDisplay() override { return relativeDisplay; }
    int64_t AbsoluteOrigin() override { return absoluteOrigin; }
    int64_t RelativeOffset() override { return relativeOffset; }
    uint64_t FreeSpaceBytes() override { return freeSpaceBytes; }
    uint8_t BitDepth() override { return bitDepth; }
    ATempoMap& TempoMap() override { return tempoMap; }

    ALock lock;
    uint32_t sampleRate = 44100;
    uint8_t sampleRateIndex = 1;
    uint8_t frameRateCode = 2;
    bool barsDisplay = false;
    bool relativeDisplay = false;
    int64_t absoluteOrigin = 0;
    int64_t relativeOffset = 0;
    uint64_t freeSpaceBytes = 0;
    uint8_t bitDepth = 16;
    ATempoMap tempoMap;
};

// The example map: first beat at 48000, 48000 Hz, 4/4 at 120 from bar 1.
inline ATempoMap ExampleTempoMap()
{
    ATempoMap map;
    map.firstBeat = 48000;
    map.sampleRate = 48000;
    map.count = 1;
    map.segments[0] = TempoSegment{1, 0, 1, 1200, 4, 2, {0, 0}};
    return map;
}

// The example map with a second segment: 3/4 at the same tempo from bar 3.
inline ATempoMap TwoSegmentTempoMap()
{
    ATempoMap map = ExampleTempoMap();
    map.count = 2;
    map.segments[1] = TempoSegment{193, 192000, 3, 1200, 3, 2, {0, 0}};
    return map;
}

// A segment of a map made by ChainedTempoMap: where it starts and its tempo
// (tenths of a beat per minute) and meter.
struct ATempoChange {
    uint16_t bar;
    uint16_t tempo;
    uint8_t beatsPerBar;
    uint8_t beatUnit;
};

// A map as the recorder builds one: each segment starts where the bars of
// the one before end, in clocks and in samples.
inline ATempoMap ChainedTempoMap(uint32_t firstBeat, uint32_t rate, const std::vector<ATempoChange>& changes)
{
    ATempoMap map;
    map.firstBeat = firstBeat;
    map.sampleRate = rate;
    uint32_t clocks = 1;
    uint32_t samples = 0;
    for (std::size_t i = 0; i < changes.size() && i < ATempoMap::kMaxSegments; ++i) {
        if (i > 0) {
            const TempoSegment& before = map.segments[i - 1];
            const ASegmentMeter meter = MeterOf(before);
            const uint32_t length = (changes[i].bar - before.barStart) * meter.beatsPerBar * meter.clocksPerBeat;
            samples += MulDiv(uint64_t{rate} * 600, length, uint64_t{before.tempo} * 24, RoundingMode::Up);
            clocks += length;
        }
        map.segments[i] =
            TempoSegment{clocks, samples, changes[i].bar, changes[i].tempo, changes[i].beatsPerBar, changes[i].beatUnit, {}};
        map.count = static_cast<uint16_t>(i + 1);
    }
    return map;
}

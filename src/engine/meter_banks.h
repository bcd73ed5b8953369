#pragma once
// The recorder's 60 meters: the latest linear levels of both banks (A the
// bar, B the peak marker) and the largest value of each since the window
// last read them, so a short peak between two reads still reaches it.
// Not locked itself: the engine keeps it under the engine lock.

#include <cstdint>

constexpr uint32_t kMeterCount = 60;
// Linear amplitude of 0 dB on the recorder's 24-bit scale.
constexpr uint32_t kMeterFullScale = 8388607;

// Hundredths of a dB of a linear level: -12000 at or below the table's
// floor, 800 at or above its top, interpolated between the half-dB steps.
int16_t LevelToCentiBel(uint32_t level);

// The half-dB table behind LevelToCentiBel: 8388607 x 10^((i x 0.5 - 120) / 20)
// truncated, for i = 0 .. 256.
extern const uint32_t kCentiBelTable[257];

class AMeterBanks {
public:
    // Stores a new reading. Returns false and leaves everything as it was
    // when both banks equal the stored levels.
    bool Apply(const uint32_t levels[kMeterCount], const uint32_t peaks[kMeterCount]);

    // Everything to nothing, the holds too (they belong to a session that
    // ended); false when nothing was left.
    bool Silence();

    // Whole dB for the window (1 means overload, -65 is the floor) of the
    // larger of level and hold, then clears the holds.
    void Read(int32_t levels[kMeterCount], int32_t peaks[kMeterCount]);

private:
    uint32_t level_[2][kMeterCount] = {};
    uint32_t hold_[2][kMeterCount] = {};
};

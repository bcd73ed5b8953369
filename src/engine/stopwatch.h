#pragma once
// Seconds since creation from the platform's high-resolution counter; the
// model stamps each status position with it so readers can extrapolate the
// play position between polls.

#include <cstdint>

class AStopwatch {
public:
    AStopwatch();
    double Elapsed() const;

private:
    uint64_t frequency_;  // ticks per second
    uint64_t start_;
    double secondsPerTick_;
};

// The platform's counter, one backend per platform.
uint64_t PlatformCounterFrequency();
uint64_t PlatformCounterNow();

#pragma once
// How often the scrolling threads redraw the timeline, and how they adapt
// that to what the machine keeps up with: the period of a scrolling level,
// the adaptive level's counters, and the play position extrapolated between
// two status polls.

#include <cstdint>

inline constexpr int32_t kMinimumScrollPeriodMs = 5;

// level x 1000 / (pixels per sample x rate x 5) ms, at least 5, truncated.
int32_t ScrollingPeriodMs(int32_t level, double pixelsPerSample, uint32_t sampleRate);

// The position the recorder has reached `sinceStamp` seconds after it
// reported `position`; never below 0.
int64_t ExtrapolatedPosition(uint32_t position, double sinceStamp, uint32_t deviceRate, double speed);
// A position older than this stops the extrapolation.
inline constexpr double kStalePositionSeconds = 0.5;

// Quick ticks make the scrolling finer, overlong ones coarser: 100 more
// quick ticks than slow ones lower the level by one (not below 1), 50 more
// slow ones than quick ones raise it.
class AAdaptiveLevel {
public:
    static constexpr int32_t kFastTicks = 100;
    static constexpr int32_t kSlowTicks = 50;

    // One tick that took `tookMs` at the period `periodMs` of `level`. The
    // new level when it changes, else `level`.
    int32_t Tick(int32_t level, uint32_t tookMs, int32_t periodMs);
    int32_t Fast() const { return fast_; }
    int32_t Slow() const { return slow_; }
    void Reset() { fast_ = slow_ = 0; }

private:
    int32_t fast_ = 0;
    int32_t slow_ = 0;
};

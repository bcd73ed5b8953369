#pragma once
// When the scrolling pictures go to the screen: once per refresh of the
// display at most. At the finest scrolling the play position is ticked
// every 5 ms, faster than any screen shows it, and each copy of the moved
// lanes touches their whole surface; a copy between two refreshes costs as
// much as one that is seen. The ticks go on at their period (the adaptive
// level and the stale-position rule need them); only the copies are paced.

#include <cstdint>

class AFramePacer {
public:
    // The refresh rate the platform reports; 0 or 1 (its "default") and
    // anything below 24 are taken as 60.
    explicit AFramePacer(int32_t refreshHz);

    // Whether a frame is due at `nowUs` (microseconds of a steady clock).
    // Frames keep to a grid one refresh apart, so ticks of a period that
    // does not divide the refresh still give the refresh rate on average;
    // after a stall the grid starts again from now, without a burst.
    bool Due(int64_t nowUs);

    int64_t FrameUs() const { return frameUs_; }

private:
    int64_t frameUs_;
    int64_t nextUs_ = 0;
    bool started_ = false;
};

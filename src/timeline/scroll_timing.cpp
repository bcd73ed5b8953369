/*
 * Computes the redraw period of a scrolling level, moves that level up or down by how long the
 * ticks take, and estimates the play position between two reports.
 */
#include "scroll_timing.h"

#include "debug_print.h"

#include <algorithm>

int32_t ScrollingPeriodMs(int32_t level, double pixelsPerSample, uint32_t sampleRate)
{
    const double perSecond = pixelsPerSample * sampleRate * 5;
    if (perSecond <= 0)
        return kMinimumScrollPeriodMs;
    // Level 10 at 1/256 pixel per sample and 48000 Hz gives 10000 / 937.5, so 10 ms.
    double period = level * 1000.0 / perSecond;
    if (period <= kMinimumScrollPeriodMs)
        period = kMinimumScrollPeriodMs;
    // A level high enough to overflow still gives a period, the longest.
    return period >= 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(period);
}

int64_t ExtrapolatedPosition(uint32_t position, double sinceStamp, uint32_t deviceRate, double speed)
{
    const double p = position + sinceStamp * deviceRate * speed;
    // Written as a negation so that NaN also gives 0.
    if (!(p > 0))
        return 0;
    // Capped first, because converting a double beyond the int64_t range is undefined.
    return p >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(p);
}

int32_t AAdaptiveLevel::Tick(int32_t level, uint32_t tookMs, int32_t periodMs)
{
    const auto d = static_cast<int64_t>(periodMs);
    // At a period of 20 ms, up to 10 ms counts as quick and 30 ms or more as slow; anything
    // between counts as neither.
    if (tookMs > d / 2) {
        if (tookMs >= d * 3 / 2)
            ++slow_;
    } else {
        ++fast_;
    }
    // Quick and slow ticks cancel out, so at most one counter stays above zero and holds the lead.
    const int32_t m = std::min(fast_, slow_);
    fast_ -= m;
    slow_ -= m;
    if (fast_ >= kFastTicks) {
        const int32_t n = level - 1;
        Reset();
        if (n < 1)
            return level;
        DebugPrint("Upgrading scrolling performance to %d\n", n);
        return n;
    }
    if (slow_ >= kSlowTicks) {
        Reset();
        DebugPrint("Downgrading scrolling performance to %d\n", level + 1);
        return level + 1;
    }
    return level;
}

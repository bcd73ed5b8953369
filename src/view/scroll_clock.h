#pragma once
// The clock of "TimeScroll": it sets the tick event at the scrolling period
// and re-arms when the zoom or the scrolling level changes; between its
// ticks, at each look, it ticks too while the screen is behind (a locate, a
// picture built anew), since at a wide zoom the period runs to seconds. The ticks come
// from a periodic source, the multimedia timer. When the platform refuses
// one, the clock keeps the period with its own timed waits: less even, but
// the lanes still follow the play position instead of standing still until
// the transport stops. It tries the source again at every re-arm.

#include "event.h"

#include <cstdint>
#include <functional>

// A periodic timer that sets an event at every expiry.
class APeriodicSource {
public:
    virtual ~APeriodicSource() = default;
    // Refused while one is set, without an event, or by the platform.
    virtual bool Begin(uint32_t periodMs, AHandle event) = 0;
    virtual void End() = 0;
};

// What the period follows, and the period, as the clock reads them.
struct AScrollSetting {
    int32_t zoom = 0;
    int32_t level = 1;
    int32_t periodMs = 5;
    // The screen does not show what a tick would draw.
    bool behind = false;
};

class AScrollClock {
public:
    // A zoom, and a screen that is behind, are taken up at the latest this
    // long after them, even when nobody asks.
    static constexpr uint32_t kLookPeriodMs = 40;

    AScrollClock(APeriodicSource& source, std::function<AScrollSetting()> read, AEvent& tick);
    AScrollClock(const AScrollClock&) = delete;
    AScrollClock& operator=(const AScrollClock&) = delete;

    // Ticks until `stop` is set; `retune` makes it look at the setting at
    // once.
    void Run(AHandle stop, AHandle retune);

private:
    void Arm(const AScrollSetting& setting);

    APeriodicSource& source_;
    std::function<AScrollSetting()> read_;
    AEvent& tick_;
    bool ownTicks_ = false;  // the source refused: the clock's waits tick
};

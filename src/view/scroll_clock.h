#pragma once
// The clock of "TimeScroll": it sets the tick event at the scrolling period
// and re-arms when the zoom or the scrolling level changes; between its
// ticks, at each look, it ticks too while the screen is behind (a locate, a
// picture built anew), since at a wide zoom the period runs to seconds. The ticks come
// from a periodic source, the multimedia timer. When the platform refuses
// one, the clock keeps the period with its own timed waits: less even, but
// the lanes still follow the play position instead of standing still until
// the transport stops. It tries the source again at every re-arm.
//
// While the transport stands the clock is parked: no timer, no ticks and no
// look at the setting until someone asks (the retune event), so a program
// at rest wakes only for what changes. The period still follows the zoom
// and the level while parked, and leaving the park ticks at once, so the
// first frame of play is not lost.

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
    bool moving = true;  // false: the transport stands and the clock parks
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
    // Takes up a new period (traced) and arms the source for it unless the
    // setting parks.
    void TakeUp(const AScrollSetting& setting);
    void Arm(const AScrollSetting& setting);
    void Disarm();

    APeriodicSource& source_;
    std::function<AScrollSetting()> read_;
    AEvent& tick_;
    bool armed_ = false;     // the source holds a timer
    bool ownTicks_ = false;  // the source refused: the clock's waits tick
};

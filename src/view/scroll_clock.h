#pragma once
// The clock of "TimeDraw": it sets the tick event at the scrolling period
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

#include <chrono>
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

    // The same clock in steps, for a thread that waits on more than the
    // clock's events (Run is Begin, then Due and Look after every wait,
    // then End):
    // takes up the first setting;
    void Begin();
    // sets the tick when one of the clock's own ticks is due and returns
    // how long the thread may wait before the next Look (kInfinite while
    // parked);
    uint32_t Due();
    // looks at the setting (after `retune`, or when Due's time is up);
    void Look();
    // whether a Look is due, for a thread whose waits end before Due's
    // time (its other events); and
    bool LookDue() const;
    // gives the timer back.
    void End();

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
    AScrollSetting setting_;
    std::chrono::steady_clock::time_point next_;      // the next own tick
    std::chrono::steady_clock::time_point lookedAt_;  // the last Look
};

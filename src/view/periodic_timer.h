#pragma once
// A high-resolution periodic timer that sets an event at every expiry: the
// multimedia timer with the system timer resolution raised to its period,
// because the window timers are too coarse for smooth scrolling. Owned by
// the thread that scrolls the timeline while it runs.

#include "scroll_clock.h"

#include <windows.h>

#include <cstdint>

class APeriodicTimer : public APeriodicSource {
public:
    APeriodicTimer() = default;
    ~APeriodicTimer() override { End(); }
    APeriodicTimer(const APeriodicTimer&) = delete;
    APeriodicTimer& operator=(const APeriodicTimer&) = delete;

    // Refused while a timer is set or without an event; the period is
    // clamped into the range the platform supports. Undoes what it did on a
    // failure along the way.
    bool Begin(uint32_t periodMs, AHandle event) override;
    void End() override;
    uint32_t Period() const { return period_; }

private:
    UINT id_ = 0;
    UINT period_ = 0;
};

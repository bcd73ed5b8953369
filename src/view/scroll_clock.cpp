#include "scroll_clock.h"

#include "debug_print.h"

#include <algorithm>
#include <chrono>

namespace {

using AClock = std::chrono::steady_clock;

std::chrono::milliseconds Period(const AScrollSetting& setting)
{
    return std::chrono::milliseconds(std::max(setting.periodMs, 1));
}

}  // namespace

AScrollClock::AScrollClock(APeriodicSource& source, std::function<AScrollSetting()> read, AEvent& tick)
    : source_(source), read_(std::move(read)), tick_(tick)
{
}

void AScrollClock::TakeUp(const AScrollSetting& setting)
{
    DebugPrint("SCROLLING AT %d ms\n", setting.periodMs);
    if (setting.moving)
        Arm(setting);
    else
        DebugPrint("SCROLLING PARKED\n");
}

void AScrollClock::Arm(const AScrollSetting& setting)
{
    const bool refused = !source_.Begin(static_cast<uint32_t>(std::max(setting.periodMs, 1)), tick_.Handle());
    if (refused && !ownTicks_)
        DebugPrint("NO PERIODIC TIMER: SCROLLING ON TIMED WAITS\n");
    ownTicks_ = refused;
    armed_ = !refused;
}

void AScrollClock::Disarm()
{
    if (armed_)
        source_.End();
    armed_ = false;
}

void AScrollClock::Run(AHandle stop, AHandle retune)
{
    Begin();
    AHandle handles[2] = {stop, retune};
    const AWaitList wait(handles, 2);
    while (wait.Wait(Due()) != 0)
        Look();
    End();
}

void AScrollClock::Begin()
{
    setting_ = read_();
    TakeUp(setting_);
    if (!setting_.moving)
        tick_.Set();  // what stands is drawn once
    lookedAt_ = AClock::now();
    next_ = lookedAt_ + Period(setting_);
}

uint32_t AScrollClock::Due()
{
    if (!setting_.moving)
        return kInfinite;
    const AClock::time_point now = AClock::now();
    const auto untilLook = std::chrono::ceil<std::chrono::milliseconds>(lookedAt_ + std::chrono::milliseconds(kLookPeriodMs) - now).count();
    int64_t timeout = std::clamp<int64_t>(untilLook, 0, kLookPeriodMs);
    if (ownTicks_) {
        if (now >= next_) {
            tick_.Set();
            // A tick a whole period late is not made up for by a burst.
            next_ += Period(setting_);
            if (next_ <= now)
                next_ = now + Period(setting_);
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_ - now).count();
        timeout = std::min<int64_t>(timeout, std::max<int64_t>(left, 0));
    }
    return static_cast<uint32_t>(timeout);
}

bool AScrollClock::LookDue() const
{
    return setting_.moving && AClock::now() - lookedAt_ >= std::chrono::milliseconds(kLookPeriodMs);
}

void AScrollClock::Look()
{
    lookedAt_ = AClock::now();
    const AScrollSetting now = read_();
    const bool retuned = now.zoom != setting_.zoom || now.level != setting_.level;
    if (!retuned && now.moving == setting_.moving) {
        // At a wide zoom ticks are seconds apart: a screen behind (a
        // locate, a picture not copied yet) is ticked at this look.
        // Parked, the lanes' own wake-up shows what they build.
        if (now.behind && now.moving)
            tick_.Set();
        return;
    }
    Disarm();
    const bool started = now.moving && !setting_.moving;
    setting_ = now;
    if (retuned)
        TakeUp(setting_);
    else if (setting_.moving)
        Arm(setting_);
    else
        DebugPrint("SCROLLING PARKED\n");
    next_ = AClock::now() + Period(setting_);
    // The lanes follow a new zoom, and the first frame of play, at once.
    if (setting_.moving && (retuned || started))
        tick_.Set();
}

void AScrollClock::End()
{
    Disarm();
}

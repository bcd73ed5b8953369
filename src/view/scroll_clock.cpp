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
    AScrollSetting setting = read_();
    TakeUp(setting);
    if (!setting.moving)
        tick_.Set();  // what stands is drawn once
    AHandle handles[2] = {stop, retune};
    const AWaitList wait(handles, 2);
    AClock::time_point next = AClock::now() + Period(setting);
    for (;;) {
        uint32_t timeout = setting.moving ? kLookPeriodMs : kInfinite;
        if (setting.moving && ownTicks_) {
            const AClock::time_point now = AClock::now();
            if (now >= next) {
                tick_.Set();
                // A tick a whole period late is not made up for by a burst.
                next += Period(setting);
                if (next <= now)
                    next = now + Period(setting);
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
            timeout = static_cast<uint32_t>(std::clamp<int64_t>(left, 0, kLookPeriodMs));
        }
        if (wait.Wait(timeout) == 0)
            break;
        const AScrollSetting now = read_();
        const bool retuned = now.zoom != setting.zoom || now.level != setting.level;
        if (!retuned && now.moving == setting.moving) {
            // At a wide zoom ticks are seconds apart: a screen behind (a
            // locate, a picture not copied yet) is ticked at this look.
            // Parked, the lanes' own wake-up shows what they build.
            if (now.behind && now.moving)
                tick_.Set();
            continue;
        }
        Disarm();
        const bool started = now.moving && !setting.moving;
        setting = now;
        if (retuned)
            TakeUp(setting);
        else if (setting.moving)
            Arm(setting);
        else
            DebugPrint("SCROLLING PARKED\n");
        next = AClock::now() + Period(setting);
        // The lanes follow a new zoom, and the first frame of play, at once.
        if (setting.moving && (retuned || started))
            tick_.Set();
    }
    Disarm();
}

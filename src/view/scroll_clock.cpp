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

void AScrollClock::Arm(const AScrollSetting& setting)
{
    DebugPrint("SCROLLING AT %d ms\n", setting.periodMs);
    const bool refused = !source_.Begin(static_cast<uint32_t>(std::max(setting.periodMs, 1)), tick_.Handle());
    if (refused && !ownTicks_)
        DebugPrint("NO PERIODIC TIMER: SCROLLING ON TIMED WAITS\n");
    ownTicks_ = refused;
}

void AScrollClock::Run(AHandle stop, AHandle retune)
{
    AScrollSetting setting = read_();
    Arm(setting);
    AHandle handles[2] = {stop, retune};
    const AWaitList wait(handles, 2);
    AClock::time_point next = AClock::now() + Period(setting);
    for (;;) {
        uint32_t timeout = kLookPeriodMs;
        if (ownTicks_) {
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
        if (now.zoom == setting.zoom && now.level == setting.level) {
            if (now.behind)
                tick_.Set();
            continue;
        }
        if (!ownTicks_)
            source_.End();
        setting = now;
        Arm(setting);
        next = AClock::now() + Period(setting);
        tick_.Set();  // the lanes follow the new zoom at once
    }
    if (!ownTicks_)
        source_.End();
}

/*
 * Holds a raised system timer resolution and a periodic timer as a pair: Begin takes both or
 * neither, End gives back both and may be called repeatedly.
 */
#include "periodic_timer.h"

#include <mmsystem.h>

#include <algorithm>

bool APeriodicTimer::Begin(uint32_t periodMs, AHandle event)
{
    if (id_ != 0 || event == nullptr)
        return false;
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof caps) != MMSYSERR_NOERROR)
        return false;
    // timeBeginPeriod fails outside this range.
    const UINT period = std::clamp<UINT>(periodMs, caps.wPeriodMin, caps.wPeriodMax);
    if (timeBeginPeriod(period) != TIMERR_NOERROR)
        return false;
    // With the event flag, the callback argument carries the event handle.
    const UINT id = timeSetEvent(period, period, reinterpret_cast<LPTIMECALLBACK>(event), 0,
                                 TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
    if (id == 0) {
        timeEndPeriod(period);
        return false;
    }
    id_ = id;
    period_ = period;
    return true;
}

void APeriodicTimer::End()
{
    if (id_ != 0) {
        timeKillEvent(id_);
        id_ = 0;
    }
    if (period_ != 0) {
        // Must match the value given to timeBeginPeriod.
        timeEndPeriod(period_);
        period_ = 0;
    }
}

/*
 * Turns the engine's connection state into one Lost and one Restored report per long outage,
 * restarting the engine from within the caller's round, so a slow restart holds that round up.
 */
#include "connection_watch.h"

#include "debug_print.h"
#include "engine.h"

AWatchReport AConnectionWatch::Check(uint64_t nowMs)
{
    const AConnection state = State();
    if (engine_.IsConnected())
        return state == AConnection::Online ? AWatchReport::None : BackOnline(nowMs);
    if (engine_.ShuttingDown())
        return AWatchReport::None;

    if (state == AConnection::Online) {
        DebugPrint("Recorder lost, reconnecting\n");
        state_.store(static_cast<int>(AConnection::Reconnecting));
        losses_.fetch_add(1);
        lostAtMs_ = nowMs;
        // Makes the first restart due in this same round, whatever triedAtMs_ holds from an
        // earlier loss.
        tried_ = false;
    }
    const uint64_t interval = State() == AConnection::Reconnecting ? kQuickRetryMs : kOfflineRetryMs;
    if (!tried_ || nowMs - triedAtMs_ >= interval) {
        tried_ = true;
        triedAtMs_ = nowMs;
        if (engine_.Restart())
            return BackOnline(nowMs);
    }
    // Tested after the restart, so one that succeeds late is still unreported. Lost at 5000, tries
    // fail at 5000, 5200 and so on; the one at 6000 gives Lost, and the next is due at 7000.
    if (State() == AConnection::Reconnecting && nowMs - lostAtMs_ >= kReconnectGraceMs) {
        DebugPrint("Recorder still away after %u ms\n", static_cast<unsigned>(nowMs - lostAtMs_));
        state_.store(static_cast<int>(AConnection::Offline));
        return AWatchReport::Lost;
    }
    return AWatchReport::None;
}

AWatchReport AConnectionWatch::BackOnline(uint64_t nowMs)
{
    // Read before the store below overwrites it; only a loss already reported needs withdrawing.
    const bool reported = State() == AConnection::Offline;
    DebugPrint("Recorder back after %u ms\n", static_cast<unsigned>(nowMs - lostAtMs_));
    state_.store(static_cast<int>(AConnection::Online));
    return reported ? AWatchReport::Restored : AWatchReport::None;
}

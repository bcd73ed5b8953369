#include "connection_watch.h"

#include "debug_print.h"
#include "engine.h"

AConnectionWatch::AConnectionWatch(AEngine& engine) : engine_(engine)
{
    attemptAsked_.Create(false, false);
}

AConnectionWatch::~AConnectionWatch()
{
    Stop();
}

void AConnectionWatch::Stop()
{
    reconnect_.Stop(true);
    // The thread runs with this watch as its argument: a restart that
    // outlasted Stop's wait is waited for to its end.
    if (reconnect_.IsRunning()) {
        AHandle stopped = reconnect_.StoppedEvent();
        AWaitList(&stopped, 1).Wait(kInfinite);
    }
}

AWatchReport AConnectionWatch::Check(uint64_t nowMs)
{
    const int attempt = attempt_.load();
    // The restart may hold the link's lock for as long as the link waits;
    // the connection is asked about once it is over.
    if (attempt == kAttemptAsked)
        return EndOfGrace(nowMs);
    if (attempt != kNoAttempt) {
        attempt_.store(kNoAttempt);
        if (attempt == kAttemptSucceeded && engine_.IsConnected())
            return BackOnline(nowMs);
    }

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
        tried_ = false;
    }
    // The grace is measured from the loss to this round, whatever the
    // restarts do meanwhile.
    const AWatchReport report = EndOfGrace(nowMs);
    const uint64_t interval = State() == AConnection::Reconnecting ? kQuickRetryMs : kOfflineRetryMs;
    if (!tried_ || nowMs - triedAtMs_ >= interval) {
        if (!reconnect_.IsRunning() && !reconnect_.Start({"Reconnect", &AConnectionWatch::ReconnectMain, this, 0, 0}))
            return report;
        tried_ = true;
        triedAtMs_ = nowMs;
        attempt_.store(kAttemptAsked);
        attemptAsked_.Set();
    }
    return report;
}

AWatchReport AConnectionWatch::EndOfGrace(uint64_t nowMs)
{
    if (State() != AConnection::Reconnecting || nowMs - lostAtMs_ < kReconnectGraceMs)
        return AWatchReport::None;
    DebugPrint("Recorder still away after %u ms\n", static_cast<unsigned>(nowMs - lostAtMs_));
    state_.store(static_cast<int>(AConnection::Offline));
    return AWatchReport::Lost;
}

AWatchReport AConnectionWatch::BackOnline(uint64_t nowMs)
{
    // Read before the store below overwrites it; only a loss already reported needs withdrawing.
    const bool reported = State() == AConnection::Offline;
    DebugPrint("Recorder back after %u ms\n", static_cast<unsigned>(nowMs - lostAtMs_));
    state_.store(static_cast<int>(AConnection::Online));
    return reported ? AWatchReport::Restored : AWatchReport::None;
}

int AConnectionWatch::ReconnectMain(AThread& thread, void* argument)
{
    auto* watch = static_cast<AConnectionWatch*>(argument);
    AHandle handles[2] = {thread.StopEvent(), watch->attemptAsked_.Handle()};
    AWaitList list(handles, 2);
    SetPriorityLevel(0);
    while (list.Wait(kInfinite) != 0)
        if (watch->attempt_.load() == kAttemptAsked)
            watch->attempt_.store(watch->engine_.Restart() ? kAttemptSucceeded : kAttemptFailed);
    return 0;
}

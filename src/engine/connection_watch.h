#pragma once
// What the program does when the link to the recorder is lost during a
// session: the engine is stopped and started again, at once and then every
// 200 ms. A loss mended within a second shows only as "Reconnecting"; after
// that the recorder counts as gone (the window reports it) and the watch
// goes on trying once a second, so a recorder that comes back is taken up
// again and the window's report withdrawn.
//
// The restarts run on the watch's own thread ("Reconnect"): one can wait as
// long as the link waits for the recorder (a recorder that takes the pipes
// and never answers the handshake holds it for the reply's whole time-out),
// and the rounds must go on meanwhile, so that the second's grace ends on
// time and the clock and meters keep being drawn. A round never waits on
// the link while a restart holds it.
//
// Run by one thread (the window's "EngineData"), one round every 40 ms;
// the state may be read from any thread.

#include "event.h"
#include "thread.h"

#include <atomic>
#include <cstdint>

class AEngine;

enum class AConnection : int {
    Online,
    Reconnecting,  // lost less than a second ago
    Offline,       // lost for longer; reported
};

// What a round asks its caller to tell the window.
enum class AWatchReport {
    None,
    Lost,      // the recorder stayed away for a second
    Restored,  // it is back after it was reported lost
};

inline constexpr uint32_t kReconnectGraceMs = 1000;
inline constexpr uint32_t kQuickRetryMs = 200;
inline constexpr uint32_t kOfflineRetryMs = 1000;

class AConnectionWatch {
public:
    explicit AConnectionWatch(AEngine& engine);
    ~AConnectionWatch();
    AConnectionWatch(const AConnectionWatch&) = delete;
    AConnectionWatch& operator=(const AConnectionWatch&) = delete;

    // One round; nowMs from a steady clock. Never waits for a restart.
    AWatchReport Check(uint64_t nowMs);
    AConnection State() const { return static_cast<AConnection>(state_.load()); }
    // How often the link was found lost (each loss once, however many
    // restarts it took).
    uint32_t Losses() const { return losses_.load(); }
    // Whether a restart a round asked for is still under way.
    bool Restarting() const { return attempt_.load() == kAttemptAsked; }
    // No more restarts: waits for one under way, which ends within the
    // link's own time-outs (soon once the engine is shutting down). Called
    // after the last round and before the engine is stopped, so the two
    // never run at once; the destructor does it too.
    void Stop();

private:
    enum : int { kNoAttempt, kAttemptAsked, kAttemptSucceeded, kAttemptFailed };

    AWatchReport BackOnline(uint64_t nowMs);
    // Reports the loss once the grace has run out since it was found.
    AWatchReport EndOfGrace(uint64_t nowMs);
    static int ReconnectMain(AThread& thread, void* watch);

    AEngine& engine_;
    std::atomic<int> state_{static_cast<int>(AConnection::Online)};
    std::atomic<uint32_t> losses_{0};
    // Written by the round that asks and by the thread that answers.
    std::atomic<int> attempt_{kNoAttempt};
    AEvent attemptAsked_;
    AThread reconnect_;
    // The rounds' own.
    uint64_t lostAtMs_ = 0;
    uint64_t triedAtMs_ = 0;
    bool tried_ = false;
};

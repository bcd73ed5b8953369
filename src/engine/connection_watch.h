#pragma once
// What the program does when the link to the recorder is lost during a
// session: the engine is stopped and started again, at once and then every
// 200 ms. A loss mended within a second shows only as "Reconnecting"; after
// that the recorder counts as gone (the window reports it) and the watch
// goes on trying once a second, so a recorder that comes back is taken up
// again and the window's report withdrawn.
//
// Run by one thread (the window's "EngineData"), one round every 40 ms;
// the state may be read from any thread.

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
    explicit AConnectionWatch(AEngine& engine) : engine_(engine) {}

    // One round; nowMs from a steady clock.
    AWatchReport Check(uint64_t nowMs);
    AConnection State() const { return static_cast<AConnection>(state_.load()); }
    // How often the link was found lost (each loss once, however many
    // restarts it took).
    uint32_t Losses() const { return losses_.load(); }

private:
    AWatchReport BackOnline(uint64_t nowMs);

    AEngine& engine_;
    std::atomic<int> state_{static_cast<int>(AConnection::Online)};
    std::atomic<uint32_t> losses_{0};
    uint64_t lostAtMs_ = 0;
    uint64_t triedAtMs_ = 0;
    bool tried_ = false;
};

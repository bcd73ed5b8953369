#pragma once
// The window's "EngineData" as far as the connection goes, for the tests
// that run the engine over the pipes: the watch every 40 ms on a steady
// clock, with what it reported and whether the session ever left Online.

#include "connection_watch.h"

#include <windows.h>

#include <atomic>
#include <thread>

constexpr uint64_t kWatchPeriodMs = 40;

class AWatchThread {
public:
    explicit AWatchThread(AEngine& engine) : watch_(engine)
    {
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                const AWatchReport report = watch_.Check(GetTickCount64());
                if (report == AWatchReport::Lost)
                    ++lost_;
                if (report == AWatchReport::Restored)
                    ++restored_;
                Sleep(static_cast<DWORD>(kWatchPeriodMs));
            }
        });
    }
    ~AWatchThread() { Stop(); }
    // The rounds end, then the restarts, so that none runs beside the
    // engine's stop.
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        watch_.Stop();
    }
    AConnection State() const { return watch_.State(); }
    int Lost() const { return lost_.load(); }
    int Restored() const { return restored_.load(); }
    bool LeftOnline() const { return watch_.Losses() != 0; }

private:
    AConnectionWatch watch_;
    std::atomic<bool> stop_{false};
    std::atomic<int> lost_{0};
    std::atomic<int> restored_{0};
    std::thread thread_;
};

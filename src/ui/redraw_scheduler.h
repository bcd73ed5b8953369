#pragma once
// The worker threads that keep the moving parts of the main window current
// without blocking the window's own thread. "EngineData" runs every 40 ms:
// it watches the connection (one restart attempt, then MsgConnectionFailed),
// and tells the window when the transport enters or leaves Play-AutoRec so
// the Auto Rec LED blinks. The clock, the meters and the scrolling timeline
// join it as their drawers arrive.

#include "thread.h"

#include <windows.h>

#include <atomic>

class AEngine;

class ARedrawScheduler {
public:
    ARedrawScheduler(AEngine& engine, HWND mainWindow);
    ~ARedrawScheduler();  // stops the threads
    ARedrawScheduler(const ARedrawScheduler&) = delete;
    ARedrawScheduler& operator=(const ARedrawScheduler&) = delete;

    bool Start();
    void Stop();
    bool IsRunning() const { return engineData_.IsRunning(); }

private:
    static int EngineDataMain(AThread& thread, void* scheduler);
    // One 40 ms round; false when the connection is lost for good.
    bool RunRound(bool& reportedAutoRecord);

    AEngine& engine_;
    HWND mainWindow_;
    AThread engineData_;
    std::atomic<bool> running_{false};
};

// The period of "EngineData".
inline constexpr uint32_t kEngineDataPeriodMs = 40;

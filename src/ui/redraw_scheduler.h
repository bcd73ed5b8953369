#pragma once
// The worker threads that keep the moving parts of the main window current
// without blocking the window's own thread:
//   "EngineData"  every 40 ms: runs the connection watch (the window hears
//                 of a lost recorder and of its return), tells the window when
//                 the transport enters or leaves Play-AutoRec, hands the
//                 meters their values, draws the clock and then the meters
//                 whose values changed, straight onto the bridge (the same
//                 round that read them: a thread of their own would only
//                 wait for this one, and Wine keeps about 1 MB for each),
//                 and every 100 ms hands the traffic bars the link's byte
//                 counts.
// "EngineData" starts the timeline's scrolling threads once drawing is
// wanted and stops them before it ends (see StartWorkers).

#include "event.h"
#include "status_texts.h"
#include "thread.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

class AConnectionWatch;
class AEngine;
class AMeterBridge;
class AStatusPanel;
class ATimelineViews;

// What "EngineData" drives besides the engine.
struct ARedrawTargets {
    AMeterBridge* meters = nullptr;
    AStatusPanel* panel = nullptr;
    // Keeps the session going when the link is lost (nullptr: nobody does).
    AConnectionWatch* watch = nullptr;
    ATimelineViews* timeline = nullptr;  // its "TimeDraw"
};

class ARedrawScheduler {
public:
    ARedrawScheduler(AEngine& engine, HWND mainWindow, const ARedrawTargets& targets);
    ~ARedrawScheduler();  // stops the threads
    ARedrawScheduler(const ARedrawScheduler&) = delete;
    ARedrawScheduler& operator=(const ARedrawScheduler&) = delete;

    bool Start();
    void Stop();
    bool IsRunning() const { return engineData_.IsRunning(); }
    // The window has been painted whole: the clock and the threads that
    // draw onto the window start. (Wine hands a window's whole drawing to
    // the screen whenever one of them draws, half a first paint included.)
    void StartDrawing() { drawingWanted_.store(true); }

private:
    static int EngineDataMain(AThread& thread, void* scheduler);
    // The threads "EngineData" starts and stops.
    void StartWorkers();
    void StopWorkers();
    // One 40 ms round.
    void RunRound(bool& reportedAutoRecord, bool& drawing);
    void WatchConnection();
    // True when a meter's values changed.
    bool ReadMeters();

    AEngine& engine_;
    HWND mainWindow_;
    ARedrawTargets targets_;
    AThread engineData_;
    ATrafficSteps trafficSteps_;  // "EngineData" only
    // Values handed to the meters and not drawn yet ("EngineData" only).
    bool metersChanged_ = false;
    std::atomic<bool> running_{false};
    std::atomic<bool> drawingWanted_{false};
};

// The period of "EngineData".
inline constexpr uint32_t kEngineDataPeriodMs = 40;
// The priority level of every scheduler thread.
inline constexpr int32_t kRedrawPriority = 1;
